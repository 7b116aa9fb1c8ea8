// "Модуль" and "Это": module types by name, module files (loaded, and
// translated in a scope of their own when their first instance is declared)
// and the declaration of instances.
#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "platform/platform.h"

namespace tivar {

// Set by the program-file code when the program came from a pre-translated image.
bool programIsPretranslated = false;

namespace {

std::string moduleText;  // the text of the module file read last

// VocabularyString of the name of module type m (up to the popup menu; the
// main menu's name stands apart at 550); objects and drawings have fixed words.
int moduleNameText(int m) { return m == mt::kMainMenu ? 550 : m < mt::kMainMenu ? 499 + m : 498 + m; }

int moduleTypeByName(std::string_view name) {
    for (int m = mt::kFirst; m <= mt::kLast; ++m) {
        std::string n = m == mt::kObject ? cp("ОБЪЕКТ") : m == mt::kDrawing ? cp("РИСОВАНИЕ") : word(moduleNameText(m));
        if (!n.empty() && equalsNoCase(n, name)) return m;
    }
    return 0;
}

// The full path of a module file name: a name without a backslash after its
// first character is looked up in the program's folder.
std::string modulePath(const std::string& name) {
    if (name.find('\\', 1) != std::string::npos) return name;
    return programFolder + name;
}

// The module file for the declaration in progress: the one the declared
// Variable already has, or a newly read one; 0 after a report.
int moduleFileFor(const std::string& name, int declared) {
    std::string path = modulePath(name);
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        const ModuleInstance& m = moduleTable[i];
        if (m.type == mt::kModuleFile && m.variable == declared && m.moduleFile > 0 &&
            equalsNoCase(moduleFiles[static_cast<std::size_t>(m.moduleFile)].path, path))
            return m.moduleFile;
    }
    programPath = path;
    platform::FileHandle probe = platform::openForRead(path);
    if (probe == platform::kNoFile) {
        if (programIsPretranslated) {
            moduleFiles.push_back({path});
            return static_cast<int>(moduleFiles.size() - 1);
        }
        reportTextWithDetail(cp("Невозможно открыть файл модуля: "), path);
        return 0;
    }
    platform::closeFile(probe);
    if (!readProgramFile(path, Region::ModuleText, moduleText, 15)) return 0;
    if (isScrambledText(moduleText) && restoreScrambledText) restoreScrambledText(moduleText);
    toProgramCodePage(moduleText);
    moduleFiles.push_back({path});
    return static_cast<int>(moduleFiles.size() - 1);
}

int opModule() {
    StackSlot& nameSlot = arg(1);
    std::string name(nameSlot.text());
    int type = moduleTypeByName(name);
    if (type == 0) {
        int declared = valueStack.top >= 2 ? valueStack[valueStack.top - 1].varRef : 0;
        int file = moduleFileFor(name, declared);
        if (file == 0) return rc::kNone;
        type = mt::kModuleFile + file;
    }
    nameSlot.setNumber(type, kInstance);
    return rc::kNone;
}

int opIs() {
    StackSlot& target = arg(1);
    StackSlot& type = arg(2);
    if (type.varRef == kFailedValue) return -1;  // a module file that failed to load was reported already
    if (type.kind == kUntyped) return 24;
    if (target.varRef <= 0) return reportErrorWithDetail(17, std::string(target.text()));
    bool created = false;
    int instance = createInstance(target.varRef, truncToInt32(type.number()), created);
    if (instance == 0) return rc::kNone;
    if (created && !programIsPretranslated) {
        // The first instance of a module file translates its text in the
        // instance's own scope.
        std::string text = moduleText;
        prepareProgram(text, instance);
        translator.translationScope = executor.runtimeScope;
    }
    Variable& var = variableTable[target.varRef];
    var.kind = type.kind;
    var.value = instance;
    return rc::kInstanceNumber;
}

}  // namespace

void registerModuleHandlers(OperationHandler* t) {
    t[Op::Is] = opIs;
    t[Op::Module] = opModule;
}

}  // namespace tivar
