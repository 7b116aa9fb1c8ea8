// The member dispatcher of the automation object module and its access to
// the program's Variables (see object_module.h).
#include "automation/object_module.h"

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "platform/platform.h"
#include "resources/word_ids.h"

namespace tivar {
namespace {

// Turns a member word called on an automation object into a call on the COM side and hands that
// side access to the program's Variables. dispatchObject finds the instance's record, puts the
// arguments into program order, checks them where the member needs it and picks the com::
// function, whose result code it passes back unchanged. The objvar functions serve the other
// direction: they read Variables by number, answering with an empty or zero value for a number
// outside the table, and write results back by assignment. The dispatcher and the record factory
// are reachable only once installAutomationModule has registered them.
enum class Member { Call, Get, Set, Bind, Library, Interface, Close, Adopt, Status, None };

// The members are fixed words, the same in both languages; "ПРИНЯТЬ"
// and "СОСТОЯНИЕ" have a word in each.
const MemberWords<Member> kMembers(
    {
        {Member::Call, 0, "ВЫПОЛНИТЬ"},
        {Member::Get, 0, "ПОЛУЧИТЬ"},
        {Member::Set, 0, "УСТАНОВИТЬ"},
        {Member::Bind, 0, "ОБЪЕКТ"},
        {Member::Library, 0, "БИБЛИОТЕКА"},
        {Member::Interface, 0, "ИНТЕРФЕЙС"},
        {Member::Close, 0, "ЗАКРЫТЬ"},
        {Member::Adopt, wd::kAdopt},
        {Member::Status, wd::kStatus},
    },
    Member::None);

// The argument Variables in the program's order (the member call numbers
// them from the last one).
std::vector<int> argumentVariables() {
    std::vector<int> vars;
    // Counting down restores the order of the program text: with three arguments the result is
    // objectArguments[3], [2], [1], so vars[0] is the first one written.
    for (int k = argumentCount; k >= 1; --k) vars.push_back(objectArguments[k]);
    return vars;
}

// The text of the first argument, which must be a text Variable; otherwise
// `wrongUtf8` is reported.
bool textArgument(const std::vector<int>& vars, const char* wrongUtf8, std::string& text) {
    if (vars.empty() || !objvar::isText(vars[0])) {
        reportText(cp(wrongUtf8));
        return false;
    }
    text = objvar::text(vars[0]);
    return true;
}

// The first argument is the member's name and the rest are its parameters. The name need not be a
// text Variable, since objvar::text formats a number. The empty check must come first, because
// begin() + 1 needs at least one element.
int callMember(ObjectRecord& r, CallKind kind, const std::vector<int>& vars) {
    if (vars.empty()) return reportText(cp("Не указано имя действия!"));
    std::vector<int> parameters(vars.begin() + 1, vars.end());
    return com::call(r, kind, objvar::text(vars[0]), parameters);
}

// The last argument names the source instance. A non-null result from objvar::object also proves
// that the Variable number lies inside the table, which is why the table can be indexed directly
// for the name.
int adoptMember(ObjectRecord& r, const std::vector<int>& vars) {
    ObjectRecord* source = vars.empty() ? nullptr : objvar::object(vars.back());
    if (!source) return reportText(objectText(wd::kWrongParameterOfAdopt));
    return com::adopt(r, *source, variableTable[static_cast<std::uint32_t>(vars.back())].name.c_str());
}

int dispatchObject() {
    ObjectRecord* r = dynamic_cast<ObjectRecord*>(checkedRecord());
    if (!r) return rc::kNone;
    std::vector<int> vars = argumentVariables();
    std::string text;
    switch (kMembers.find(currentMember)) {
    case Member::Call: return callMember(*r, CallKind::Method, vars);
    case Member::Get: return callMember(*r, CallKind::PropertyGet, vars);
    case Member::Set: return callMember(*r, CallKind::PropertySet, vars);
    case Member::Bind:
        // textArgument has already made the report when it returns false, so only the empty result
        // code is left to return.
        if (!textArgument(vars, "Неправильный параметр действия Объект()", text)) return rc::kNone;
        return com::bind(*r, text);
    case Member::Library:
        if (!textArgument(vars, "Неправильный параметр действия Библиотека()", text)) return rc::kNone;
        return com::loadLibrary(*r, text);
    case Member::Interface:
        if (!textArgument(vars, "Неправильный параметр действия Библиотека()", text)) return rc::kNone;
        return com::selectInterface(*r, text);
    case Member::Adopt: return adoptMember(*r, vars);
    // com::close returns nothing, so the result code is supplied here.
    case Member::Close: com::close(*r); return kDone;
    case Member::Status: return resultNumber(r->status);
    case Member::None: break;
    }
    return kDone;
}

void makeObjectRecord(int instance, int typeIndex) {
    makeRecord<ObjectRecord>(mt::kObject, instance, typeIndex, "Невозможно создать Объект!");
}

// Valid numbers run from 1 to count inclusive; 0, negative and larger numbers give nullptr. The
// reading functions of objvar go through this check, so they accept whatever number they are
// given.
const Variable* variableAt(int v) {
    return v >= 1 && static_cast<std::uint32_t>(v) <= variableTable.count
               ? &variableTable[static_cast<std::uint32_t>(v)]
               : nullptr;
}

}  // namespace

// English texts sit 1000 above the others in the string table: text 932 is loaded as 1932.
std::string objectText(int n) { return platform::loadResourceString(languageMode == kEnglish ? n + 1000 : n); }

// The context lives exactly as long as the record: made here, released in the destructor.
ObjectRecord::ObjectRecord() : context(com::makeContext()) {}
ObjectRecord::~ObjectRecord() { com::releaseContext(context); }

namespace objvar {

bool isText(int v) {
    const Variable* var = variableAt(v);
    return var && var->kind == kText;
}

// A text Variable holds the number of its string in the pool, counted from 1, so a value below 1
// or past the pool's count reads as an empty text.
std::string text(int v) {
    const Variable* var = variableAt(v);
    if (!var) return {};
    if (var->kind != kText) return formatNumber(var->value);
    double n = var->value;
    if (n < 1 || n > stringPool.count()) return {};
    std::string_view t = stringPool.text(static_cast<std::uint32_t>(n));
    // The view is copied, so the caller's string does not depend on what later happens to the
    // pool.
    return std::string(t);
}

double number(int v) {
    const Variable* var = variableAt(v);
    if (!var) return 0;
    return var->kind == kText ? parseNumber(text(v)) : var->value;
}

// Each step guards the next: the kind must be an instance before the value is read as a module
// number, and that number must be in range before the module table is indexed. Any mismatch gives
// nullptr, which callers use as the test for "holds an automation object".
ObjectRecord* object(int v) {
    const Variable* var = variableAt(v);
    if (!var || var->kind != kInstance) return nullptr;
    double n = var->value;
    if (n < 1 || n > moduleTable.count) return nullptr;
    int instance = static_cast<int>(n);
    if (moduleTable[static_cast<std::uint32_t>(instance)].type != mt::kObject) return nullptr;
    return dynamic_cast<ObjectRecord*>(recordOfInstance(instance));
}

// setNumber and setText do not make this check themselves, so it has to be asked before either is
// called.
bool writable(int v) {
    const Variable* var = variableAt(v);
    return var && var->name[0] != 0;
}

void setNumber(int v, double x) {
    StackSlot s;
    s.setNumber(x, kNumber);
    assignToVariable(v, s);
}

// The text cannot be stored in the Variable's value directly, because that value is a pool number;
// the stack slot and the assignment take care of it.
void setText(int v, const std::string& cp1251) {
    StackSlot s;
    s.setText(cp1251, kText);
    assignToVariable(v, s);
}

}  // namespace objvar

// The operation table is left alone: the module adds members only, not operations. Starting the
// program here empties the VariantStore, so no prepared value survives from an earlier program.
void installAutomationModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kObject] = dispatchObject;
    setRecordFactory(mt::kObject, makeObjectRecord);
    com::startProgram();
}

}  // namespace tivar
