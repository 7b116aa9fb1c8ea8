// printdrive: what the printing and preview tests need from inside Wine.
//
//   printdrive.exe printer
//       Makes sure the test printer exists: a PostScript printer on the port
//       LPT1: (whose output file the prefix's registry names), 600 dots per
//       inch by default, and the default printer.
//   printdrive.exe run --log FILE --timeout SECONDS [--pages FROM-TO] [--copies N] [--cancel] -- PROGRAM ARGS...
//       Runs a program and answers its dialogs, as a user would: the print
//       dialog gets the page range and the copies asked for and is confirmed
//       (or cancelled); every other box is logged ("== title", its text) and
//       answered No or OK. Each print dialog is logged as "== print dialog,
//       copies N" with the copies it showed when it opened. Exit code: the
//       program's own, 124 when it ran out of time, 125 on a usage error.
//   printdrive.exe window TITLE
//       Prints "X Y WIDTH HEIGHT", the client area on the screen of the
//       visible top-level window with that title; exit code 1 when none.
//   printdrive.exe close TITLE
//       Asks that window to close, as its close box does; exit code 1 when none.
//   printdrive.exe text TITLE X Y
//       Prints (UTF-8) the text of the control at client point (X, Y) of
//       that window, and its check state after a TAB for a check box.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <winspool.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kExitTimeout = 124;
constexpr int kExitUsage = 125;
constexpr int kPollMs = 50;
constexpr int kSettleMs = 300;  // a dialog finishes its set-up before it is answered
constexpr int kMessageTextId = 0xFFFF;
constexpr int kPrinterDpi = 600;
const wchar_t kPrinterName[] = L"TIVAR PS";
const wchar_t kPortName[] = L"LPT1:";

std::string utf8(const std::wstring& w) {
    if (w.empty()) return "";
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

std::wstring textOf(HWND w) {
    wchar_t buffer[1024] = L"";
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 1024, (LPARAM)buffer, SMTO_ABORTIFHUNG, 1000, &got);
    return buffer;
}

// --- the printer -------------------------------------------------------------

bool printerExists() {
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kPrinterName), &h, nullptr)) return false;
    ClosePrinter(h);
    return true;
}

// Wine's generic PostScript description, written where the driver is installed from.
bool writeGenericPpd(const wchar_t* path) {
    HMODULE spool = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC res = spool ? FindResourceW(spool, MAKEINTRESOURCEW(1), L"PPDFILE") : nullptr;
    HGLOBAL data = res ? LoadResource(spool, res) : nullptr;
    if (!data) return false;
    const char* bytes = static_cast<const char*>(LockResource(data));
    DWORD size = SizeofResource(spool, res);
    DWORD length = 0;
    while (length < size && bytes[length]) ++length;
    HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, bytes, length, &written, nullptr) && written == length;
    CloseHandle(f);
    return ok;
}

bool addPrinter() {
    wchar_t ppd[] = L"C:\\windows\\tivar-ps.ppd";
    if (!writeGenericPpd(ppd)) return false;
    DRIVER_INFO_3W di = {};
    di.cVersion = 3;
    di.pName = const_cast<wchar_t*>(kPrinterName);
    di.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    di.pDataFile = ppd;
    di.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    di.pDefaultDataType = const_cast<wchar_t*>(L"RAW");
    AddPrinterDriverExW(nullptr, 3, (BYTE*)&di, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);
    PRINTER_INFO_2W pi = {};
    pi.pPrinterName = const_cast<wchar_t*>(kPrinterName);
    pi.pPortName = const_cast<wchar_t*>(kPortName);
    pi.pDriverName = const_cast<wchar_t*>(kPrinterName);
    pi.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
    pi.pDatatype = const_cast<wchar_t*>(L"RAW");
    HANDLE h = AddPrinterW(nullptr, 2, (BYTE*)&pi);
    if (!h) return false;
    ClosePrinter(h);
    return true;
}

// The printer's default settings at 600 dots per inch (its description's
// default resolution is not used).
bool setResolution() {
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kPrinterName), &h, &access)) return false;
    DWORD needed = 0;
    GetPrinterW(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    bool ok = needed && GetPrinterW(h, 2, buffer.data(), needed, &needed);
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    if (ok && info->pDevMode) {
        DEVMODEW* dm = info->pDevMode;
        dm->dmPrintQuality = kPrinterDpi;
        dm->dmYResolution = kPrinterDpi;
        dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        ok = SetPrinterW(h, 2, buffer.data(), 0);
        PRINTER_INFO_9W user = {dm};
        SetPrinterW(h, 9, (BYTE*)&user, 0);
    }
    ClosePrinter(h);
    return ok;
}

int installPrinter() {
    if (!printerExists() && !addPrinter()) {
        fwprintf(stderr, L"printdrive: cannot add the printer (error %lu)\n", GetLastError());
        return 1;
    }
    if (!setResolution() || !SetDefaultPrinterW(kPrinterName)) {
        fwprintf(stderr, L"printdrive: cannot set up the printer (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}

// --- running a program and answering its dialogs -----------------------------

struct RunOptions {
    std::wstring logPath;
    DWORD timeoutMs = 60000;
    int fromPage = 0, toPage = 0;  // 0: all pages
    int copies = 0;                // 0: as the dialog shows
    bool cancel = false;
    std::wstring command;
};

void appendLog(const std::wstring& path, const std::string& record) {
    FILE* f = _wfopen(path.c_str(), L"ab");
    if (!f) return;
    fwrite(record.data(), 1, record.size(), f);
    fclose(f);
}

void click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// The print dialog: the one with the printer list and the page range.
bool isPrintDialog(HWND dialog) {
    return GetDlgItem(dialog, cmb4) && GetDlgItem(dialog, edt1) && GetDlgItem(dialog, rad3);
}

void answerPrintDialog(HWND dialog, const RunOptions& o) {
    std::wstring copies = textOf(GetDlgItem(dialog, edt3));
    appendLog(o.logPath, "== print dialog, copies " + utf8(copies) + "\n");
    if (o.cancel) return click(dialog, IDCANCEL);
    if (o.fromPage) {
        SendDlgItemMessageW(dialog, rad1, BM_SETCHECK, BST_UNCHECKED, 0);
        SendDlgItemMessageW(dialog, rad3, BM_SETCHECK, BST_CHECKED, 0);
        SetDlgItemInt(dialog, edt1, o.fromPage, FALSE);
        SetDlgItemInt(dialog, edt2, o.toPage, FALSE);
    }
    if (o.copies) SetDlgItemInt(dialog, edt3, o.copies, FALSE);
    click(dialog, IDOK);
}

void answerBox(HWND box, const RunOptions& o) {
    wchar_t title[512] = L"";
    GetWindowTextW(box, title, 512);
    HWND text = GetDlgItem(box, kMessageTextId);
    appendLog(o.logPath, "== " + utf8(title) + "\n" + utf8(text ? textOf(text) : L"") + "\n");
    for (int id : {IDNO, IDOK, IDCANCEL})
        if (GetDlgItem(box, id)) return click(box, id);
}

struct Scan {
    DWORD pid;
    std::set<HWND>* answered;
    const RunOptions* options;
};

BOOL CALLBACK visitTopLevel(HWND w, LPARAM param) {
    auto* scan = reinterpret_cast<Scan*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[16] = L"";
    if (pid != scan->pid || !IsWindowVisible(w) || !GetClassNameW(w, cls, 16) || wcscmp(cls, L"#32770") != 0 ||
        scan->answered->count(w))
        return TRUE;
    scan->answered->insert(w);
    Sleep(kSettleMs);
    if (isPrintDialog(w))
        answerPrintDialog(w, *scan->options);
    else
        answerBox(w, *scan->options);
    return FALSE;  // one at a time
}

bool parseRun(int argc, wchar_t** argv, RunOptions& o) {
    int i = 2;
    for (; i + 1 < argc && wcscmp(argv[i], L"--") != 0; ++i) {
        std::wstring name = argv[i];
        if (name == L"--cancel") {
            o.cancel = true;
            continue;
        }
        const wchar_t* value = argv[++i];
        if (name == L"--log")
            o.logPath = value;
        else if (name == L"--timeout")
            o.timeoutMs = 1000u * _wtoi(value);
        else if (name == L"--copies")
            o.copies = _wtoi(value);
        else if (name == L"--pages" && swscanf(value, L"%d-%d", &o.fromPage, &o.toPage) == 2)
            continue;
        else
            return false;
    }
    if (i >= argc || wcscmp(argv[i], L"--") != 0 || o.logPath.empty()) return false;
    // The program's command line as this one received it, after " -- ".
    const wchar_t* line = GetCommandLineW();
    const wchar_t* dashes = wcsstr(line, L" -- ");
    if (!dashes) return false;
    o.command = dashes + 4;
    return true;
}

int runProgram(int argc, wchar_t** argv) {
    RunOptions o;
    if (!parseRun(argc, argv, o)) return kExitUsage;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = o.command;
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        fwprintf(stderr, L"printdrive: cannot start %ls (error %lu)\n", cmd.c_str(), GetLastError());
        return kExitUsage;
    }
    CloseHandle(pi.hThread);
    std::set<HWND> answered;
    Scan scan = {pi.dwProcessId, &answered, &o};
    DWORD start = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, kPollMs) == WAIT_TIMEOUT) {
        if (GetTickCount() - start >= o.timeoutMs) {
            fwprintf(stderr, L"printdrive: no end after %lu s, terminated\n", o.timeoutMs / 1000);
            TerminateProcess(pi.hProcess, kExitTimeout);
            WaitForSingleObject(pi.hProcess, 5000);
            return kExitTimeout;
        }
        for (auto it = answered.begin(); it != answered.end();) it = IsWindow(*it) ? std::next(it) : answered.erase(it);
        EnumWindows(visitTopLevel, (LPARAM)&scan);
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

// --- looking at windows --------------------------------------------------------

HWND topLevel(const wchar_t* title) {
    HWND w = FindWindowW(nullptr, title);
    return w && IsWindowVisible(w) ? w : nullptr;
}

int printWindow(const wchar_t* title) {
    HWND w = topLevel(title);
    if (!w) return 1;
    RECT rc;
    GetClientRect(w, &rc);
    POINT origin = {0, 0};
    ClientToScreen(w, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, rc.right, rc.bottom);
    return 0;
}

int closeWindow(const wchar_t* title) {
    HWND w = topLevel(title);
    if (!w) return 1;
    PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
}

int printControlText(const wchar_t* title, int x, int y) {
    HWND w = topLevel(title);
    if (!w) return 1;
    HWND control = ChildWindowFromPointEx(w, POINT{x, y}, CWP_SKIPINVISIBLE);
    if (!control || control == w) return 1;
    std::string line = utf8(textOf(control));
    LONG style = GetWindowLongW(control, GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        line += SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "\tchecked" : "\tunchecked";
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"printer" && argc == 2) return installPrinter();
    if (command == L"run") {
        int rc = runProgram(argc, argv);
        if (rc == kExitUsage)
            fwprintf(
                stderr,
                L"usage: printdrive run --log FILE --timeout S [--pages A-B] [--copies N] [--cancel] -- PROGRAM...\n");
        return rc;
    }
    if (command == L"window" && argc == 3) return printWindow(argv[2]);
    if (command == L"close" && argc == 3) return closeWindow(argv[2]);
    if (command == L"text" && argc == 5) return printControlText(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    fwprintf(stderr, L"usage: printdrive printer | run ... | window TITLE | close TITLE | text TITLE X Y\n");
    return kExitUsage;
}
