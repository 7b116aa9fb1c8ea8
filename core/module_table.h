// The ModuleTable: every module instance of the running program (windows,
// controls, tables, module-file instances), numbered from 1; and the table
// of module files loaded by "Модуль".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/arena.h"
#include "core/codes.h"

namespace tivar {

constexpr int kControlTableSize = 255;  // so at most 254 instances of one type

struct ModuleInstance {
    std::uint8_t type;        // a module type (mt::), or mt::kModuleFile
    std::uint16_t typeIndex;  // its ControlRecord's number in the type's table
    std::uintptr_t window;    // main window handle; 0 when none
    std::int32_t variable;    // the Variable holding the instance; 0 when freed
    std::uint8_t inUse;
    std::int32_t arrayNumber;  // the array the Variable is an element of, 0 if none
    std::int32_t moduleFile;   // module-file instances: the module file number
};

extern ArenaTable<ModuleInstance> moduleTable;

// Module files: full path and text, numbered from 1.
struct ModuleFile {
    std::string path;
};
extern std::vector<ModuleFile> moduleFiles;

// A module's record maker, called when an instance of its type is created
// (mt::kFirst-mt::kLast); registered by the module's installer.
using RecordFactory = void (*)(int instance, int typeIndex);
void setRecordFactory(int type, RecordFactory factory);
// Table size of a type's ControlTable (larger for sheets and drawings).
int controlTableSize(int type);

void resetModuleTable();

// Whether the running program came from a pre-translated image: its module
// files' code is already there, and a missing module file is not an error.
extern bool programIsPretranslated;
// Creates or reuses the instance of `variable` for `type` (a module type, or
// mt::kModuleFile + module file number); returns the instance number, 0 after a report.
// `created` tells whether a module-file instance is new (its text must be translated).
int createInstance(int variable, int type, bool& created);
// The module-file number of instance i (0 when it is not a module-file instance).
int moduleFileOf(int instance);

}  // namespace tivar
