// The ModuleTable and instance creation (see module_table.h).
#include "core/module_table.h"

#include <cstring>

#include "core/arrays.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/variables.h"

namespace tivar {

// Holds the module instances that Variables refer to by number, and creates or reuses them on
// declaration. createInstance treats two families differently: a module file has one instance
// shared by every Variable declared with it, while a built-in type gives each Variable its own
// entry and calls the type's factory, if one is set. Entry 0 of both tables means none, so
// resetModuleTable must run before the first declaration.
ArenaTable<ModuleInstance> moduleTable{Region::ModuleTable};
std::vector<ModuleFile> moduleFiles;

namespace {

RecordFactory factories[mt::kLast + 1];
// The highest typeIndex given out for each type; a reused entry keeps its old one.
int typeCounters[mt::kLast + 1];
int moduleFileInstances = 0;

// The array whose element range holds Variable v, or 0.
int arrayHolding(int v) {
    for (std::size_t d = 1; d < arrayTable.size(); ++d) {
        const ArrayDescriptor& a = arrayTable[d];
        for (std::uint32_t k = 1; k <= a.count; ++k)
            if (elementVariable(a, k) == v) return static_cast<int>(a.owner);
    }
    return 0;
}

int appendEntry() {
    std::uint32_t next = moduleTable.count + 1;
    // Instance numbers must fit 16 bits, because the member call masks them with 0xFFFF.
    if (next > 0xFFFF || !moduleTable.reserve(next + 1)) return 0;
    moduleTable.count = next;
    std::memset(&moduleTable[next], 0, sizeof(ModuleInstance));
    return static_cast<int>(next);
}

}  // namespace

void setRecordFactory(int type, RecordFactory factory) {
    if (mt::isModuleType(type)) factories[type] = factory;
}

int controlTableSize(int type) { return type == mt::kSheet || type == mt::kDrawing ? 1024 : kControlTableSize; }

void resetModuleTable() {
    moduleTable.reset();
    moduleTable.reserve(64);
    moduleFiles.assign(1, ModuleFile{});
    for (int& c : typeCounters) c = 0;
    moduleFileInstances = 0;
}

int moduleFileOf(int instance) {
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return 0;
    const ModuleInstance& m = moduleTable[instance];
    return m.type == mt::kModuleFile ? m.moduleFile : 0;
}

int createInstance(int variable, int type, bool& created) {
    created = false;
    Variable& var = variableTable[variable];
    if (type >= mt::kModuleFile) {
        // The file number is carried inside the type: kModuleFile + 2 means moduleFiles[2].
        int file = type - mt::kModuleFile;
        for (std::uint32_t i = 1; i <= moduleTable.count; ++i)
            if (moduleTable[i].type == mt::kModuleFile && moduleTable[i].moduleFile == file) return static_cast<int>(i);
        int e = appendEntry();
        if (!e) return reportErrorWithDetail(17, var.name.c_str()), 0;
        ModuleInstance& m = moduleTable[e];
        m.type = mt::kModuleFile;
        m.typeIndex = static_cast<std::uint16_t>(++moduleFileInstances);
        m.variable = variable;
        m.inUse = 1;
        m.moduleFile = file;
        created = true;
        return e;
    }
    if (!mt::isModuleType(type)) return reportError(19), 0;
    // Declaring the same Variable again returns its existing entry, whatever built-in type is
    // asked for.
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i)
        if (moduleTable[i].variable == variable) return static_cast<int>(i);
    int e = 0;
    for (std::uint32_t i = 1; i <= moduleTable.count && !e; ++i)
        if (moduleTable[i].inUse == 0 && moduleTable[i].type == type) e = static_cast<int>(i);
    if (!e) {
        // The type's ControlTable has a fixed size: refuse rather than write past it.
        if (typeCounters[type] + 1 >= controlTableSize(type) || !(e = appendEntry()))
            return reportErrorWithDetail(17, var.name.c_str()), 0;
        moduleTable[e].typeIndex = static_cast<std::uint16_t>(++typeCounters[type]);
    }
    ModuleInstance& m = moduleTable[e];
    m.type = static_cast<std::uint8_t>(type);
    m.window = 0;
    m.variable = variable;
    m.inUse = 1;
    m.arrayNumber = arrayHolding(variable);
    // Called last, when the entry's fields are already filled in.
    if (factories[type]) factories[type](e, m.typeIndex);
    return e;
}

}  // namespace tivar
