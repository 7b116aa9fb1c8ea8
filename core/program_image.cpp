// Pre-translated program images (see program_image.h).
#include "core/program_image.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/arena.h"
#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/program_text.h"
#include "core/startup.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tivar {

// Set while a program loaded from an image runs (core/module_ops.cpp).

namespace {

// Saves a translated program as one flat image and runs such an image without translating again.
// On the saving path translateAndSaveImage builds the program from its text, lets declareModules
// walk the code, and has buildImage lay the global tables out as little-endian records. On the
// running path runImageFile reads the raw bytes, undoes the negation and calls runImage, which
// refills the same tables only after checkImage has accepted the counts and records. The section
// order is repeated in sectionsOf, imageSize and buildImage, so a change of layout must be made in
// all three.
constexpr std::size_t kMagicCompared = 17;  // "!TIVAR5binaryfile"; the two after it are ignored
constexpr std::size_t kScrambledFrom = 20;
constexpr std::size_t kNameSize = sizeof(SymbolEntry::name);
static_assert(kNameSize == 256 && kVariableNameSize == 48, "the image records hold these name sizes");

// --- little-endian fields -------------------------------------------------

void putU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }
void putU16(std::string& out, std::uint16_t v) {
    putU8(out, static_cast<std::uint8_t>(v));
    putU8(out, static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::string& out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v));
    putU16(out, static_cast<std::uint16_t>(v >> 16));
}
void putI32(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }
// The bit pattern is copied, not converted, so that a negative zero or a not-a-number comes back
// from Reader::f64 unchanged. The low 32 bits go first.
void putDouble(std::string& out, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, static_cast<std::uint32_t>(bits));
    putU32(out, static_cast<std::uint32_t>(bits >> 32));
}
void putZeros(std::string& out, std::size_t n) { out.append(n, '\0'); }
void putBytes(std::string& out, const char* data, std::size_t n) { out.append(data, n); }

// A reader over a checked image: every read lies inside it, because the
// image's size was compared with its counts before any section is read.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;

    std::uint8_t u8() { return static_cast<std::uint8_t>(bytes[at++]); }
    std::uint16_t u16() {
        // The low byte is read in a statement of its own: the operands of | have no fixed order of
        // evaluation, and two u8() calls in one expression could swap the bytes. Bytes 34 12 (hex)
        // give 0x1234. u32 and f64 keep their low halves apart for the same reason.
        std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64() {
        std::uint64_t lo = u32();
        std::uint64_t bits = lo | (static_cast<std::uint64_t>(u32()) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The result is a view into the image, not a copy, so it can be used only while the image's
    // bytes exist.
    std::string_view take(std::size_t n) {
        std::string_view s = bytes.substr(at, n);
        at += n;
        return s;
    }
    void skip(std::size_t n) { at += n; }
};

// Where the sections of an image with these counts start.
struct Sections {
    std::size_t values, flags, symbols, variables, poolData, poolEntries, parameters, lines, end;
};

// Each start is the previous start plus the previous section's size. The + 1 terms are slot 0 of
// the cells, pool entries and parameters, and the extra record after the last Variable: with 10
// cells, flags start 44 bytes after values and symbols 11 bytes after flags. lastAction must be at
// least kFirstUserAction - 1, or the unsigned subtraction wraps; checkImage tests this first.
Sections sectionsOf(const ImageCounts& c) {
    Sections s;
    s.values = kImageHeaderSize;
    s.flags = s.values + 4 * (std::size_t(c.cells) + 1);
    s.symbols = s.flags + std::size_t(c.cells) + 1;
    s.variables = s.symbols + kImageSymbolRecord * (std::size_t(c.lastAction) - (kFirstUserAction - 1));
    s.poolData = s.variables + kImageVariableRecord * (std::size_t(c.variables) + 1);
    s.poolEntries = s.poolData + c.poolData;
    s.parameters = s.poolEntries + kImagePoolRecord * (std::size_t(c.poolEntries) + 1);
    s.lines = s.parameters + 4 * (std::size_t(c.parameters) + 1);
    s.end = s.lines + c.lineTable;
    return s;
}

// One SymbolEntry record, as stored.
struct SymbolRecord {
    std::int32_t codePosition;
    std::string_view name;  // 256 bytes
    std::int32_t resultVariable;
    std::uint16_t scope;
    std::int8_t formalCount;
    std::int32_t paramStart;
    std::uint8_t classByte;
    std::int32_t textOffset, textLength;
};

// Reads the fields in the order buildImage writes them, 284 bytes in all; the skips pass over the
// zero bytes put after formalCount and classByte.
SymbolRecord readSymbol(Reader& r) {
    SymbolRecord s;
    s.codePosition = r.i32();
    s.name = r.take(kNameSize);
    s.resultVariable = r.i32();
    s.scope = r.u16();
    s.formalCount = static_cast<std::int8_t>(r.u8());
    r.skip(1);
    s.paramStart = r.i32();
    s.classByte = r.u8();
    r.skip(3);
    s.textOffset = r.i32();
    s.textLength = r.i32();
    return s;
}

struct VariableRecord {
    std::string_view name;  // 48 bytes
    double value;
    std::uint8_t kind, spare;
    std::uint16_t scope;
    std::uint32_t spare2;
};

VariableRecord readVariable(Reader& r) {
    VariableRecord v;
    v.name = r.take(kVariableNameSize);
    v.value = r.f64();
    v.kind = r.u8();
    v.spare = r.u8();
    v.scope = r.u16();
    v.spare2 = r.u32();
    return v;
}

struct PoolRecord {
    std::uint32_t offset;
    std::uint16_t length;
    std::uint8_t dead;
    std::uint32_t owner;
};

PoolRecord readPoolEntry(Reader& r) {
    PoolRecord p;
    p.offset = r.u32();
    p.length = r.u16();
    p.dead = r.u8();
    r.skip(1);
    p.owner = r.u32();
    return p;
}

// --- the line table -----------------------------------------------------------

constexpr std::size_t kLineTableFileLimit = 2047;  // the longest path a file of the table has

// Layout: the number of files, each path after a 16-bit length, the number of places, then each
// place as 16 fixed bytes and its words. Files are numbered from 1, so element 0 of t.files is
// left out.
std::string lineTableBytes() {
    std::string out;
    const LineTable& t = lineTable;
    std::uint32_t files = t.files.size() > 1 ? static_cast<std::uint32_t>(t.files.size() - 1) : 0;
    putU32(out, files);
    for (std::uint32_t f = 1; f <= files; ++f) {
        // Cut to the length readLineTable accepts; a longer path would make the whole image be
        // refused when it is loaded.
        std::string path = t.files[f].substr(0, kLineTableFileLimit);
        putU16(out, static_cast<std::uint16_t>(path.size()));
        putBytes(out, path.data(), path.size());
    }
    putU32(out, static_cast<std::uint32_t>(t.places.size()));
    for (const SentencePlace& p : t.places) {
        // The length of the words is stored in one byte, so anything past 255 bytes is dropped.
        std::string words = p.words.substr(0, 255);
        putU32(out, p.firstCell);
        putU32(out, p.line);
        putU16(out, p.file);
        putI32(out, p.action);
        putU8(out, p.reportedWhenTranslated ? 1 : 0);
        putU8(out, static_cast<std::uint8_t>(words.size()));
        putBytes(out, words.data(), words.size());
    }
    return out;
}

// Reads a line table of L cells and actions up to S from exactly `bytes`;
// false when it is not sound. With `into`, the table read is kept there.
bool readLineTable(std::string_view bytes, std::uint32_t L, std::uint32_t S, LineTable* into) {
    if (bytes.empty()) {
        if (into) *into = LineTable{};
        return true;
    }
    Reader r{bytes};
    // Compares with what is left instead of adding n to r.at. Unlike the fixed sections, the
    // records here vary in length, so the image's size alone does not prove that a read stays
    // inside; every read below is preceded by this test.
    auto room = [&](std::size_t n) { return bytes.size() - r.at >= n; };
    LineTable t;
    if (!room(4)) return false;
    std::uint32_t files = r.u32();
    if (files > 0xFFFF) return false;
    for (std::uint32_t f = 0; f < files; ++f) {
        if (!room(2)) return false;
        std::uint16_t n = r.u16();
        if (n > kLineTableFileLimit || !room(n)) return false;
        t.files.emplace_back(r.take(n));
    }
    if (!room(4)) return false;
    std::uint32_t places = r.u32();
    // First cells must rise strictly within 1..L + 1, so there cannot be more places than that.
    // With 10 cells, 11 places is the most.
    if (places > L + 1u) return false;
    std::uint32_t lastCell = 0;
    for (std::uint32_t i = 0; i < places; ++i) {
        // 16 is the fixed part of a place: 4 + 4 + 2 + 4 + 1 + 1 bytes. The words that follow are
        // tested separately, once their length is known.
        if (!room(16)) return false;
        SentencePlace p;
        p.firstCell = r.u32();
        p.line = r.u32();
        p.file = r.u16();
        p.action = r.i32();
        std::uint8_t flags = r.u8();
        std::uint8_t n = r.u8();
        // Starting lastCell at 0 also refuses a first cell of 0. The strict rise keeps the places
        // sorted by cell, without duplicates.
        if (p.firstCell <= lastCell || p.firstCell > L + 1u || p.file > files || flags > 1 || !room(n)) return false;
        if (p.action != 0 && (p.action < kFirstUserAction || static_cast<std::uint32_t>(p.action) > S)) return false;
        p.reportedWhenTranslated = flags == 1;
        p.words.assign(r.take(n));
        lastCell = p.firstCell;
        t.places.push_back(std::move(p));
    }
    // Bytes left over mean that the counts and the content disagree, so the table is refused.
    // `into` is written only after this test: a refused table leaves the caller's one as it was.
    if (r.at != bytes.size()) return false;
    if (into) *into = std::move(t);
    return true;
}

// A stored name must contain its terminating zero within the field; otherwise reading it as a C
// string would run on into the fields after it.
bool hasEnd(std::string_view field) { return field.find('\0') != std::string_view::npos; }

// Rounds n up to a multiple of step, but not beyond limit: 5001 by 4096 gives 8192, or 6000 if
// that is the limit. The result still covers n only if n itself is within the limit, which
// checkImage has made sure of for runImage.
std::uint32_t roundUp(std::uint64_t n, std::uint32_t step, std::uint32_t limit) {
    std::uint64_t r = (n + step - 1) / step * step;
    return r > limit ? limit : static_cast<std::uint32_t>(r);
}

// A cell needs a slot with the same number in both codeValues and codeFlags, so the smaller table
// decides.
std::uint32_t cellLimit() { return codeValues.limit() < codeFlags.limit() ? codeValues.limit() : codeFlags.limit(); }

// --- the translate-and-save walk ---------------------------------------------

// Runs operation op (the end of a Sentence, «Это» or «Модуль») on the ValueStack as the executor does.
void runDeclaration(int op) {
    currentArgCount = symbolTable[op].formalCount;
    // Too few values on the stack would make the handler reach below slot 1. The operation is then
    // reported and not run, and the stack is emptied so that the walk goes on from a clean start.
    if (currentArgCount > 0 && valueStack.top < currentArgCount) {
        reportTextWithDetail(cp("Количество формальных параметров не соответствует количеству фактических. Действие "),
                             symbolTable[op].name);
        valueStack.top = 0;
        return;
    }
    OperationHandler h = operationTable[op];
    if (!h) return;
    int code = h();
    if (code == rc::kNone || code == rc::kStop) return;
    // The result takes the place of the first argument. With top at 5 and two arguments it goes to
    // slot 4, which becomes the new top; with no arguments it goes to slot 6, one above the old
    // top.
    int at = valueStack.top - currentArgCount + 1;
    if (at < 1) at = 1;
    StackSlot& s = valueStack[at];
    if (code == rc::kInstanceNumber || code == rc::kNumber) {
        s.setNumber(numericResult, static_cast<std::uint8_t>(code));
    } else if (code == rc::kText) {
        s.takeText(textResult);
    } else {
        s.setNumber(0, kNumber);
        reportText(cp("Неопределенный тип!"));
    }
    valueStack.top = at;
    valueStack.ensureRoom();
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    namespace fs = platform::fs;
    platform::FileHandle f =
        fs::open(path, {fs::Access::ReadWrite, fs::Share::None, fs::Disposition::CreateAlways, false});
    if (f == platform::kNoFile) return false;
    bool ok = fs::write(f, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size());
    // flush stands first so that it runs even after a short write; either failure makes the result
    // false, and the handle is closed in both cases.
    ok = fs::flush(f) && ok;
    fs::close(f);
    return ok;
}

std::string damagedText() { return cp("Повреждён файл программы: "); }

}  // namespace

// Code added by a module file is walked as well (it may declare modules of
// its own). Its reports are at the Sentence of the cell walked.
void declareModules() {
    // Goes through the cells in order without executing the program: operand cells push their
    // Variables, and of the operations only the three named below are run. Other operations, jumps
    // and user actions included, are passed over, so a declaration is reached even if a condition
    // would skip it at run time.
    ++executor.runDepth;
    // codeCount() is asked again on every round because a declaration may append the code of a
    // module file during the walk; a count taken beforehand would miss that code.
    for (std::uint32_t p = 1; p < codeCount(); ++p) {
        if (platform::quitPosted()) break;
        executor.position = static_cast<std::int32_t>(p);
        std::int32_t v = codeValues[p];
        if (codeFlags[p] == 0) {
            if (v > 0 && static_cast<std::uint32_t>(v) <= variableTable.count) pushVariable(v);
        } else if (v == Op::EndSentence || v == Op::Is || v == Op::Module) {
            runDeclaration(v);
        }
    }
    --executor.runDepth;
}

// Used both when an image is built and when one is read, so that a file buildImage agrees to write
// is not refused for its size by runImageFile.
std::size_t imageSizeLimit() { return (regionSize(Region::ProgramText) - 1) / 2; }

// Computed in 64 bits, so that large counts from a damaged header cannot wrap round to a plausible
// size. The constant 133 includes the 5 bytes of unused position 0: 4 in the values section and 1
// in the flags.
std::uint64_t imageSize(const ImageCounts& c) {
    std::uint64_t actions = c.lastAction >= kFirstUserAction - 1 ? c.lastAction - (kFirstUserAction - 1) : 0;
    return 133 + 5 * std::uint64_t(c.cells) + kImageSymbolRecord * actions +
           kImageVariableRecord * (std::uint64_t(c.variables) + 1) + c.poolData +
           kImagePoolRecord * (std::uint64_t(c.poolEntries) + 1) + 4 * (std::uint64_t(c.parameters) + 1) + c.lineTable;
}

// Replaces each byte b from `from` on by (256 - b) mod 256: 1 becomes 255, while 0 and 128 stay as
// they are. Applying it twice gives the original back, so the same function serves writing and
// reading.
void negateImageBytes(std::string& bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(256 - static_cast<unsigned char>(bytes[i])));
}

// Expects bytes already restored by negateImageBytes. The order of the tests matters: header
// length, then counts against the total size, then table limits, and only then the records, whose
// reads rely on the earlier tests. The caller's counts are filled in only when the result is None.
ImageFault checkImage(std::string_view image, ImageCounts& c) {
    if (image.size() < kImageHeaderSize) return ImageFault::TooShort;
    if (!equalsNoCase(image.substr(0, kMagicCompared), kImageMagic.substr(0, kMagicCompared))) return ImageFault::Magic;
    Reader r{image, kImageMagic.size()};
    ImageCounts h;
    h.language = r.u8();
    if (h.language != kRussian && h.language != kEnglish) return ImageFault::Language;
    h.cells = r.u32();
    h.lastAction = r.u32();
    h.variables = r.u32();
    h.poolData = r.u32();
    h.poolEntries = r.u32();
    h.parameters = r.u32();
    h.lineTable = r.u32();
    // The sizes must be equal, so both a truncated file and one with extra bytes are refused. The
    // lower bound on lastAction is tested separately because imageSize counts a smaller value as
    // no actions, whereas sectionsOf would wrap.
    if (h.lastAction < kFirstUserAction - 1 || imageSize(h) != image.size()) return ImageFault::Size;
    // Records 0..L, 0..S, 0..V + 1 must fit the tables' regions.
    if (std::uint64_t(h.cells) + 1 > cellLimit() || std::uint64_t(h.lastAction) + 1 > symbolTable.limit() ||
        std::uint64_t(h.variables) + 2 > variableTable.limit())
        return ImageFault::TableLimit;
    const std::uint32_t L = h.cells, S = h.lastAction, V = h.variables, E = h.poolEntries, A = h.parameters;
    Sections at = sectionsOf(h);

    // CodeCells: an operand names a Variable, an operation cell a built-in
    // operation or a user action.
    Reader values{image, at.values + 4}, flags{image, at.flags + 1};
    // Both readers start past position 0, which no program uses, and advance together: cell p is
    // made of one value and one flag.
    for (std::uint32_t p = 1; p <= L; ++p) {
        std::int32_t v = values.i32();
        std::uint8_t f = flags.u8();
        bool ok = f == 0 ? v >= 1 && static_cast<std::uint32_t>(v) <= V
                  : f == 1
                      ? (v >= 0 && v < kBuiltinCount) || (v >= kFirstUserAction && static_cast<std::uint32_t>(v) <= S)
                      : false;
        // Flags other than 0 and 1 are refused, and so are operation numbers in the gap between
        // the built-in operations and kFirstUserAction.
        if (!ok) return ImageFault::Cell;
    }

    Reader symbols{image, at.symbols};
    for (std::uint32_t i = kFirstUserAction; i <= S; ++i) {
        SymbolRecord s = readSymbol(symbols);
        // Code positions may be 0 or go up to one past the last cell, and paramStart may be -1 or
        // go up to one past the last parameter. The latter is compared in 64 bits after adding 1,
        // so that -1 becomes 0 before the unsigned comparison.
        if (s.codePosition < 0 || static_cast<std::uint32_t>(s.codePosition) > L + 1u || !hasEnd(s.name) ||
            s.resultVariable < 0 || static_cast<std::uint32_t>(s.resultVariable) > V || s.paramStart < -1 ||
            static_cast<std::uint64_t>(static_cast<std::int64_t>(s.paramStart) + 1) > std::uint64_t(A) + 2)
            return ImageFault::Symbol;
    }

    Reader variables{image, at.variables};
    // Includes the record after the last Variable. For it only the name is tested, since operand
    // cells cannot refer beyond V.
    for (std::uint32_t v = 1; v <= V + 1u; ++v) {
        VariableRecord rec = readVariable(variables);
        if (!hasEnd(rec.name)) return ImageFault::Variable;
        if (v <= V && rec.kind > kArray) return ImageFault::Variable;
        // A jump label holds the cell a jump goes to: one of the code's.
        if (v <= V && rec.kind == kLabel && !(rec.value >= 0 && rec.value <= L && rec.value == std::trunc(rec.value)))
            return ImageFault::Label;
    }

    Reader pool{image, at.poolEntries + kImagePoolRecord};
    for (std::uint32_t n = 1; n <= E; ++n) {
        PoolRecord e = readPoolEntry(pool);
        // The sum is made in 64 bits: an offset of 4294967295 with length 1 would wrap to 0 in 32
        // bits and pass.
        if (std::uint64_t(e.offset) + e.length > h.poolData || e.dead > 1 || e.owner > V + 1u)
            return ImageFault::PoolEntry;
    }

    Reader parameters{image, at.parameters};
    for (std::uint32_t k = 0; k <= A; ++k) {
        std::int32_t v = parameters.i32();
        if (v < 0 || static_cast<std::uint32_t>(v) > V) return ImageFault::Parameter;
    }
    if (!readLineTable(image.substr(at.lines, h.lineTable), L, S, nullptr)) return ImageFault::LineTable;
    c = h;
    return ImageFault::None;
}

// The image lies beside the source and differs only in the last character: "prog.txt" gives
// "prog.tx+". An empty path gives an empty one.
std::string imagePathOf(const std::string& path) {
    if (path.empty()) return {};
    std::string image = path;
    image.back() = '+';
    return image;
}

// Collects the counts first, compares the resulting size with the limit, then appends the sections
// in the order of sectionsOf. An empty string means failure, already reported.
std::string buildImage(const std::string& imagePath) {
    ImageCounts c;
    c.language = static_cast<std::uint8_t>(languageMode == kEnglish ? kEnglish : kRussian);
    c.cells = codeCount();
    c.lastAction = symbolTable.count;
    c.variables = variableTable.count;
    c.poolEntries = stringPool.count();
    c.parameters = parameterList.empty() ? 0 : static_cast<std::uint32_t>(parameterList.size() - 1);
    // The pool's texts are written back to back in entry order; an entry's
    // length has 16 bits in the image.
    std::uint64_t data = 0;
    for (std::uint32_t n = 1; n <= c.poolEntries; ++n) {
        std::uint32_t len = stringPool.entry(n).length;
        if (len > kImagePoolTextLimit) {
            reportTextWithDetail(cp("Строка длиннее 65535 знаков не может быть записана в переведённую программу: "),
                                 imagePath);
            return {};
        }
        data += len;
    }
    // With no user actions the count is raised to the number just before the first one, which
    // makes the symbols section empty instead of negative in size.
    if (c.lastAction < kFirstUserAction - 1) c.lastAction = kFirstUserAction - 1;
    const std::string lines = lineTableBytes();
    if (lines.size() > imageSizeLimit()) {
        reportTextWithDetail(cp("Переведённая программа слишком велика для файла: "), imagePath);
        return {};
    }
    c.lineTable = static_cast<std::uint32_t>(lines.size());
    // Clamped before narrowing, since a larger sum could lose its high bits and look small. The
    // test below still uses the full 64-bit sum, so a clamped count is never written.
    c.poolData =
        data > imageSizeLimit() ? static_cast<std::uint32_t>(imageSizeLimit()) : static_cast<std::uint32_t>(data);
    std::uint64_t size = imageSize(c);
    if (data > imageSizeLimit() || size > imageSizeLimit()) {
        reportTextWithDetail(cp("Переведённая программа слишком велика для файла: "), imagePath);
        return {};
    }

    std::string out;
    try {
        // The final size is known here, so the memory is asked for at once and a shortage is
        // reported before any section is written.
        out.reserve(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        reportError(5);
        return {};
    }
    putBytes(out, kImageMagic.data(), kImageMagic.size());
    putU8(out, c.language);
    for (std::uint32_t v : {c.cells, c.lastAction, c.variables, c.poolData, c.poolEntries, c.parameters, c.lineTable})
        putU32(out, v);
    putZeros(out, kImageHeaderSize - out.size());

    // Position 0 is never used: it is written as zero.
    putI32(out, 0);
    for (std::uint32_t p = 1; p <= c.cells; ++p) putI32(out, codeValues[p]);
    putU8(out, 0);
    for (std::uint32_t p = 1; p <= c.cells; ++p) putU8(out, codeFlags[p]);

    for (std::uint32_t i = kFirstUserAction; i <= c.lastAction; ++i) {
        const SymbolEntry& e = symbolTable[i];
        putI32(out, e.codePosition);
        putBytes(out, e.name, kNameSize);
        putI32(out, e.resultVariable);
        putU16(out, e.scope);
        putU8(out, static_cast<std::uint8_t>(e.formalCount));
        putZeros(out, 1);
        putI32(out, e.paramStart);
        putU8(out, e.classByte);
        putZeros(out, 3);
        putI32(out, e.textOffset);
        putI32(out, e.textLength);
    }

    // Variables 1..V and the record after the last one (empty when it lies
    // beyond the committed records).
    for (std::uint32_t v = 1; v <= c.variables + 1u; ++v) {
        Variable var{};
        if (v < variableTable.capacity) var = variableTable[v];
        // The name is copied into a zeroed field, so what lies after its end in the record does
        // not get into the file and equal programs give equal bytes there.
        char name[kVariableNameSize] = {};
        std::memcpy(name, var.name.c_str(), std::strlen(var.name.c_str()));
        putBytes(out, name, kVariableNameSize);
        putDouble(out, var.value);
        putU8(out, var.kind);
        putU8(out, var.spare);
        putU16(out, var.scope);
        putU32(out, 0);  // spare
    }

    for (std::uint32_t n = 1; n <= c.poolEntries; ++n) {
        std::string_view t = stringPool.text(n);
        putBytes(out, t.data(), t.size());
    }
    putZeros(out, kImagePoolRecord);  // entry 0 is never used
    // Offsets are counted afresh because the texts were just written without gaps: lengths 3 and 5
    // get offsets 0 and 3. Both loops must go through the entries in the same order.
    std::uint32_t offset = 0;
    for (std::uint32_t n = 1; n <= c.poolEntries; ++n) {
        const PoolEntry& e = stringPool.entry(n);
        putU32(out, offset);
        putU16(out, static_cast<std::uint16_t>(e.length));
        putU8(out, e.dead);
        putZeros(out, 1);
        putU32(out, e.owner);
        offset += e.length;
    }

    // Writes slot 0 as well, thus c.parameters + 1 numbers. For an empty list this is the single 0
    // that the section's size calls for.
    for (std::uint32_t k = 0; k <= c.parameters; ++k) putI32(out, k < parameterList.size() ? parameterList[k] : 0);
    out += lines;

    // Done last, on the finished bytes. The first 20 stay plain, so the magic text can be
    // recognized in the file as it lies on disk.
    negateImageBytes(out, kScrambledFrom);
    return out;
}

// Returns 1 when the image was written, 0 when the program has no code and so no file is made, and
// a failure result otherwise. The modules are declared before buildImage runs, so that the code
// and Variables they add become part of the image.
int translateAndSaveImage(const std::string& given) {
    // A copy: the path given is normally programPath itself, which "Модуль"
    // changes while the modules are declared.
    const std::string path = given;
    programIsPretranslated = false;
    if (!readProgramFile(path, Region::ProgramText, programText, 3)) return -1;
    // An image given to "-t" would be overwritten by the image of its own
    // bytes taken as text.
    if (isPretranslatedImage(programText)) return reportTextWithDetail(cp("Программа уже переведена: "), path);
    programPath = path;
    std::size_t slash = path.rfind('\\');
    programFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (buildProgram() < 0) return -1;
    // A "No" to a report ends the program: nothing is written.
    if (platform::quitPosted()) return -1;
    // declareModules pushes values and runs handlers, so the executor's stack must be ready before
    // it, although the program itself is not run here.
    if (!resetExecutor()) return reportText(cp("Невозможно выделить память для стека выполнения!"));
    declareModules();
    programPath = path;  // "Модуль" made it the path of the module file read last
    if (platform::quitPosted()) return -1;
    if (codeCount() == 0) return 0;

    std::string target = imagePathOf(path);
    std::string image = buildImage(target);
    if (image.empty()) return -1;
    if (!writeWholeFile(target, image)) return reportErrorWithDetail(22, target);
    return 1;
}

// Refills the tables that translation would have built, then runs the program. Records refer to
// one another by number, so each Variable, action, pool entry and parameter must get back the
// number it had when the image was made.
int runImage(std::string_view image, const std::string& path) {
    ImageCounts c;
    // Checked before the first reset, so a damaged file is refused while the present tables are
    // still untouched. The loops below rely on it and do not test the records again.
    if (checkImage(image, c) != ImageFault::None) return reportTextWithDetail(damagedText(), path);
    Sections at = sectionsOf(c);

    resetModuleTable();
    resetArrays();
    stringPool.reset();
    programIsPretranslated = false;
    if (!resetSymbolTable()) return reportError(5);
    languageMode = c.language;
    loadVocabulary();
    // The image stores only actions from kFirstUserAction on; the built-in operations its cells
    // refer to by number have to be registered anew.
    registerBuiltins();
    if (!resetCodeStream() || !resetVariables()) return reportError(5);
    // Room for slots 0..L, and below for Variables 0..V + 1. The loops that follow write by index
    // instead of appending, so the slots have to exist beforehand.
    std::uint32_t cells = roundUp(std::uint64_t(c.cells) + 1, 4096, cellLimit());
    std::uint32_t records = roundUp(std::uint64_t(c.variables) + 2, 8192, variableTable.limit());
    std::uint32_t symbols = c.lastAction + 100 < symbolTable.limit() ? c.lastAction + 100 : symbolTable.limit();
    if (!codeValues.reserve(cells) || !codeFlags.reserve(cells) || !variableTable.reserve(records) ||
        !symbolTable.reserve(symbols))
        return reportError(5);
    sentenceTable.reset();
    if (!sentenceTable.reserve(4096)) return reportError(5);
    resetTranslator();

    Reader values{image, at.values}, flags{image, at.flags};
    for (std::uint32_t p = 0; p <= c.cells; ++p) {
        codeValues[p] = values.i32();
        codeFlags[p] = flags.u8();
    }
    codeValues.count = codeFlags.count = c.cells;

    Reader symbolRecords{image, at.symbols};
    for (std::uint32_t i = kFirstUserAction; i <= c.lastAction; ++i) {
        SymbolRecord s = readSymbol(symbolRecords);
        SymbolEntry& e = symbolTable[i];
        std::memset(&e, 0, sizeof e);
        e.codePosition = s.codePosition;
        std::memcpy(e.name, s.name.data(), kNameSize);
        e.resultVariable = s.resultVariable;
        e.scope = s.scope;
        e.formalCount = s.formalCount;
        e.paramStart = s.paramStart;
        e.classByte = s.classByte;
        e.textOffset = s.textOffset;
        e.textLength = s.textLength;
    }
    symbolTable.count = c.lastAction;

    // Variables are made again in their order, which rebuilds the index of
    // their names exactly as the translation built it.
    Reader variableRecords{image, at.variables};
    for (std::uint32_t v = 1; v <= c.variables; ++v) {
        VariableRecord rec = readVariable(variableRecords);
        std::string_view name = rec.name.substr(0, rec.name.find('\0'));
        // Cells refer to Variables by number, so a Variable that comes back under another number
        // makes the load fail instead of running with wrong operands.
        if (newVariable(name, rec.value, rec.kind, rec.scope) != static_cast<int>(v)) return -1;
        Variable& var = variableTable[v];
        var.spare = rec.spare;
    }
    {
        // The record after the last one is written straight into its slot, not through
        // newVariable, so it does not become a Variable of the program.
        VariableRecord rec = readVariable(variableRecords);
        Variable& after = variableTable[c.variables + 1];
        std::memset(&after, 0, sizeof after);
        setVariableName(after, rec.name.data(), rec.name.size());
        after.value = rec.value;
        after.kind = rec.kind;
        after.spare = rec.spare;
        after.scope = rec.scope;
    }

    // StringPool entries are stored again in their order, so that they keep
    // their numbers (programs see them).
    std::string_view data = image.substr(at.poolData, c.poolData);
    Reader poolRecords{image, at.poolEntries + kImagePoolRecord};
    for (std::uint32_t n = 1; n <= c.poolEntries; ++n) {
        PoolRecord e = readPoolEntry(poolRecords);
        // The entry must come back with number n, for the reason above; any other result ends the
        // load.
        if (stringPool.store(0, data.substr(e.offset, e.length), e.owner) != static_cast<long long>(n)) return -1;
    }

    Reader parameterRecords{image, at.parameters};
    try {
        parameterList.assign(std::size_t(c.parameters) + 1, 0);
    } catch (const std::bad_alloc&) {
        return reportError(5);
    }
    for (std::uint32_t k = 0; k <= c.parameters; ++k) parameterList[k] = parameterRecords.i32();
    // An image made before the line table has none: its reports say no place.
    readLineTable(image.substr(at.lines, c.lineTable), c.cells, c.lastAction, &lineTable);

    // Set only once the tables are complete. A load that fails earlier leaves it false, as set
    // near the start.
    programIsPretranslated = true;
    if (c.cells == 0) return 0;
    if (!resetExecutor()) return reportText(cp("Невозможно выделить память для стека выполнения!"));
    if (platform::quitPosted()) return 1;
    // Cells are numbered from 1, so execution starts there. An image without cells has already
    // returned 0 above.
    executor.position = 1;
    execute();
    return 1;
}

// The parameter is not used: the path comes from programPath. It is copied because declaring
// modules during the run may change that variable while the path is still needed for reports.
int runImageFile(const std::string&) {
    // The text the loader read stops at the image's first zero byte: the
    // file is read again as raw bytes.
    const std::string path = programPath;
    platform::FileHandle f = platform::openForRead(path);
    if (f == platform::kNoFile) return reportError(3);
    long long size = platform::fileSize(f);
    // A failed size query and a file over the limit are both refused before memory is reserved for
    // it.
    if (size < 0 || static_cast<unsigned long long>(size) > imageSizeLimit()) {
        platform::closeFile(f);
        return reportErrorWithDetail(3, path);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char block[4096];
    for (;;) {
        long long n = platform::readFile(f, block, sizeof block);
        if (n < 0) {
            platform::closeFile(f);
            return reportError(3);
        }
        bytes.append(block, static_cast<std::size_t>(n));
        if (bytes.size() > imageSizeLimit()) {  // the file grew while read
            platform::closeFile(f);
            return reportErrorWithDetail(3, path);
        }
        // A block that is not full marks the end. A file of exactly 8192 bytes takes two full
        // blocks and a third read of 0 bytes.
        if (n < static_cast<long long>(sizeof block)) break;
    }
    platform::closeFile(f);
    negateImageBytes(bytes, kScrambledFrom);
    // runImage works on a view of `bytes`, which stays alive until the program run inside that
    // call has ended.
    return runImage(bytes, path);
}

// Puts the two entry points of this code into the hooks through which they are called; this has to
// happen before either hook is used.
void installProgramImages() {
    runPretranslatedImage = runImageFile;
    translateAndSave = translateAndSaveImage;
}

}  // namespace tivar
