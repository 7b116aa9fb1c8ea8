// Pre-translated images and scrambled program files: the image of a
// translated program runs as its text does, keeps its language and its
// module files' code, and a damaged image is refused without being read out
// of bounds; "Шифровка" and the loading of scrambled texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/arena.h"
#include "core/executor.h"
#include "core/loader.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/program_image.h"
#include "core/startup.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "library/files.h"
#include "library/program_files.h"
#include "library/scramble.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

namespace tivar {
// Drives the interpreter through real program files in a temporary folder and checks what is left
// behind: the global tables, the message boxes and the bytes on disk. Source goes in through
// writeProgram, translate turns it into a ".+" image, and runFile loads either form into a fresh
// interpreter, so two runs can be compared by their snapshots. For refusals, an image is decoded
// with flip, its places are found with layoutOf, one place is edited, and the bytes go back
// through checkImage and runImageBytes. The interpreter's state is global, so whatever a test
// needs from one run has to be copied before the next prepare.
extern bool programIsPretranslated;
}

using namespace tivar;
using namespace tivar::test;

namespace {

// --- the tables after a run, for comparing two runs -----------------------

struct Snapshot {
    // Value and flag of a code cell side by side, because the same number means different things
    // in an operand cell and in an operation cell.
    std::vector<std::pair<std::int32_t, std::uint8_t>> cells;
    std::vector<std::string> symbols;
    std::vector<std::string> variables;
    std::vector<std::string> pool;
    std::vector<std::int32_t> parameters;
};

// Copies the live tables into plain strings and numbers that outlive the next freshInterpreter.
// Cells, Variables and pool entries are numbered from 1 and their counts are the last valid
// number, hence the inclusive loops. Actions start at kFirstUserAction, which leaves the built-in
// ones out.
Snapshot snapshot() {
    Snapshot s;
    for (std::uint32_t p = 1; p <= codeCount(); ++p) s.cells.push_back({codeValues[p], codeFlags[p]});
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i) {
        const SymbolEntry& e = symbolTable[i];
        s.symbols.push_back(std::string(e.name) + "|" + std::to_string(e.codePosition) + "|" +
                            std::to_string(e.resultVariable) + "|" + std::to_string(e.scope) + "|" +
                            std::to_string(e.formalCount) + "|" + std::to_string(e.paramStart) + "|" +
                            std::to_string(e.classByte));
    }
    for (std::uint32_t v = 1; v <= variableTable.count; ++v) {
        const Variable& var = variableTable[v];
        // The value is compared as formatted text, so a difference too small for formatNumber to
        // show would pass unnoticed.
        s.variables.push_back(std::string(var.name) + "|" + formatNumber(var.value) + "|" + std::to_string(var.kind) +
                              "|" + std::to_string(var.scope));
    }
    for (std::uint32_t n = 1; n <= stringPool.count(); ++n)
        s.pool.push_back(std::string(stringPool.text(n)) + "|" + std::to_string(stringPool.entry(n).owner));
    s.parameters = parameterList;
    return s;
}

// Compares table by table, and with EXPECT rather than ASSERT, so one failure still shows which of
// the other tables differ.
void expectSameTables(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.symbols, b.symbols);
    EXPECT_EQ(a.variables, b.variables);
    EXPECT_EQ(a.pool, b.pool);
    EXPECT_EQ(a.parameters, b.parameters);
}

// --- the image layout, read independently of the writer ---------------------

std::uint32_t get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
// Inverse of get32: writes the lowest byte first and leaves the length alone. For example 1000,
// which is 0x3E8, becomes E8 03 00 00. Negative values are passed as their unsigned 32-bit
// pattern.
void set32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
// Stores the bits of a double unchanged, lowest byte first, so NaN and fractions can be planted as
// well. memcpy is the defined way to get at those bits; reading the double through an integer
// pointer is not.
void setDouble(std::string& b, std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>(bits >> (8 * i));
}

// Byte offsets of the sections in a decoded image. The capital letters are the counts as the
// header gives them. Each helper turns a table number into the offset of its record: actions are
// 284 bytes and start at number 200, Variables are 64 bytes and start at 1, while cells, pool
// entries and parameters keep a record 0 and so need no subtraction.
struct Layout {
    std::uint32_t L, S, V, P, E, A, T;
    std::size_t values, flags, symbols, variables, poolData, poolEntries, parameters, lines, end;
    std::size_t cell(std::uint32_t p) const { return values + 4 * p; }
    // Inside an action's record the tests use the code position at 0, the name at 4 (256 bytes
    // with its ending zero), the result Variable at 260, the formal count at 266 and the parameter
    // start at 268.
    std::size_t action(std::uint32_t i) const { return symbols + 284 * (i - 200); }
    // Inside a Variable's record the name takes the first 48 bytes, the value is a double at 48
    // and the kind is a byte at 56.
    std::size_t variable(std::uint32_t v) const { return variables + 64 * (v - 1); }
    // Inside a pool entry the text's offset is at 0, its 16-bit length at 4, the dead mark at 6
    // and the owner at 8.
    std::size_t entry(std::uint32_t n) const { return poolEntries + 12 * n; }
    std::size_t parameter(std::uint32_t k) const { return parameters + 4 * k; }
};

// Takes decoded bytes, that is, after flip; on the raw file the counts would be nonsense. It
// checks nothing itself, so it must be given an image with a whole header. The offsets are built
// one on another, so a changed record size moves every section after it.
Layout layoutOf(const std::string& decoded) {
    Layout l;
    l.L = get32(decoded, 20);
    l.S = get32(decoded, 24);
    l.V = get32(decoded, 28);
    l.P = get32(decoded, 32);
    l.E = get32(decoded, 36);
    l.A = get32(decoded, 40);
    l.T = get32(decoded, 44);
    // The header takes 128 bytes: 19 of signature, the language byte, seven counts from 20 to 47,
    // and 80 zero bytes.
    l.values = 128;
    // Cell 0 is stored too, hence L + 1. With L = 3 the values take bytes 128 to 143, the flags
    // start at 144 and the actions at 148.
    l.flags = l.values + 4 * (std::size_t(l.L) + 1);
    l.symbols = l.flags + l.L + 1;
    // Actions 200 to S make S - 199 records, so a program with no actions has S = 199 and a
    // section of no bytes.
    l.variables = l.symbols + 284 * (std::size_t(l.S) - 199);
    // One Variable record more than V is stored, so the pool data starts after V + 1 records.
    l.poolData = l.variables + 64 * (std::size_t(l.V) + 1);
    l.poolEntries = l.poolData + l.P;
    l.parameters = l.poolEntries + 12 * (std::size_t(l.E) + 1);
    l.lines = l.parameters + 4 * (std::size_t(l.A) + 1);
    l.end = l.lines + l.T;
    return l;
}

// Bytes 20 on are negated in the file; negation is its own inverse.
std::string flip(std::string bytes) {
    negateImageBytes(bytes, 20);
    return bytes;
}

// Gives each test its own folder and clears the pretranslated flag before and after, since that
// flag is global and would otherwise carry over into the next test.
class ImageFiles : public ::testing::Test {
protected:
    std::string dir;  // native form

    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tivar-image.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        programIsPretranslated = false;
    }
    void TearDown() override {
        // The current file is closed before its folder is removed, so no handle to a deleted file
        // is left for the next test.
        closeCurrentFile();
        std::filesystem::remove_all(dir);
        programIsPretranslated = false;
    }

    // The path as programs write it (the backslash is a separator here too).
    std::string path(const std::string& name) const { return dir + "\\" + name; }
    std::string native(const std::string& name) const { return dir + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(native(name)); }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the interpreter can open the file at once. An existing file is overwritten.
        std::ofstream(native(name), std::ios::binary) << bytes;
    }
    // A program file in CP1251 from UTF-8 source.
    void writeProgram(const std::string& name, const std::string& utf8) const { writeBytes(name, cp(utf8)); }
    // A file that cannot be opened gives an empty string, not an error, so a test that compares
    // bytes fails on the comparison.
    std::string readBytes(const std::string& name) const {
        std::ifstream in(native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must come before each run: it starts from a fresh interpreter, also with no message boxes,
    // and then sets the program's path and folder. Tests that call it in a loop rely on this when
    // they expect exactly one box each time.
    void prepare(const std::string& name, int mode = kRussian) {
        freshInterpreter(mode);
        programPath = path(name);
        programFolder = dir + "\\";
    }
    // "-t": translates name and writes its image (name with "+" last). The
    // start-up passes programPath itself, which "Модуль" changes.
    int translate(const std::string& name) {
        prepare(name);
        return translateAndSave(programPath);
    }
    // Loads and runs a file as the interpreter does (text, scrambled or image).
    void runFile(const std::string& name) {
        prepare(name);
        // An earlier image run leaves the flag set; clearing it here means that a true value
        // afterwards comes from this load.
        programIsPretranslated = false;
        loadProgram(path(name));
    }
    // The image branch alone, on a file of these (negated) bytes.
    int runImageBytes(const std::string& bytes) {
        // The bytes reach the loader through the file, so it is written, and named as the program
        // by prepare, before the call. The result is -1 when the image is refused.
        writeBytes("bad.+", bytes);
        prepare("bad.+");
        return runPretranslatedImage(programText);
    }
    // The box expected after runImageBytes refuses an image; it names "bad.+", so it fits only
    // files written there.
    std::string damagedReport() const {
        return "Повреждён файл программы: " + path("bad.+") + "\nПродолжить выполнение программы?";
    }
};

// Covers constant arithmetic, joined and quoted texts, both kinds of loop, a condition, an array
// and calls with one and two parameters. The actions get the numbers 200, 201 and 202 in the order
// written here, and other tests address them by these numbers, so a new action belongs at the end.
const char* const kProgram =
    "// a bit of everything the translator makes\n"
    "Действие Начало().\n"
    "    x = 2 * 21. т = \"При\" & \"вет\". п = '1'.\n"
    "    s = 0. i = 1. Пока i <= 4. s = s + Квадрат(i). i = i + 1. КонецПока.\n"
    "    Если s > 29. р = \"больше\". Иначе. р = \"меньше\". КонецЕсли.\n"
    "    Массив(м; 3). м[2] = т & \"!\". е = м[2].\n"
    "    к = 0. Делать. к = к + 3. До к > 10.\n"
    "    с = Склеить(т; 5).\n"
    "КонецДействия.\n"
    "Действие Квадрат(а). Квадрат = а * а. КонецДействия.\n"
    "Действие Склеить(а; б). Склеить = а & \"-\" & б. КонецДействия.\n";

TEST_F(ImageFiles, AnImageRunsAsItsTextDoes) {
    writeProgram("p.v", kProgram);
    runFile("p.v");
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableNumber("x"), 42);
    // The loop adds 1 + 4 + 9 + 16 = 30, just over the 29 in the condition, so the first branch is
    // taken.
    EXPECT_EQ(variableNumber("s"), 30);
    EXPECT_EQ(variableText("р"), "больше");
    EXPECT_EQ(variableText("е"), "Привет!");
    // The loop tests at its end: 3, 6 and 9 go round again, and 12 is the first value above 10.
    EXPECT_EQ(variableNumber("к"), 12);
    EXPECT_EQ(variableText("с"), "Привет-5");
    std::string quoted = variableText("п");  // the pool entry number 1, as the program sees it
    // Taken before translate, which starts a fresh interpreter and so replaces these tables.
    Snapshot fromText = snapshot();

    EXPECT_EQ(translate("p.v"), 1);
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(exists("p.+"));
    // Translating handles the program as text, so it must not leave the mark of an image run
    // behind.
    EXPECT_FALSE(programIsPretranslated);

    runFile("p.+");
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_TRUE(programIsPretranslated);
    EXPECT_EQ(variableNumber("x"), 42);
    EXPECT_EQ(variableText("с"), "Привет-5");
    EXPECT_EQ(variableText("п"), quoted);
    // Every table (the run-time array and texts included) is as after the text run.
    expectSameTables(fromText, snapshot());
}

TEST_F(ImageFiles, TheFileHoldsTheTablesInTheirOrder) {
    writeProgram("p.v", kProgram);
    ASSERT_EQ(translate("p.v"), 1);
    // The counts are taken from the live tables right after translating, while they still hold
    // what was written. The parameter list has an unused element 0, so its last number is size() -
    // 1.
    std::uint32_t L = codeCount(), S = symbolTable.count, V = variableTable.count, E = stringPool.count();
    std::uint32_t A = static_cast<std::uint32_t>(parameterList.size() - 1);
    std::string raw = readBytes("p.+");
    // The first 20 bytes are stored as they are and can be compared in the raw file. The last of
    // them is the language, zero for Russian.
    EXPECT_EQ(raw.substr(0, 20), std::string("!TIVAR5binaryfile48") + '\0');
    std::string image = flip(raw);
    Layout l = layoutOf(image);
    EXPECT_EQ(l.L, L);
    EXPECT_EQ(l.S, S);
    EXPECT_EQ(l.V, V);
    EXPECT_EQ(l.E, E);
    EXPECT_EQ(l.A, A);
    // The sections must fill the file exactly, with no bytes left over after the line table.
    EXPECT_EQ(l.end, image.size());
    EXPECT_GT(l.T, 0u);
    EXPECT_EQ(std::string(image, 48, 80), std::string(80, '\0'));
    // Spot checks of the sections against the tables they came from.
    EXPECT_EQ(get32(image, l.cell(1)), 6u);  // the mark of a translated program
    EXPECT_EQ(image[l.flags + 1], 1);
    EXPECT_EQ(std::string(image.c_str() + l.action(201) + 4), cp("Квадрат"));
    // Compared with the live table rather than with a fixed number, so the check holds when the
    // program above changes its parameters.
    EXPECT_EQ(get32(image, l.action(202) + 268), static_cast<std::uint32_t>(symbolTable[202].paramStart));
    EXPECT_EQ(image[l.action(202) + 266], 2);  // its formal count
    std::uint32_t v = static_cast<std::uint32_t>(findVariable("x", 0));
    EXPECT_EQ(std::string(image.c_str() + l.variable(v)), "x");
    std::string texts(image, l.poolData, l.P);
    EXPECT_NE(texts.find(cp("При")), std::string::npos);
    EXPECT_EQ(get32(image, l.parameter(A)), static_cast<std::uint32_t>(parameterList[A]));
    // Bytes 20 on are negated: the header's counts are not stored as they are.
    EXPECT_NE(get32(raw, 20), L);
}

// The places of an image's Sentences, as words for comparing.
std::vector<std::string> places() {
    std::vector<std::string> out;
    for (const SentencePlace& p : lineTable.places)
        out.push_back(std::to_string(p.firstCell) + "|" + lineTable.files[p.file] + "|" + std::to_string(p.line) + "|" +
                      std::to_string(p.action) + "|" + p.words);
    return out;
}

TEST_F(ImageFiles, TheLineTableComesBackWithTheImage) {
    writeProgram("main.v",
                 "Действие Начало().\n"
                 "  М Это Модуль(\"mod.v\").\n"
                 "  а = 1 / 0.\n"
                 "  М:Поделить(2).\n"
                 "КонецДействия.\n");
    writeProgram("mod.v", "// a module file\n\nДействие Поделить(x).\n  Поделить = x / 0.\nКонецДействия.\n");
    runFile("main.v");
    // Kept as strings because the later run from the image refills lineTable.
    const std::vector<std::string> fromText = places();
    ASSERT_EQ(boxes().size(), 2u);
    const std::string first = "Деление на ноль!\nНачало, main.v, строка 3: а = 1 / 0\nПродолжить выполнение программы?";
    const std::string second =
        "Деление на ноль!\nПоделить, mod.v, строка 4: Поделить = x / 0\nПродолжить выполнение программы?";
    EXPECT_EQ(boxes()[0].text, first);
    EXPECT_EQ(boxes()[1].text, second);

    ASSERT_EQ(translate("main.v"), 1);
    // With the module's source gone, its name, line and words in the second report can come only
    // from the image.
    std::filesystem::remove(native("mod.v"));
    runFile("main.+");
    ASSERT_TRUE(programIsPretranslated);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, first);
    EXPECT_EQ(boxes()[1].text, second);
    EXPECT_EQ(places(), fromText);
}

TEST_F(ImageFiles, AnImageWithoutALineTableStillRunsAndReportsWithoutLines) {
    writeProgram("p.v", "Действие Начало().\n  а = 1 / 0. б = 2.\nКонецДействия.\n");
    ASSERT_EQ(translate("p.v"), 1);
    // The image as it was written before the line table: "47", T = 0, no table.
    std::string image = flip(readBytes("p.+"));
    Layout l = layoutOf(image);
    // The line table is the last section, so cutting at its start removes it and nothing else. The
    // version digits and T are changed to match, as the file's size has to agree with its counts.
    image.resize(l.lines);
    image.replace(17, 2, "47");
    set32(image, 44, 0);
    // The edits were made on decoded bytes, so they are negated again before writing.
    writeBytes("old.+", flip(image));
    runFile("old.+");
    EXPECT_TRUE(programIsPretranslated);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Деление на ноль!\nПродолжить выполнение программы?");
    EXPECT_EQ(variableNumber("б"), 2);
}

TEST_F(ImageFiles, ADamagedLineTableIsRefused) {
    writeProgram("p.v", "Действие Начало().\n  а = 1.\n  б = а + 1.\nКонецДействия.\n");
    ASSERT_EQ(translate("p.v"), 1);
    const std::string image = flip(readBytes("p.+"));
    const Layout l = layoutOf(image);
    // The table: F, one file, N, then the places (16 bytes and the words each).
    const std::size_t file = l.lines + 4;
    // Steps over that length and the name itself to reach the number of places; the first place
    // follows 4 bytes later.
    const std::size_t count = file + 2 + (static_cast<unsigned char>(image[file]) | image[file + 1] << 8);
    const std::size_t place = count + 4;
    // The out-of-order case edits the second place, so there must be one.
    ASSERT_GE(get32(image, count), 2u);
    using Edit = std::function<void(std::string&)>;
    // Each edit breaks one rule. Counted from the start of a place, the first cell is at 0, the
    // file number at 8, the action at 10, the flags at 14 and the length of the words at 15. The
    // second place therefore starts 16 bytes plus that length further on, and giving it first cell
    // 0 puts it before the first one.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"files beyond the table", [&](std::string& b) { set32(b, l.lines, 1000); }},
        {"place count beyond the cells", [&](std::string& b) { set32(b, count, l.L + 2); }},
        {"a first cell beyond the code", [&](std::string& b) { set32(b, place, l.L + 2); }},
        {"first cells out of order",
         [&](std::string& b) { set32(b, place + 16 + static_cast<unsigned char>(b[place + 15]), 0); }},
        {"file 2 of 1", [&](std::string& b) { b[place + 8] = 2; }},
        {"action S + 1", [&](std::string& b) { set32(b, place + 10, l.S + 1); }},
        {"action 5", [&](std::string& b) { set32(b, place + 10, 5); }},
        {"flags 2", [&](std::string& b) { b[place + 14] = 2; }},
        {"words past the table", [&](std::string& b) { b[place + 15] = static_cast<char>(255); }},
    };
    for (const auto& c : cases) {
        // A new copy for each case, so that the edits do not add up and the fault belongs to one
        // edit alone.
        std::string bad = image;
        c.edit(bad);
        ImageCounts counts;
        EXPECT_EQ(checkImage(bad, counts), ImageFault::LineTable) << c.what;
        EXPECT_EQ(runImageBytes(flip(bad)), -1) << c.what;
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0].text, damagedReport()) << c.what;
    }
    ImageCounts counts;
    // The unedited image passes, which shows that the refusals above come from the edits and not
    // from the image itself.
    EXPECT_EQ(checkImage(image, counts), ImageFault::None);
}

TEST_F(ImageFiles, AProgramWithoutActionsHasAnEmptyActionSection) {
    writeProgram("n.v", "только текст, без действий.");
    ASSERT_EQ(translate("n.v"), 1);
    std::string image = flip(readBytes("n.+"));
    Layout l = layoutOf(image);
    EXPECT_EQ(l.S, 199u);
    // No records from 200 on, so the Variables start where the actions would.
    EXPECT_EQ(l.symbols, l.variables);
    EXPECT_EQ(l.end, image.size());
    runFile("n.+");
    // Such an image is sound and is loaded; what is reported is the missing start of the program,
    // as opposed to a damaged file.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Не найдено начало программы\nПродолжить выполнение программы?");
}

TEST_F(ImageFiles, AnEnglishImageRunsInEnglishWhateverTheInterpreterWasIn) {
    writeProgram("e.v",
                 "Action Begin(). x = 0. i = 1. While i <= 3. x = x + F(i). i = i + 1. EndWhile. "
                 "If x = 12. y = YES. Else. y = NO. EndIf. EndAction.\n"
                 "Action F(a). F = a * 2. EndAction.");
    ASSERT_EQ(translate("e.v"), 1);
    // Byte 19 lies before the negated part, so the language can be read from the raw file.
    EXPECT_EQ(readBytes("e.+")[19], 1);
    runFile("e.+");  // the interpreter starts in Russian
    EXPECT_EQ(languageMode, kEnglish);
    EXPECT_STREQ(symbolTable[Op::If].name, "If");  // built-ins are named in the image's language
    // F doubles its argument, so the loop adds 2 + 4 + 6 = 12, which also makes y take YES, that
    // is 1.
    EXPECT_EQ(variableNumber("x"), 12);
    EXPECT_EQ(variableNumber("y"), 1);
    EXPECT_TRUE(boxes().empty());
    // A Russian image stays Russian even in an English interpreter.
    writeProgram("r.v", "Действие Начало(). x = 5. КонецДействия.");
    ASSERT_EQ(translate("r.v"), 1);
    EXPECT_EQ(readBytes("r.+")[19], 0);
    // Not through runFile, which always prepares a Russian interpreter; here the language has to
    // start out as the wrong one.
    prepare("r.+", kEnglish);
    loadProgram(path("r.+"));
    EXPECT_EQ(languageMode, kRussian);
    EXPECT_EQ(variableNumber("x"), 5);
}

// Calls user action `index` with one number and returns its result, the
// way the executor calls an action from a Sentence.
double callAction(int index, double argument) {
    valueStack.top = 0;
    pushNumber(argument);
    executor.position = -1;  // the return then ends the run
    callUserAction(index);
    // The step past the call is made by hand here, as no executor loop is running around
    // callUserAction.
    ++executor.position;
    execute();
    return valueStack[valueStack.top].number();
}

TEST_F(ImageFiles, ModuleFilesAreTranslatedIntoTheImage) {
    writeProgram("main.v", "Действие Начало(). Итог = 0. М Это Модуль(\"mod.v\"). КонецДействия.");
    writeProgram("mod.v", "Действие Удвоить(x). Итог = x * 2. Удвоить = Итог + 1. КонецДействия.");
    ASSERT_EQ(translate("main.v"), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(programPath, path("main.v"));  // "Модуль" does not leave the module's path behind
    // The module's code goes into the image of the main program; no separate image is made for it.
    EXPECT_FALSE(exists("mod.+"));
    std::filesystem::remove(native("mod.v"));

    runFile("main.+");
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;  // the missing module file is not reported
    int m = findVariable(cp("М"), 0);
    ASSERT_GT(m, 0);
    EXPECT_EQ(variableTable[m].kind, kInstance);
    // The value of an instance Variable is the instance's number, which is also the scope its
    // actions are entered under.
    int instance = static_cast<int>(variableTable[m].value);
    EXPECT_EQ(moduleFileOf(instance), 1);
    EXPECT_EQ(moduleFiles[1].path, path("mod.v"));
    // The module's action came with the image, in the instance's scope, and runs.
    int action = findUserAction(cp("Удвоить"), instance);
    ASSERT_GT(action, 0);
    EXPECT_EQ(symbolTable[action].scope, instance);
    // 20 * 2 = 40 goes into the main program's variable and 40 + 1 = 41 comes back, so one call
    // checks both the result and the access to a variable outside the module.
    EXPECT_EQ(callAction(action, 20), 41);
    EXPECT_EQ(variableNumber("Итог"), 40);
    EXPECT_TRUE(boxes().empty());

    // The same program as text cannot do without its module file.
    runFile("main.v");
    ASSERT_GE(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "Невозможно открыть файл модуля: " + path("mod.v") +
                  "\nНачало, main.v, строка 1: М Это Модуль(\"mod.v\")\nПродолжить выполнение программы?");
}

TEST_F(ImageFiles, EveryTruncationIsRefused) {
    writeProgram("p.v", kProgram);
    ASSERT_EQ(translate("p.v"), 1);
    std::string raw = readBytes("p.+");
    std::string image = flip(raw);
    ImageCounts counts;
    ASSERT_EQ(checkImage(image, counts), ImageFault::None);
    for (std::size_t n = 0; n < image.size(); ++n) {
        ImageFault f = checkImage(std::string_view(image).substr(0, n), counts);
        // Below 128 bytes there is no whole header to read. From 128 on the counts are all there,
        // and the size they call for no longer matches the bytes given.
        EXPECT_EQ(f, n < 128 ? ImageFault::TooShort : ImageFault::Size) << n;
    }
    // A byte too many is refused as well.
    EXPECT_EQ(checkImage(image + '\0', counts), ImageFault::Size);
    // Through the loader: each section cut short, and the file one byte short.
    Layout l = layoutOf(image);
    // Negation keeps lengths, so offsets found in the decoded image cut the raw file at the same
    // places. The small numbers fall inside the header: before the language byte, before the
    // counts, before T and one byte short of its end.
    for (std::size_t n :
         {std::size_t(0), std::size_t(19), std::size_t(20), std::size_t(44), std::size_t(127), l.values + 3, l.flags,
          l.symbols + 100, l.variables + 1, l.poolData + 1, l.poolEntries + 5, l.parameters, raw.size() - 1}) {
        EXPECT_EQ(runImageBytes(raw.substr(0, n)), -1) << n;
        ASSERT_EQ(boxes().size(), 1u) << n;
        EXPECT_EQ(boxes()[0].text, damagedReport());
    }
}

TEST_F(ImageFiles, WrongCountsAndIndexesAreRefusedBeforeAnyTableChanges) {
    writeProgram("p.v", kProgram);
    ASSERT_EQ(translate("p.v"), 1);
    const std::string image = flip(readBytes("p.+"));
    const Layout l = layoutOf(image);
    // The first operand cell, the first cell of an operation, and the
    // action with two parameters ("Склеить", 202).
    std::uint32_t operand = 0, operation = 0;
    // Finds the lowest cell of each sort: flag 0 marks an operand and flag 1 an operation. Zero
    // means "not found yet", which works because real cells start at 1.
    for (std::uint32_t p = 1; p <= l.L; ++p) {
        if (image[l.flags + p] == 0 && !operand) operand = p;
        if (image[l.flags + p] == 1 && !operation) operation = p;
    }
    ASSERT_GT(operand, 0u);
    ASSERT_GT(operation, 0u);
    // The first jump label (a Variable of kind 4: «Пока» makes two).
    std::uint32_t label = 0;
    for (std::uint32_t v = 1; v <= l.V && !label; ++v)
        if (image[l.variable(v) + 56] == 4) label = v;
    // The label cases overwrite this Variable's value; with label still 0 they would write into
    // the record before the first Variable.
    ASSERT_GT(label, 0u);
    ASSERT_GE(l.S, 202u);
    ASSERT_GE(l.E, 1u);
    using Edit = std::function<void(std::string&)>;
    // Each case names the fault that must be found, so an edit caught by some other check fails
    // the test as well. Counts changed in the header come out as a wrong size. The rest leave the
    // size alone and point a cell, action, label, pool entry or parameter outside its table.
    // Labels are stored as doubles, so they are also tried with a fraction, with NaN and with
    // 2147483648, one more than a signed 32-bit number holds.
    const struct {
        const char* what;
        ImageFault fault;
        Edit edit;
    } cases[] = {
        {"magic", ImageFault::Magic, [](std::string& b) { b[6] = '4'; }},
        {"language 2", ImageFault::Language, [](std::string& b) { b[19] = 2; }},
        {"L + 1", ImageFault::Size, [&](std::string& b) { set32(b, 20, l.L + 1); }},
        {"S below 199", ImageFault::Size, [](std::string& b) { set32(b, 24, 198); }},
        {"huge V", ImageFault::Size, [](std::string& b) { set32(b, 28, 0xFFFFFFFF); }},
        {"huge P", ImageFault::Size, [](std::string& b) { set32(b, 32, 0xFFFFFFFF); }},
        {"huge E and A", ImageFault::Size,
         [](std::string& b) {
             // With both counts at the 32-bit maximum, E + 1 and A + 1 would wrap to 0 in 32-bit
             // arithmetic, so this also tries the size calculation at its edge.
             set32(b, 36, 0xFFFFFFFF);
             set32(b, 40, 0xFFFFFFFF);
         }},
        {"operand V + 1", ImageFault::Cell, [&](std::string& b) { set32(b, l.cell(operand), l.V + 1); }},
        {"operand 0", ImageFault::Cell, [&](std::string& b) { set32(b, l.cell(operand), 0); }},
        {"operation 150", ImageFault::Cell, [&](std::string& b) { set32(b, l.cell(operation), 150); }},
        {"action S + 1", ImageFault::Cell, [&](std::string& b) { set32(b, l.cell(operation), l.S + 1); }},
        {"operation -5", ImageFault::Cell, [&](std::string& b) { set32(b, l.cell(operation), std::uint32_t(-5)); }},
        {"flag 7", ImageFault::Cell, [&](std::string& b) { b[l.flags + operation] = 7; }},
        {"position L + 2", ImageFault::Symbol, [&](std::string& b) { set32(b, l.action(202), l.L + 2); }},
        {"position -1", ImageFault::Symbol, [&](std::string& b) { set32(b, l.action(202), std::uint32_t(-1)); }},
        {"name without end", ImageFault::Symbol, [&](std::string& b) { b.replace(l.action(202) + 4, 256, 256, 'x'); }},
        {"result V + 1", ImageFault::Symbol, [&](std::string& b) { set32(b, l.action(202) + 260, l.V + 1); }},
        {"parameters A + 2", ImageFault::Symbol, [&](std::string& b) { set32(b, l.action(202) + 268, l.A + 2); }},
        {"parameters -2", ImageFault::Symbol,
         [&](std::string& b) { set32(b, l.action(202) + 268, std::uint32_t(-2)); }},
        {"parameters huge", ImageFault::Symbol, [&](std::string& b) { set32(b, l.action(202) + 268, 0x7FFFFFFF); }},
        {"label 2^31", ImageFault::Label, [&](std::string& b) { setDouble(b, l.variable(label) + 48, 2147483648.0); }},
        {"label L + 1", ImageFault::Label, [&](std::string& b) { setDouble(b, l.variable(label) + 48, l.L + 1.0); }},
        {"label -1", ImageFault::Label, [&](std::string& b) { setDouble(b, l.variable(label) + 48, -1); }},
        {"label 2.5", ImageFault::Label, [&](std::string& b) { setDouble(b, l.variable(label) + 48, 2.5); }},
        {"label NaN", ImageFault::Label, [&](std::string& b) { setDouble(b, l.variable(label) + 48, std::nan("")); }},
        {"Variable name", ImageFault::Variable, [&](std::string& b) { b.replace(l.variable(1), 48, 48, 'x'); }},
        {"kind 6", ImageFault::Variable, [&](std::string& b) { b[l.variable(1) + 56] = 6; }},
        {"pool offset huge", ImageFault::PoolEntry, [&](std::string& b) { set32(b, l.entry(1), 0xFFFFFFF0); }},
        {"pool past data", ImageFault::PoolEntry,
         [&](std::string& b) {
             // Offset P is just past the pool data, and a length of at least 1 makes the text
             // reach beyond it. The last entry is used, and the length is set because an empty
             // text there would not read anything.
             set32(b, l.entry(l.E), l.P);
             b[l.entry(l.E) + 4] = 1;
         }},
        {"dead 2", ImageFault::PoolEntry, [&](std::string& b) { b[l.entry(1) + 6] = 2; }},
        {"owner V + 2", ImageFault::PoolEntry, [&](std::string& b) { set32(b, l.entry(1) + 8, l.V + 2); }},
        {"parameter V + 1", ImageFault::Parameter, [&](std::string& b) { set32(b, l.parameter(l.A), l.V + 1); }},
        {"parameter -1", ImageFault::Parameter, [&](std::string& b) { set32(b, l.parameter(1), std::uint32_t(-1)); }},
    };
    for (const auto& c : cases) {
        std::string bad = image;
        c.edit(bad);
        ImageCounts counts;
        // Checked twice: here for the exact fault, and on the next line through a file, where only
        // the refusal and its box can be seen.
        EXPECT_EQ(checkImage(bad, counts), c.fault) << c.what;
        EXPECT_EQ(runImageBytes(flip(bad)), -1) << c.what;
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0].text, damagedReport()) << c.what;
        // Nothing of the damaged image was loaded.
        EXPECT_FALSE(programIsPretranslated) << c.what;
    }
    // The unchanged image still loads.
    ImageCounts counts;
    EXPECT_EQ(checkImage(image, counts), ImageFault::None);
}

// An image of consistent size whose counts the tables cannot hold.
std::string emptyImage(const ImageCounts& c) {
    // All zero bytes apart from the signature and counts. The language byte stays 0, and T at
    // offset 44 is not written, in keeping with the "47" form, which has no line table.
    std::string b(static_cast<std::size_t>(imageSize(c)), '\0');
    b.replace(0, 19, "!TIVAR5binaryfile47");
    const std::uint32_t counts[] = {c.cells, c.lastAction, c.variables, c.poolData, c.poolEntries, c.parameters};
    // The six counts go to offsets 20 to 40 in the header's order, which the array above has to
    // follow. The result is in decoded form, ready for checkImage without flip.
    for (int i = 0; i < 6; ++i) set32(b, 20 + 4 * i, counts[i]);
    return b;
}

TEST(ProgramImage, CountsBeyondTheTablesAreRefused) {
    ImageCounts counts;
    ImageCounts c;
    // 199 is the last action number of a program that has none; a smaller number is refused as a
    // wrong size.
    c.lastAction = 199;
    EXPECT_EQ(checkImage(emptyImage(c), counts), ImageFault::None);  // empty but sound
    c.cells = codeValues.limit();                                    // cells 0..L do not fit
    EXPECT_EQ(checkImage(emptyImage(c), counts), ImageFault::TableLimit);
    // Each count is put back before the next one is raised, so that only one table is too small at
    // a time.
    c.cells = 0;
    c.lastAction = symbolTable.limit();
    EXPECT_EQ(checkImage(emptyImage(c), counts), ImageFault::TableLimit);
    c.lastAction = 199;
    // Even one less than the limit is refused, as the Variables section holds V + 1 records.
    c.variables = variableTable.limit() - 1;
    EXPECT_EQ(checkImage(emptyImage(c), counts), ImageFault::TableLimit);
}

TEST_F(ImageFiles, WhatTheFormatCannotHoldIsNotWritten) {
    // A text of 65536 characters does not fit an entry's 16-bit length.
    writeProgram("long.v",
                 "Действие Начало(). т = \"ab\". i = 0. Пока i < 15. т = т & т. i = i + 1. КонецПока. "
                 "КонецДействия.");
    runFile("long.v");
    ASSERT_TRUE(boxes().empty());
    // Two characters doubled 15 times make 2 * 32768 = 65536, one more than a 16-bit length can
    // hold.
    ASSERT_EQ(variableText("т").size(), 65536u);
    // buildImage works on the tables as the run left them, so the text made by the loop is in the
    // pool. A failure gives an empty string together with a message box.
    EXPECT_TRUE(buildImage(path("long.+")).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Строка длиннее 65535 знаков не может быть записана в переведённую программу: " +
                                   path("long.+") + "\nПродолжить выполнение программы?");
    // An image larger than the loader takes.
    writeProgram("big.v", "Действие Начало(). Массив(м; 20000). КонецДействия.");
    // After the run the array's elements are Variables of 64 bytes each, 1,280,000 bytes for 20000
    // of them. The 15000 used further down need 960,000, which still fits.
    runFile("big.v");
    ASSERT_TRUE(boxes().empty());
    EXPECT_TRUE(buildImage(path("big.+")).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Переведённая программа слишком велика для файла: " + path("big.+") +
                                   "\nПродолжить выполнение программы?");
    // Below the limit it is written, and the loader takes it.
    writeProgram("fits.v", "Действие Начало(). Массив(м; 15000). КонецДействия.");
    runFile("fits.v");
    std::string image = buildImage(path("fits.+"));
    ASSERT_FALSE(image.empty());
    EXPECT_LE(image.size(), imageSizeLimit());
    writeBytes("fits.+", image);
    runFile("fits.+");
    EXPECT_TRUE(boxes().empty());
    // The image's elements, and those the run makes again (array descriptors
    // are not part of an image).
    EXPECT_GT(variableTable.count, 2 * 15000u);
}

TEST_F(ImageFiles, TranslateTakesScrambledProgramsAndRefusesImages) {
    // The source is written scrambled, so translating has to restore the text first.
    writeBytes("s.v", scrambleText(cp("Действие Начало(). x = 7. КонецДействия.")));
    ASSERT_EQ(translate("s.v"), 1);
    runFile("s.+");
    EXPECT_EQ(variableNumber("x"), 7);
    EXPECT_TRUE(boxes().empty());
    // "-t" on an image would overwrite it with the image of its own bytes.
    std::string before = readBytes("s.+");
    writeBytes("i.+", before);
    EXPECT_EQ(translate("i.+"), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Программа уже переведена: " + path("i.+") + "\nПродолжить выполнение программы?");
    EXPECT_EQ(readBytes("i.+"), before);
    // A program file that cannot be read, and an image that cannot be written.
    EXPECT_EQ(translate("none.v"), -1);
    // Still one box and not two, because translate starts a fresh interpreter each time.
    EXPECT_EQ(boxes().size(), 1u);
    writeProgram("w.v", "Действие Начало(). КонецДействия.");
    // A folder under the image's name makes the write fail for any user, which file permissions
    // would not do for root.
    std::filesystem::create_directory(native("w.+"));
    EXPECT_EQ(translate("w.v"), -1);
    ASSERT_EQ(boxes().size(), 1u);
    // rfind with position 0 tests only the beginning of the text.
    EXPECT_EQ(boxes()[0].text.rfind("Невозможно записать файл.", 0), 0u) << boxes()[0].text;
    EXPECT_EQ(imagePathOf("D:\\p\\a.v"), "D:\\p\\a.+");
}

// --- scrambled texts -------------------------------------------------------------

TEST(Scramble, FileBytesAreTakenAsTheLoaderTakesThem) {
    const std::string head(kScrambleHeader);
    // Takes its argument by value, so the caller's text stays as it is while the copy is negated.
    auto neg = [](std::string s) {
        negateBytes(s.data(), s.size());
        return s;
    };
    // The first block is 10 + 1 + 4085 = 4096 bytes and "zz" starts the second. Only the ten x's
    // before the zero byte are taken from the first, then "zz" follows directly, which gives 12
    // bytes of text and 4098 - 12 = 4086 zero bytes.
    std::string twoBlocks = std::string(10, 'x') + '\0' + std::string(4085, 'y') + "zz";
    const struct {
        std::string in, out;
    } cases[] = {
        {"", head},
        {"abc\x80", head + neg("abc\x80")},
        // A zero byte ends what is taken of its block; the rest of the
        // file's length is zero bytes (which negation keeps).
        {std::string("ab\0cd", 5), head + neg("ab") + std::string(3, '\0')},
        {twoBlocks, head + neg(std::string(10, 'x') + "zz") + std::string(4098 - 12, '\0')},
    };
    for (const auto& c : cases) {
        std::string s = scrambledFileBytes(c.in);
        // The header adds 19 bytes, and the input's length is kept even where a zero byte cut the
        // text short.
        EXPECT_EQ(s.size(), 19 + c.in.size());
        EXPECT_EQ(s, c.out);
    }
}

// Adds a direct call of the scrambling operation to the folder and helpers of ImageFiles.
class ScrambleFiles : public ImageFiles {
protected:
    // The operation takes its arguments from the value stack, source below target, so the order of
    // the two pushes matters. The tests expect 2 on success and -1 on failure. The fresh
    // interpreter also clears the boxes of an earlier call.
    int scramble(const std::string& source, const std::string& target) {
        freshInterpreter();
        pushText(path(source));
        pushText(path(target));
        return callOperation(Op::Scramble);
    }
};

TEST_F(ScrambleFiles, WritesANewFileOrReplacesItsSourceButNeverAnExistingTarget) {
    const std::string text = cp("Действие Начало(). x = 1. КонецДействия.");
    writeBytes("a.v", text);
    EXPECT_EQ(scramble("a.v", "b.v"), 2);
    EXPECT_EQ(topNumber(), 1);
    EXPECT_EQ(readBytes("b.v"), scrambleText(text));
    EXPECT_EQ(readBytes("a.v"), text);
    // The operation must not leave a file of its own open as the current one.
    EXPECT_EQ(currentFile(), platform::kNoFile);

    writeBytes("c.v", "old");
    // An existing file that is not the source stops the operation, and its old contents are
    // checked below.
    EXPECT_EQ(scramble("a.v", "c.v"), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Невозможно записать файл."), std::string::npos);
    EXPECT_NE(boxes()[0].text.find(path("c.v")), std::string::npos);
    EXPECT_EQ(readBytes("c.v"), "old");

    // Source and target are the same here, and this is the one case in which an existing file is
    // replaced.
    EXPECT_EQ(scramble("a.v", "a.v"), 2);
    EXPECT_EQ(readBytes("a.v"), scrambleText(text));
    EXPECT_EQ(currentFile(), platform::kNoFile);

    EXPECT_EQ(scramble("none.v", "d.v"), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Не найден файл таблицы."), std::string::npos);
    EXPECT_NE(boxes()[0].text.find(path("none.v")), std::string::npos);
    // A missing source is noticed without an empty target being left behind.
    EXPECT_FALSE(exists("d.v"));
}

TEST_F(ScrambleFiles, ScrambledProgramsAndModuleFilesRun) {
    writeProgram("main.v", "Действие Начало(). Итог = 0. М Это Модуль(\"mod.v\"). x = 3. КонецДействия.");
    writeProgram("mod.v", "Действие Удвоить(z). Удвоить = z * 2. КонецДействия.");
    ASSERT_EQ(scramble("main.v", "main.v"), 2);
    // The module file is scrambled separately, as it is loaded by its own path while the main
    // program runs.
    ASSERT_EQ(scramble("mod.v", "mod.v"), 2);
    // The header is recognised whatever its case.
    std::string bytes = readBytes("main.v");
    bytes.replace(0, 12, "!rnkziipcade");
    writeBytes("main.v", bytes);
    runFile("main.v");
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableNumber("x"), 3);
    int instance = static_cast<int>(variableTable[findVariable(cp("М"), 0)].value);
    int action = findUserAction(cp("Удвоить"), instance);
    ASSERT_GT(action, 0);
    // 21 * 2 = 42 shows that the module's code was restored correctly and not merely found by
    // name.
    EXPECT_EQ(callAction(action, 21), 42);
}

TEST_F(ScrambleFiles, AZeroByteEndsTheRestoredText) {
    writeBytes("z.v", scrambleText(cp("Действие Начало(). x = 1. КонецДействия.") + std::string(1, '\0') +
                                   cp("Действие Другое(). КонецДействия.")));
    runFile("z.v");
    EXPECT_EQ(variableNumber("x"), 1);
    // 0 means that no such action was found: the text after the zero byte was not translated,
    // although the part before it ran.
    EXPECT_EQ(findUserAction(cp("Другое"), 0), 0);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
