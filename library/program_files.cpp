// "Шифровка" (see program_files.h).
#include "library/program_files.h"

#include <cstring>
#include <new>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "library/files.h"
#include "library/scramble.h"
#include "platform/files.h"

namespace tivar {
namespace {

namespace fs = platform::fs;

constexpr std::size_t kBlock = 4096;

std::string pathArg(int i) {
    std::string_view t = argText(i);
    return std::string(t.substr(0, t.find('\0')));
}

// The whole file behind the CurrentFile, read in blocks; false on a failed read.
bool readAll(platform::FileHandle f, std::size_t size, std::string& bytes) {
    char block[kBlock];
    for (;;) {
        long long n = fs::read(f, block, sizeof block);
        if (n < 0) return false;
        bytes.append(block, static_cast<std::size_t>(n));
        // What the file grew by while it was read is not taken.
        if (bytes.size() >= size) {
            bytes.resize(size);
            return true;
        }
        if (n < static_cast<long long>(sizeof block)) return true;
    }
}

// "Шифровка"(source; target): the source is replaced by its scrambled form
// when the two names are the same text; otherwise the target is created
// (never overwritten). The files go through the CurrentFile, which holds no
// file afterwards. Result the number 1, or a report without result.
int opScramble() {
    const std::string source = pathArg(1);
    const std::string target = pathArg(2);
    closeCurrentFile();
    setCurrentFile(
        fs::open(source, {fs::Access::ReadWrite, fs::Share::ReadWrite, fs::Disposition::OpenExisting, true}));
    platform::FileHandle f = currentFile();
    if (f == platform::kNoFile) return reportErrorWithDetail(21, source);
    long long size = fs::size(f);
    if (size < 0) {
        closeCurrentFile();
        return reportError(3);
    }
    std::string bytes;
    try {
        if (static_cast<unsigned long long>(size) > bytes.max_size() - 256) throw std::bad_alloc();
        bytes.reserve(static_cast<std::size_t>(size) + 256);
    } catch (const std::bad_alloc&) {
        closeCurrentFile();
        return reportTextWithDetail(cp("Невозможно выделить память для файла "), source);
    }
    if (!readAll(f, static_cast<std::size_t>(size), bytes)) {
        closeCurrentFile();
        return reportError(3);
    }
    // A short read leaves the rest of the file's length as zero bytes.
    bytes.resize(static_cast<std::size_t>(size), '\0');
    std::string scrambled = scrambledFileBytes(bytes);

    if (target != source) {
        setCurrentFile(fs::open(target, {fs::Access::ReadWrite, fs::Share::None, fs::Disposition::CreateNew, true}));
        f = currentFile();
        if (f == platform::kNoFile) return reportErrorWithDetail(22, target);
    } else if (!fs::seek(f, 0)) {
        closeCurrentFile();
        return reportErrorWithDetail(22, target);
    }
    bool written = fs::write(f, scrambled.data(), scrambled.size()) == static_cast<long long>(scrambled.size());
    written = fs::setEnd(f) && written;
    written = fs::flush(f) && written;
    closeCurrentFile();
    if (!written) return reportErrorWithDetail(22, target);
    return returnNumber(1);
}

}  // namespace

std::string scrambledFileBytes(std::string_view fileBytes) {
    std::string text;
    text.reserve(fileBytes.size());
    for (std::size_t at = 0; at < fileBytes.size(); at += kBlock) {
        std::string_view block = fileBytes.substr(at, kBlock);
        text.append(block.substr(0, block.find('\0')));
    }
    text.resize(fileBytes.size(), '\0');
    return scrambleText(text);
}

void installProgramFileHandlers(OperationHandler* table, ModuleDispatcher*) { table[Op::Scramble] = opScramble; }

}  // namespace tivar
