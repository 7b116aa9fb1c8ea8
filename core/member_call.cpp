// The member call ":" (see member_call.h).
#include "core/member_call.h"

#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"

namespace tivar {

// Carries out a member call whose operands lie on the value stack as instance, ":" mark, member
// name and arguments. opMemberCall pushes a return frame, copies the arguments into the shared
// registers and lets callMember choose the target. A built-in type's dispatcher runs to its end
// here, and its result replaces the whole expression in the instance's slot. A module file's
// action is merely entered: its parameters are bound, the position moves to its code and the frame
// stays for its return. The registers are global, so the next member call overwrites them.
int argumentCount = 0;
std::string argumentTexts[kArgumentLimit + 1];
std::uint8_t argumentKinds[kArgumentLimit + 1];
int objectArguments[kArgumentLimit + 1];
int currentInstance = 0;
std::string currentMember;

namespace {

bool isMark(const StackSlot& s) {
    return s.varRef > 0 && variableTable[s.varRef].name[0] == ':' && variableTable[s.varRef].name[1] == 0;
}

int instanceType(int instance) {
    return instance >= 1 && static_cast<std::uint32_t>(instance) <= moduleTable.count ? moduleTable[instance].type : 0;
}

// Ends a member call that failed after a report: the whole member
// expression becomes one slot standing for the failure.
int failMember(int instanceSlot) {
    // Removes the frame opMemberCall pushed, so this may be called only after that push. Without a
    // usable instance slot the value stack stays as it is.
    executor.callStack.pop_back();
    if (instanceSlot >= 1) {
        valueStack.top = instanceSlot;
        valueStack[instanceSlot].setNumber(0, kNumber, kFailedValue);
    }
    return rc::kNone;
}

// Binds the F parameters of module action a to the F top slots.
bool bindMemberParameters(const SymbolEntry& a) {
    int formal = a.formalCount < 0 ? 0 : a.formalCount;
    if (valueStack.top - formal < 0) {
        reportText(cp("Неправильное количество параметров!"));
        return false;
    }
    for (int i = 0; i < formal; ++i) {
        std::uint32_t entry = static_cast<std::uint32_t>(a.paramStart + i);
        if (a.paramStart <= 0 || entry >= parameterList.size() || parameterList[entry] <= 0) continue;
        Variable& param = variableTable[parameterList[entry]];
        // The leftmost parameter is bound first: with the top at 9 and three parameters, slots 7,
        // 8 and 9 go to list entries 0, 1 and 2 from paramStart.
        const StackSlot& s = valueStack[valueStack.top - formal + 1 + i];
        if (s.kind <= kNumber) {
            param.value = s.number();
            param.kind = s.kind;
        } else if (s.kind == kText) {
            // A text goes into the string pool and the parameter holds the number the pool
            // returned. If that is negative, the parameter keeps its earlier value and kind.
            long long stored = stringPool.store(0, s.text(), static_cast<std::uint32_t>(parameterList[entry]));
            if (stored >= 0) {
                param.value = static_cast<double>(stored);
                param.kind = kText;
            }
        }
    }
    return true;
}

int enterModuleAction(int a) {
    const SymbolEntry& action = symbolTable[a];
    Frame& frame = executor.callStack.back();
    if (int file = moduleFileOf(currentInstance)) programPath = moduleFiles[static_cast<std::size_t>(file)].path;
    frame.resultVariable = action.resultVariable;
    // Binding reads the arguments relative to the stack top, so it must come before the top is
    // lowered below.
    if (!bindMemberParameters(action)) return 0;
    int formal = action.formalCount < 0 ? 0 : action.formalCount;
    // The 3 stands for the instance, the mark and the member name. With the instance at 5, two
    // arguments and the top at 9, this gives 4, the slot just under the instance.
    int depth = valueStack.top - formal - 3;
    if (depth == -1) depth = 0;
    if (depth < 0) {
        reportText(cp("Нулевой стек!"));
        return 0;
    }
    valueStack.top = depth;
    frame.base = depth;
    executor.position = action.codePosition;
    return rc::kNone;
}

int opMemberCall() {
    int top = valueStack.top;
    Frame frame{executor.position, top, 0, false, static_cast<std::uint16_t>(executor.runtimeScope)};
    executor.callStack.push_back(frame);
    // Searching down from the top finds the nearest mark, so the mark of an enclosing call further
    // down is left alone.
    int mark = top;
    while (mark >= 1 && !isMark(valueStack[mark])) --mark;
    int instanceSlot = mark - 1;
    if (mark < 1 || instanceSlot < 1 || mark + 1 > top) {
        reportError(36);
        return failMember(instanceSlot);
    }
    // With the mark at 6 and the top at 9, slot 7 is the member name, and 9 - 7 leaves two
    // arguments.
    argumentCount = top - (mark + 1);
    std::string member = valueStack[mark + 1].varRef > 0 ? variableTable[valueStack[mark + 1].varRef].name : "";
    // Must be tested before the copying loop, since the registers end at index kArgumentLimit.
    if (argumentCount > kArgumentLimit) {
        reportTextWithDetail(cp("Слишком много параметров при вызове "), member);
        return failMember(instanceSlot);
    }
    const StackSlot& instance = valueStack[instanceSlot];
    int held = instance.varRef > 0 ? truncToInt32(variableTable[instance.varRef].value) & 0xFFFF : 0;
    bool automation =
        instance.varRef > 0 && variableTable[instance.varRef].kind == kInstance && instanceType(held) == mt::kObject;
    for (int k = 1; k <= argumentCount; ++k) {
        const StackSlot& s = valueStack[top - k + 1];  // buffer 1 holds the last argument
        argumentKinds[k] = s.kind;
        // An automation object is given Variable indices instead of texts, so an argument that is
        // a bare value is refused.
        if (automation) {
            if (s.varRef <= 0) {
                reportText(cp("В качестве параметра действия объекта можно передать только переменную!"));
                return failMember(instanceSlot);
            }
            objectArguments[k] = s.varRef;
        } else if (s.kind == kInstance || s.kind == kNumber) {
            formatNumber(s.number(), argumentTexts[k]);
        } else {
            std::string_view t = s.text();
            argumentTexts[k].assign(t.data(), t.size());
        }
    }
    unsigned reportsBefore = reportCount;
    bool entered = false;
    int r = callMember(instance.varRef, member, entered);
    if (entered) return rc::kNone;
    // A report made during the call together with 0 or kNone means failure. With any other code
    // the result is still taken, even if something was reported.
    if (reportCount != reportsBefore && (r == 0 || r == rc::kNone)) return failMember(instanceSlot);
    Frame done = executor.callStack.back();
    executor.callStack.pop_back();
    executor.position = done.returnPosition;
    executor.runtimeScope = done.savedScope;
    StackSlot& result = valueStack[instanceSlot];
    if (r == rc::kText) {
        result.takeText(textResult, kText);
    } else if (r == rc::kTextKeepingNumber) {
        result.overrideNumber(numericResult);
        result.kind = 4;
        result.varRef = -1;
    } else {
        // Any other result code serves directly as the kind of the numeric result.
        result.setNumber(numericResult, static_cast<std::uint8_t>(r));
    }
    valueStack.top = instanceSlot;
    return rc::kNone;
}

}  // namespace

int callMember(int v, const std::string& member, bool& entered) {
    entered = false;
    if (v < 0) return reportError(36), 0;
    currentInstance = truncToInt32(variableTable[v].value) & 0xFFFF;
    if (static_cast<std::uint32_t>(currentInstance) > moduleTable.count) return 0;
    if (currentInstance == 0) return 199;
    if (member.empty()) return 299;
    int type = moduleTable[currentInstance].type;
    if (type == mt::kModuleFile) {
        for (std::uint32_t a = kFirstUserAction; a <= symbolTable.count; ++a) {
            const SymbolEntry& e = symbolTable[a];
            // Scope and instance number can be compared because a module file's text is translated
            // in a scope numbered after its first instance.
            if (e.scope == currentInstance && equalsNoCase(e.name, member)) {
                int r = enterModuleAction(static_cast<int>(a));
                entered = r == rc::kNone;
                return r == rc::kNone ? rc::kNone : 0;
            }
        }
        return rc::kInstanceNumber;
    }
    if (mt::isModuleType(type)) {
        if (ModuleDispatcher d = dispatcherTable[type]) {
            // Dispatchers take no parameters, so the member name must be in place before the call.
            currentMember = member;
            return d();
        }
        return reportError(19), 0;
    }
    return reportError(18), 0;
}

void installMemberCall() { operationTable[Op::MemberCall] = opMemberCall; }

std::int32_t integerOfText(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
    // "-12abc" gives -12, and "- 5" gives 0 because a blank after the sign ends the number.
    std::uint32_t v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') v = v * 10u + static_cast<std::uint32_t>(t[i++] - '0');
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

std::int32_t integerArgument(int k) { return k >= 1 && k <= kArgumentLimit ? integerOfText(argumentTexts[k]) : 0; }

double fractionalArgument(int k) { return k >= 1 && k <= kArgumentLimit ? parseNumber(argumentTexts[k]) : 0; }

}  // namespace tivar
