// Automation objects in the interpreter's own process: program Variables
// prepared as VARIANTs of every declared type (numbers kept, not zeroed),
// by-reference values given back to their Variables, the VariantStore never
// past its 254 entries, 100 000 calls of a real component without growing
// memory, and the report of a call that fails with the object's own
// description (no component of the platform gives one, so a small object
// of this test does).
#include <windows.h>
#include <oleauto.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include "tests/win32/support_win32.h"

#include <cstdio>
#include <string>

#include "app/install_library.h"
#include "automation/object_module.h"
#include "automation/variant_store_win32.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/loader.h"
#include "core/values.h"
#include "core/variables.h"
#include "platform/platform.h"

using namespace tivar;

namespace {

// Runs a program text (UTF-8) as the loader does.
void runText(const std::string& utf8) {
    installLibrary();
    reserveArena();
    programPath = "test.v";
    programText = utf8;
    runProgram();
}

// A named Variable of scope 0 holding a number or a text (UTF-8).
int numberVariable(const char* name, double x) {
    int v = newVariable(cp(name), 0, kNumber, 0);
    objvar::setNumber(v, x);
    return v;
}
int textVariable(const char* name, const std::string& utf8) {
    int v = newVariable(cp(name), 0, kText, 0);
    objvar::setText(v, cp(utf8));
    return v;
}

std::string utf8OfVariable(int v) { return cp1251ToUtf8(objvar::text(v)); }

class AutomationWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        errorChecking = 0;  // failures are seen by the report count
        runText("Действие Начало().\nКонецДействия.\n");
        store::reset();
    }
    void TearDown() override { errorChecking = 1; }
    // The VARIANT prepared from Variable v for a parameter declared `type`.
    const VARIANT& prepared(int v, VARTYPE type) {
        store::beginCall();
        int entry = store::prepare(v, type);
        EXPECT_NE(entry, 0) << "type " << type;
        return store::argument(entry ? entry : 1);
    }
};

TEST_F(AutomationWin32, NumbersAndTextsFillEveryDeclaredType) {
    int quarter = numberVariable("четверть", 2.25);
    int byteValue = numberVariable("байт", 200);
    int cents = numberVariable("сумма", 12.3456);
    int yes = numberVariable("включено", 1);
    int no = numberVariable("выключено", 0);
    EXPECT_EQ(prepared(quarter, VT_R8).vt, VT_R8);
    EXPECT_DOUBLE_EQ(prepared(quarter, VT_R8).dblVal, 2.25);
    EXPECT_FLOAT_EQ(prepared(quarter, VT_R4).fltVal, 2.25f);
    EXPECT_EQ(prepared(cents, VT_CY).cyVal.int64, 123456);
    EXPECT_EQ(prepared(byteValue, VT_UI1).bVal, 200);
    EXPECT_EQ(prepared(quarter, VT_I4).lVal, 2);
    EXPECT_EQ(prepared(yes, VT_BOOL).boolVal, VARIANT_TRUE);
    EXPECT_EQ(prepared(no, VT_BOOL).boolVal, VARIANT_FALSE);
    // A number given as a text, a text given as a number.
    const VARIANT& text = prepared(quarter, VT_BSTR);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(text.bstrVal), L"2.25");
    int digits = textVariable("цифры", "7.5");
    EXPECT_DOUBLE_EQ(prepared(digits, VT_R8).dblVal, 7.5);
    // A parameter of any type gets the Variable's own kind.
    EXPECT_EQ(prepared(quarter, VT_VARIANT).vt, VT_R8);
    EXPECT_EQ(prepared(byteValue, VT_VARIANT).vt, VT_I4);
    EXPECT_EQ(prepared(digits, VT_VARIANT).vt, VT_BSTR);
}

TEST_F(AutomationWin32, DatesFromDateTexts) {
    struct Case {
        const char* text;
        WORD year, month, day, hour, minute, second;
    } cases[] = {{"29.02.2024", 2024, 2, 29, 0, 0, 0}, {"31.12.1999 23:59:58", 1999, 12, 31, 23, 59, 58}};
    for (const Case& c : cases) {
        int v = textVariable("дата1", c.text);
        SYSTEMTIME st{};
        st.wYear = c.year, st.wMonth = c.month, st.wDay = c.day, st.wHour = c.hour, st.wMinute = c.minute,
        st.wSecond = c.second;
        DATE expected = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &expected));
        const VARIANT& d = prepared(v, VT_DATE);
        EXPECT_EQ(d.vt, VT_DATE) << c.text;
        EXPECT_DOUBLE_EQ(d.date, expected) << c.text;
        EXPECT_EQ(dateText(d.date), c.text);
    }
    // A text that is no date cannot be given (the call reports), never a zero date.
    for (const char* bad : {"31.02.2024", "завтра", "12.13.2024"}) {
        int v = textVariable("дата2", bad);
        store::beginCall();
        EXPECT_EQ(store::prepare(v, VT_DATE), 0) << bad;
    }
}

TEST_F(AutomationWin32, ByReferenceValuesComeBackToTheirVariables) {
    int number = numberVariable("счёт", 5);
    int text = textVariable("слово", "до");
    store::beginCall();
    int n = store::prepare(number, VT_BYREF | VT_R8);
    int t = store::prepare(text, VT_BYREF | VT_BSTR);
    ASSERT_NE(n, 0);
    ASSERT_NE(t, 0);
    VARIANT& nv = store::argument(n);
    VARIANT& tv = store::argument(t);
    ASSERT_EQ(nv.vt, VT_BYREF | VT_R8);
    EXPECT_DOUBLE_EQ(*nv.pdblVal, 5);
    // What the called member does with them.
    *nv.pdblVal = 6.5;
    SysFreeString(*tv.pbstrVal);
    *tv.pbstrVal = SysAllocString(w("после").c_str());
    store::finish(n, true);
    store::finish(t, true);
    EXPECT_DOUBLE_EQ(objvar::number(number), 6.5);
    EXPECT_EQ(utf8OfVariable(text), "после");

    // A failed call gives nothing back.
    store::beginCall();
    n = store::prepare(number, VT_BYREF | VT_I4);
    *store::argument(n).plVal = 99;
    store::finish(n, false);
    EXPECT_DOUBLE_EQ(objvar::number(number), 6.5);
}

TEST_F(AutomationWin32, TheStoreNeverRunsPastItsEntries) {
    // A thousand different Variables, each given in a call of its own.
    for (int i = 0; i < 1000; ++i) {
        int v = textVariable(("т" + std::to_string(i)).c_str(), "значение " + std::to_string(i));
        store::beginCall();
        int entry = store::prepare(v, VT_BSTR);
        ASSERT_GE(entry, 1);
        ASSERT_LE(entry, kVariantStoreSize);
        ASSERT_EQ(std::wstring(store::argument(entry).bstrVal), w(("значение " + std::to_string(i)).c_str()));
        store::finish(entry, true);
    }
    EXPECT_LE(store::entriesInUse(), kVariantStoreSize);
    // A Variable passed again with its value unchanged finds its entry.
    int again = textVariable("снова", "x");
    store::beginCall();
    int first = store::prepare(again, VT_BSTR);
    store::beginCall();
    EXPECT_EQ(store::prepare(again, VT_BSTR), first);
    objvar::setText(again, cp("y"));
    store::beginCall();
    int changed = store::prepare(again, VT_BSTR);
    EXPECT_EQ(std::wstring(store::argument(changed).bstrVal), L"y");
}

// An object without type information whose one member, «Печать», fails
// with a description filled in late, as servers that defer it do.
class FailingPrinter : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IDispatch) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        if (std::wstring(names[0]) != w("Печать")) return DISP_E_UNKNOWNNAME;
        *id = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* e, UINT*) override {
        *e = EXCEPINFO{};
        e->scode = static_cast<SCODE>(0x800A03E8);
        e->pfnDeferredFillIn = fillIn;
        return DISP_E_EXCEPTION;
    }
    ULONG references = 1;

private:
    static HRESULT STDMETHODCALLTYPE fillIn(EXCEPINFO* x) {
        x->bstrDescription = SysAllocString(w("Нет бумаги").c_str());
        return S_OK;
    }
};

TEST_F(AutomationWin32, AFailedCallReportsTheObjectsDescription) {
    runText("Действие Начало().\n  П Это Модуль(\"Объект\").\nКонецДействия.\n");
    ObjectRecord* printer = objvar::object(findVariable(cp("П"), 0));
    ASSERT_NE(printer, nullptr);
    FailingPrinter object;
    driveObject(*printer, &object);
    EXPECT_EQ(object.references, 2u);
    errorChecking = 1;
    {
        BoxAnswerer answerer;
        EXPECT_EQ(com::call(*printer, CallKind::Method, cp("Печать"), {}), -1);
        EXPECT_EQ(printer->status, DISP_E_EXCEPTION);
        std::vector<std::wstring> seen = answerer.seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], w("Ошибка при вызове действия объекта Печать: Нет бумаги (0x80020009, 0x800A03E8)\n"
                             "Продолжить выполнение программы?"));
    }
    platform::clearQuit();  // the box was answered No
    com::close(*printer);
    EXPECT_EQ(object.references, 1u);
}

SIZE_T privateBytes() {
    PROCESS_MEMORY_COUNTERS_EX c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof c);
    return c.WorkingSetSize;
}

// The calls of a program that reads a dictionary entry, asks it a question
// and gets a text back from a file system object `n` times.
std::string callingProgram(int n) {
    return "Действие Начало().\n"
           "  Д Это Модуль(\"Объект\"). класс = \"Scripting.Dictionary\". Д:ОБЪЕКТ(класс).\n"
           "  Ф Это Модуль(\"Объект\"). класс = \"Scripting.FileSystemObject\". Ф:ОБЪЕКТ(класс).\n"
           "  к = \"ключ\". з = \"значение\". Д:ВЫПОЛНИТЬ(\"Add\"; к; з). путь = \"C:\\папка\\файл.txt\".\n"
           "  шаг = 0. итог = 0.\n"
           "  Пока шаг < " +
           std::to_string(n) +
           ".\n"
           "    знач = Д:ПОЛУЧИТЬ(\"Item\"; к). есть = Д:ВЫПОЛНИТЬ(\"Exists\"; шаг). имя = Ф:ВЫПОЛНИТЬ(\"GetFileName\"; путь).\n"
           "    итог = итог + Длина(знач) + есть + Длина(имя). шаг = шаг + 1.\n"
           "  КонецПока.\n"
           "КонецДействия.\n";
}

TEST_F(AutomationWin32, HundredThousandCallsDoNotGrowMemory) {
    unsigned reports = reportCount;
    runText(callingProgram(2000));  // every allocation path warmed up
    SIZE_T before = privateBytes();
    runText(callingProgram(100000));
    SIZE_T after = privateBytes();
    EXPECT_EQ(reportCount, reports);
    // Each round adds the lengths of «значение» and «файл.txt»; no key is a number.
    EXPECT_DOUBLE_EQ(objvar::number(findVariable(cp("итог"), 0)), 100000.0 * 16);
    // 300 000 calls: one leaked string or VARIANT each would be megabytes.
    long long grown = static_cast<long long>(after) - static_cast<long long>(before);
    std::printf("working set before %lu KiB, after 300000 calls %lu KiB (%+lld KiB)\n",
                static_cast<unsigned long>(before / 1024), static_cast<unsigned long>(after / 1024), grown / 1024);
    EXPECT_LT(grown, 1024 * 1024);
    EXPECT_LE(store::entriesInUse(), kVariantStoreSize);
}

}  // namespace
