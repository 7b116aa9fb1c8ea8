// "Шифровка" (operation 99, source file; target file), the writer of
// scrambled program texts: the 19-byte header followed by the file's text
// with every byte negated. The loader restores such texts for main programs
// and module files alike (library/scramble.h).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/symbols.h"

namespace tivar {

void installProgramFileHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

// The scrambled form of a file's bytes as "Шифровка" writes it: the header,
// then the file's text taken as the loader takes it (each 4096-byte block up
// to its first zero byte), made as long as the file with zero bytes and
// negated. A file without zero bytes gives exactly scrambleText(bytes).
std::string scrambledFileBytes(std::string_view fileBytes);

}  // namespace tivar
