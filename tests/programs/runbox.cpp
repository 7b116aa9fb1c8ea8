// runbox: runs a Windows program and answers the message boxes it shows, for
// the end-to-end program tests. Every box (a visible top-level "#32770"
// window of the child process) is logged once as "== title", its text with
// CR removed, and a newline (UTF-8), then answered: Yes or No as --answer
// says, OK when the box has no such button. A box counts once it has stayed
// up for kSightings polls: one shown while a quit message is pending closes
// by itself at once, and must not make the log depend on timing.
//
//   runbox.exe --answer yes|no --log FILE --timeout SECONDS [--leave TITLE] -- PROGRAM ARGS...
//
// --leave: a dialog with that title is neither logged nor answered (a test
// that drives the dialog itself, such as a file dialog, answers it).
//
// Returns the child's exit code, 124 when it ran out of time (it is then
// terminated), 125 for a usage or start-up failure.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

namespace {

constexpr int kPollMs = 50;
constexpr int kSightings = 3;  // consecutive polls that see a box before it is answered
constexpr int kExitTimeout = 124;
constexpr int kExitUsage = 125;
constexpr int kMessageTextId = 0xFFFF;  // the text control of a message box

struct Options {
    bool answerYes = false;
    std::wstring logPath;
    DWORD timeoutMs = 60000;
    std::wstring childCommandLine;  // verbatim, as this program received it
    std::wstring leaveTitle;        // dialogs of this title are the test's own
};

// Splits the raw command line into tokens the way the C runtime does (enough
// for options and for finding "--"), returning where each token starts.
void tokenize(const wchar_t* line, std::wstring* tokens, size_t* starts, size_t max, size_t* count) {
    size_t n = 0, i = 0, len = wcslen(line);
    while (n < max) {
        while (i < len && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= len) break;
        starts[n] = i;
        std::wstring token;
        bool quoted = false;
        for (; i < len && (quoted || (line[i] != L' ' && line[i] != L'\t')); ++i) {
            if (line[i] == L'"')
                quoted = !quoted;
            else
                token += line[i];
        }
        tokens[n++] = token;
    }
    *count = n;
}

bool parseOptions(Options* o) {
    const wchar_t* line = GetCommandLineW();
    constexpr size_t kMax = 16;
    std::wstring tokens[kMax];
    size_t starts[kMax], count = 0;
    tokenize(line, tokens, starts, kMax, &count);
    for (size_t i = 1; i + 1 < count; i += 2) {
        const std::wstring& name = tokens[i];
        const std::wstring& value = tokens[i + 1];
        if (name == L"--") {
            o->childCommandLine = line + starts[i + 1];
            return !o->logPath.empty();
        }
        if (name == L"--answer" && (value == L"yes" || value == L"no"))
            o->answerYes = value == L"yes";
        else if (name == L"--log")
            o->logPath = value;
        else if (name == L"--leave")
            o->leaveTitle = value;
        else if (name == L"--timeout" && _wtoi(value.c_str()) > 0)
            o->timeoutMs = 1000u * _wtoi(value.c_str());
        else
            return false;
    }
    return false;
}

std::wstring windowText(HWND w) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &len)) return L"";
    std::wstring text(len + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, len + 1, (LPARAM)&text[0], SMTO_ABORTIFHUNG, 1000, &got);
    text.resize(got);
    return text;
}

bool isStatic(HWND w) {
    wchar_t cls[32] = L"";
    GetClassNameW(w, cls, 32);
    return _wcsicmp(cls, L"Static") == 0;
}

BOOL CALLBACK collectLongestStatic(HWND w, LPARAM out) {
    auto* best = reinterpret_cast<std::wstring*>(out);
    if (isStatic(w)) {
        std::wstring text = windowText(w);
        if (text.size() > best->size()) *best = text;
    }
    return TRUE;
}

// The message of a box: its text control, else its longest Static text.
std::wstring boxMessage(HWND box) {
    HWND text = GetDlgItem(box, kMessageTextId);
    if (text && isStatic(text)) return windowText(text);
    std::wstring best;
    EnumChildWindows(box, collectLongestStatic, (LPARAM)&best);
    return best;
}

std::string utf8(const std::wstring& w) {
    if (w.empty()) return "";
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

void appendLog(const std::wstring& path, const std::wstring& title, const std::wstring& text) {
    std::string record = "== " + utf8(title) + "\n";
    for (char c : utf8(text))
        if (c != '\r') record += c;  // CR LF (and LF CR) end a line as LF does
    record += "\n";
    FILE* f = _wfopen(path.c_str(), L"ab");
    if (!f) return;
    fwrite(record.data(), 1, record.size(), f);
    fclose(f);
}

// A box seen at consecutive polls: how many, and the last poll that saw it.
struct Sighting {
    int count = 0;
    unsigned lastPoll = 0;
};

struct Scan {
    DWORD pid;
    unsigned poll;
    std::map<HWND, Sighting>* seen;
    const Options* options;
};

void answer(HWND box, bool yes) {
    int ids[] = {yes ? IDYES : IDNO, IDOK, IDCANCEL};
    for (int id : ids) {
        if (HWND button = GetDlgItem(box, id)) {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
            return;
        }
    }
}

BOOL CALLBACK visitTopLevel(HWND w, LPARAM param) {
    auto* scan = reinterpret_cast<Scan*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[16] = L"";
    if (pid != scan->pid || !IsWindowVisible(w) || !GetClassNameW(w, cls, 16) || wcscmp(cls, L"#32770") != 0)
        return TRUE;
    Sighting& s = (*scan->seen)[w];
    s.count = s.lastPoll + 1 == scan->poll ? s.count + 1 : 1;
    s.lastPoll = scan->poll;
    if (s.count != kSightings) return TRUE;  // too new, or answered already
    wchar_t title[512] = L"";
    GetWindowTextW(w, title, 512);
    if (!scan->options->leaveTitle.empty() && scan->options->leaveTitle == title) return TRUE;
    appendLog(scan->options->logPath, title, boxMessage(w));
    answer(w, scan->options->answerYes);
    return TRUE;
}

// Forgets boxes that are gone, so that a later box reusing a handle counts.
void forgetClosed(std::map<HWND, Sighting>* seen) {
    for (auto it = seen->begin(); it != seen->end();) it = IsWindow(it->first) ? std::next(it) : seen->erase(it);
}

}  // namespace

int wmain() {
    Options options;
    if (!parseOptions(&options)) {
        fwprintf(stderr,
                 L"usage: runbox --answer yes|no --log FILE --timeout SECONDS [--leave TITLE] -- PROGRAM ARGS...\n");
        return kExitUsage;
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = options.childCommandLine;
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        fwprintf(stderr, L"runbox: cannot start %ls (error %lu)\n", cmd.c_str(), GetLastError());
        return kExitUsage;
    }
    CloseHandle(pi.hThread);
    std::map<HWND, Sighting> seen;
    Scan scan = {pi.dwProcessId, 0, &seen, &options};
    DWORD start = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, kPollMs) == WAIT_TIMEOUT) {
        if (GetTickCount() - start >= options.timeoutMs) {
            fwprintf(stderr, L"runbox: no end after %lu s, terminated\n", options.timeoutMs / 1000);
            TerminateProcess(pi.hProcess, kExitTimeout);
            WaitForSingleObject(pi.hProcess, 5000);
            return kExitTimeout;
        }
        forgetClosed(&seen);
        ++scan.poll;
        EnumWindows(visitTopLevel, (LPARAM)&scan);
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return (int)code;
}
