// Built-in operations on files and folders (operations 106-125): the current
// folder, copying, deleting and creating, sizes and attributes, the single
// CurrentFile for writing and reading a whole text, the enumeration of file
// names (FileSearch), the program's own folder and its command-line option.
// None of them reports an error: failures show only in their results.
// "МойКаталог" and "КоманднаяСтрока" read programPath and startOption
// (core/loader.h).
#pragma once
#include <string>
#include <string_view>

#include "core/symbols.h"
#include "platform/platform.h"

namespace tivar {

void installFileHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

// The CurrentFile: the one file handle shared by "ОткрытьФайл", "Записать",
// "Прочитать", "ДатаФайла" and the writer of scrambled texts.
platform::FileHandle currentFile();
// Makes `f` the CurrentFile, closing the one before (kNoFile: none).
void setCurrentFile(platform::FileHandle f);
void closeCurrentFile();
// Ends the FileSearch, if any (for a program reload).
void endFileSearch();

// The longest text "Прочитать" / "ReadFile" takes from the CurrentFile.
constexpr std::size_t kReadLimit = 65535;

// `path` up to and including its last backslash that does not lie inside a
// double-quoted part; empty when there is none. The folder prefix of file
// search results and of "МойКаталог".
std::string folderPrefix(std::string_view path);

// What "Прочитать" makes of the bytes read: unscrambled when they begin with
// the scrambled-text header, then cut at the first zero byte.
std::string textOfFileBytes(std::string bytes);

// The root of the drive a path lies on, in the form "C:\" or "\\server\share\"
// (or "\" for a path rooted without a drive); empty when the path names none.
std::string driveRoot(std::string_view path);

}  // namespace tivar
