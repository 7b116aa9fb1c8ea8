// The system module against the real system under Wine: programs (Russian
// and English) use the registry, checked afterwards with the registry calls
// and with Wine's own "reg query"; the system and special folders; GUIDs;
// shortcut files read back through the shell; web requests to a small HTTP
// server of the test's own. Every box the programs show is answered Yes by
// the test, which keeps their texts.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/support_win32.h"

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/numbers.h"
#include "core/values.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"

using namespace tivar;

namespace {

// Text travels in three encodings here: UTF-8 in the literals and expected values, code page 1251
// on the program's side, UTF-16 for the Win32 calls. These two helpers convert between the last
// two and back to UTF-8, so only letters that page 1251 holds can be compared.
std::wstring wideOf(const std::string& cp1251) { return wideText(cp1251); }
std::string utf8Of(const std::wstring& text) { return cp1251ToUtf8(narrowText(text)); }

// Answers every box of this process Yes (OK when it has no Yes) and keeps
// the first line of each text (the report without the question).
class YesAnswerer {
public:
    YesAnswerer() : thread_([this] { run(); }) {}
    // The flag ends both loops of run(), so the join waits for a short sleep at most, even when a
    // box is still on the screen.
    ~YesAnswerer() {
        stop_ = true;
        thread_.join();
    }
    // Hands out a copy under the lock, because the thread may be adding a text at the same moment.
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    void run() {
        while (!stop_) {
            if (HWND box = ownVisibleDialog()) {
                wchar_t text[1024] = L"";
                GetDlgItemTextW(box, 0xFFFF, text, 1024);
                std::wstring first = text;
                // Without a line break find gives npos, and substr then keeps the whole text.
                first = first.substr(0, first.find(L'\n'));
                {
                    // The lock covers only the append, so seen() never has to wait for the
                    // handling of a box.
                    std::lock_guard<std::mutex> lock(mutex_);
                    seen_.push_back(utf8Of(first));
                }
                int button = GetDlgItem(box, IDYES) ? IDYES : IDOK;
                // The click is posted, not sent, so this thread does not wait inside the box's own
                // handler. The loop after it waits until the box is gone; otherwise the next turn
                // would find the same box and record its text twice.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
                while (!stop_ && IsWindow(box) && IsWindowVisible(box)) Sleep(10);
            }
            Sleep(20);
        }
    }
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> seen_;
    // Declared last on purpose: members are built in this order, and the thread starts using the
    // flag, the mutex and the list as soon as it exists.
    std::thread thread_;
};

// A command's exit code and its output (written in the OEM code page, as
// Wine's console programs write into a pipe).
struct CommandRun {
    // Stays 1000 when the pipe or the process could not be made, and also when the command had to
    // be ended after the time limit, so it cannot be taken for a success.
    DWORD code = 1000;
    std::wstring output;
};

// The command line is taken by value because CreateProcessW wants a buffer it may write to.
CommandRun runCommand(std::wstring commandLine) {
    CommandRun run;
    // TRUE makes both pipe ends inheritable. The command needs the writing end; the reading end is
    // taken out of the inheritance again below.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    BOOL started =
        CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    // Our copy of the writing end must go before the reading starts: ReadFile reports the end of
    // the pipe only when no writer is left, so the loop would otherwise never finish.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return run;
    }
    // The output is drained before the wait for the exit. A command that filled the pipe with
    // nobody reading would block, and the wait would run into its limit.
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(readEnd);
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &run.code);
    else
        TerminateProcess(pi.hProcess, 1001);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The first call only counts the characters, the second one writes them. With no output the
    // count is 0 and the text stays empty.
    int n = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    run.output.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), &run.output[0], n);
    return run;
}

// A one-thread HTTP server on a free port of 127.0.0.1: it answers every
// request 200 with a short body, or 404 when the path begins with /missing,
// and keeps each request's first line and agent.
class TinyServer {
public:
    TinyServer() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one; getsockname reads the choice back after the
        // bind, in network byte order.
        a.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 8);
        int size = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        // Started last, when the listener and the port are set, since serve() uses the listener at
        // once.
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is joined before the listener is closed, because serve() may be waiting on that
    // socket until its select times out.
    ~TinyServer() {
        stop_ = true;
        thread_.join();
        closesocket(listener_);
        WSACleanup();
    }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> agents() {
        std::lock_guard<std::mutex> lock(mutex_);
        return agents_;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // The same address as a program writes it: "//" would start a comment,
    // even inside a text literal.
    std::string programUrl(const std::string& path) const {
        // The literal is cut between the two slashes and the program's own & joins the halves
        // again, so the quotes and the & are part of the returned text. It goes into a program as
        // an expression, not inside another literal.
        return "\"http:/\" & \"/127.0.0.1:" + std::to_string(port) + path + "\"";
    }
    int port = 0;

private:
    // Connections are taken one after another on a single thread, so the lists keep the order in
    // which the requests were answered.
    void serve() {
        while (!stop_) {
            // The set is filled anew on each turn because select overwrites it with the sockets
            // that are ready.
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(listener_, &ready);
            // 100000 microseconds, a tenth of a second: the longest time an idle server needs to
            // notice the stop flag.
            timeval wait{0, 100000};
            if (select(0, &ready, nullptr, nullptr, &wait) != 1) continue;
            SOCKET c = accept(listener_, nullptr, nullptr);
            if (c == INVALID_SOCKET) continue;
            answer(c);
            closesocket(c);
        }
    }
    void answer(SOCKET c) {
        // Winsock takes this timeout as a DWORD in milliseconds. A client that connects and stays
        // silent thus holds up the server, and its destructor, for about five seconds per read and
        // not for ever.
        DWORD timeout = 5000;
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string head;
        char chunk[1024];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. A body is not waited for.
        while (head.find("\r\n\r\n") == std::string::npos) {
            int n = recv(c, chunk, sizeof chunk, 0);
            // Closed, failed or timed out before the headers were complete: nothing is recorded,
            // no reply is sent, and serve() closes the socket.
            if (n <= 0) return;
            head.append(chunk, static_cast<std::size_t>(n));
        }
        std::string first = head.substr(0, head.find("\r\n"));
        std::string agent;
        std::size_t at = head.find("User-Agent: ");
        // 12 is the length of "User-Agent: ". With the header at 30 and its line ending at 50, the
        // agent is the 50 - 30 - 12 = 8 characters from 42 on. A request without the header leaves
        // the agent empty.
        if (at != std::string::npos) agent = head.substr(at + 12, head.find("\r\n", at) - at - 12);
        {
            // Both lists grow together, an empty agent included, so equal positions belong to one
            // request. They are filled before the reply goes out: once a program has its answer,
            // requests() already shows the request.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(first);
            agents_.push_back(agent);
        }
        // The leading space ties the match to the start of the path, as in "GET /missing
        // HTTP/1.1"; a path such as /a/missing is answered 200.
        bool missing = first.find(" /missing") != std::string::npos;
        std::string reply = missing ? "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\nConnection: close\r\n\r\nno"
                                    : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(c, reply.data(), static_cast<int>(reply.size()), 0);
        // Ends the sending side after the reply, so the client sees the end of the data before
        // serve() closes the socket.
        shutdown(c, SD_SEND);
    }
    SOCKET listener_ = INVALID_SOCKET;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_, agents_;
    // Left empty until the end of the constructor's body, which assigns it once the socket is
    // ready.
    std::thread thread_;
};

class SystemModule : public ::testing::Test {
protected:
    // The test's own key under HKEY_CURRENT_USER, in the program's spelling.
    std::string base = "Software\\tivar_system_test_" + std::to_string(GetCurrentProcessId());

    void SetUp() override {
        installLibrary();
        reserveArena();
        platform::clearQuit();
        // The interpreter's settings are global, so each test sets them again. With checking on, a
        // failing call shows its box, and the tests compare those texts.
        errorChecking = 1;
    }
    void TearDown() override {
        // Removes the key with everything below it. Tests that made no key get an error code here,
        // which is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, wideOf(base).c_str());
        pump(20);
        platform::clearQuit();
    }
    // Runs the body (UTF-8) as the start action of a Russian program, or the
    // whole text of an English one; the boxes it showed.
    std::vector<std::string> run(const std::string& body, bool english = false) {
        // Must exist before runProgram: a box holds the program up until somebody answers it, and
        // this thread is the one that does.
        YesAnswerer answer;
        programPath = "test.v";
        programText = english ? "// Action Begin\nAction Begin().\n" + body + "\nEndAction.\n"
                              : "Действие Начало().\n" + body + "\nКонецДействия.\n";
        // Variables can still be looked up after this returns; that is how number() and text() see
        // what the program calculated.
        runProgram();
        return answer.seen();
    }
    // Names are looked up in code page 1251, hence the conversion. The index 0 means that there is
    // no such variable.
    static int variable(const std::string& utf8) { return findVariable(cp(utf8), 0); }
    static double number(const std::string& utf8) {
        int v = variable(utf8);
        // -12345 marks a missing variable, a value that no test here expects. For a text variable
        // this would be its place in the string pool, so number() suits numeric results only.
        return v ? variableTable[v].value : -12345;
    }
    static bool isText(const std::string& utf8) {
        int v = variable(utf8);
        // False for a missing variable as well as for a number, so a test that expects false
        // cannot tell the two apart.
        return v && variableTable[v].kind == kText;
    }
    static std::string text(const std::string& utf8) {
        int v = variable(utf8);
        if (!v) return "<no variable>";
        const Variable& var = variableTable[v];
        // A number comes back formatted, so one comparison can serve for "0" and for an empty
        // text. For a text, the value is an index into the string pool.
        if (var.kind != kText) return formatNumber(var.value);
        return cp1251ToUtf8(std::string(stringPool.text(static_cast<std::uint32_t>(var.value))));
    }
    // The key (a path below HKEY_CURRENT_USER, UTF-8) opened for reading, or null.
    static HKEY openKey(const std::string& utf8) {
        // Remains null when the key cannot be opened; otherwise the caller has to close it.
        HKEY k = nullptr;
        return RegOpenKeyExW(HKEY_CURRENT_USER, w(utf8.c_str()).c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS ? k
                                                                                                           : nullptr;
    }
    static bool hasValue(const std::string& key, const std::string& name) {
        HKEY k = openKey(key);
        if (!k) return false;
        // With all the output pointers null the call only tells whether the value exists; neither
        // its type nor its data is read.
        bool found = RegQueryValueExW(k, w(name.c_str()).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(k);
        return found;
    }
    // The program's key variable «к» set to base\suffix.
    std::string keyLine(const std::string& suffix) const {
        // Also binds «С» to the system module, so the statements that follow can call its members
        // through that name.
        return "С Это Модуль(\"Система\"). к = \"" + base + suffix + "\".\n";
    }
};

TEST_F(SystemModule, RegistryRoundTripInRussianCheckedWithRegQuery) {
    std::string key = base + "\\Настройки";
    // The loop doubles the three letters 15 times: 3 * 32768 = 98304 characters, which the
    // registry stores as 196610 bytes with the terminating zero.
    auto boxes = run(keyLine("\\Настройки") +
                     "р1 = С:СоздатьРаздел(2; к). р2 = С:СоздатьРаздел(2; к & \"\\Окна\").\n"
                     "д = \"абв\". i = 0. Пока i < 15. д = д & д. i = i + 1. КонецПока.\n"
                     "у1 = С:УстановитьЗначение(2; к; \"Имя\"; \"Пётр Ёлкин\").\n"
                     "у2 = С:УстановитьЗначение(2; к; \"Длинное\"; д).\n"
                     "з1 = С:ПолучитьЗначение(2; к; \"Имя\"). з2 = С:ПолучитьЗначение(2; к; \"Длинное\").\n"
                     "нз = С:КоличествоЗначений(2; к). нр = С:КоличествоРазделов(2; к).\n");
    // The text after << is evaluated only when the check fails, that is when there is a first box
    // to show.
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    for (const char* ok : {"р1", "р2", "у1", "у2"}) EXPECT_EQ(number(ok), 1) << ok;
    EXPECT_EQ(text("з1"), "Пётр Ёлкин");
    EXPECT_EQ(cp(text("з2")).size(), 3u << 15);  // read in full, far beyond 64 KiB
    EXPECT_EQ(number("нз"), 2);
    EXPECT_EQ(number("нр"), 1);

    // Stored as REG_SZ with its terminating zero.
    HKEY k = openKey(key);
    ASSERT_NE(k, nullptr);
    wchar_t data[64];
    // The size goes in as the room in the buffer and comes out as the bytes stored, both counted
    // in bytes and not in characters.
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(k, w("Имя").c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Ten characters and the zero make 11 * 2 = 22 bytes, so the zero checked next is data[10].
    ASSERT_EQ(size, (w("Пётр Ёлкин").size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(data[size / sizeof(wchar_t) - 1], L'\0');

    // A separate program reads the value too, so the check does not rest on this process's own
    // view of the registry. The quotes keep the key one argument.
    CommandRun query = runCommand(L"reg.exe query \"HKEY_CURRENT_USER\\" + w(key.c_str()) + L"\" /v " + w("Имя"));
    EXPECT_EQ(query.code, 0u) << utf8Of(query.output);
    EXPECT_NE(query.output.find(L"REG_SZ"), std::wstring::npos) << utf8Of(query.output);
    EXPECT_NE(query.output.find(w("Пётр Ёлкин")), std::wstring::npos) << utf8Of(query.output);

    // The order matters: the subkey goes first, because the module refuses to delete a key that
    // still has one. After the first deletion the long value is the one left.
    boxes =
        run(keyLine("\\Настройки") +
            "у = С:УдалитьЗначение(2; к; \"Имя\"). нз = С:КоличествоЗначений(2; к).\n"
            "у1 = С:УдалитьРаздел(2; к & \"\\Окна\"). нр = С:КоличествоРазделов(2; к). у2 = С:УдалитьРаздел(2; к).\n");
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(number("у"), 1);
    EXPECT_EQ(number("нз"), 1);
    EXPECT_EQ(number("у1"), 1);
    EXPECT_EQ(number("нр"), 0);
    EXPECT_EQ(number("у2"), 1);
    EXPECT_EQ(openKey(key), nullptr);
    // Without /v the query is for the key itself, and a missing key makes the command fail.
    query = runCommand(L"reg.exe query \"HKEY_CURRENT_USER\\" + w(key.c_str()) + L"\"");
    EXPECT_NE(query.code, 0u) << utf8Of(query.output);
}

// Each failure reports (the program goes on after Yes) and gives 0, or the
// empty text; the test's key «к» exists with one subkey «Под» and no values.
// A call that fails because of a first report shows that one only.
TEST_F(SystemModule, RegistryFailuresReportAndGiveZero) {
    struct Case {
        const char* statement;
        const char* result;  // of «р»
        std::vector<std::string> boxes;
    };
    // The report names the path below the root key, which shows that the call failed on this key
    // and not on another.
    std::string missing = "Не удалось открыть раздел реестра " + base + "\\Нет";
    // The pair of calls in the fourth case first opens «к» with success and then names a missing
    // key: the second write must fail and not land in the key opened before. The last case passes
    // one argument where two are needed.
    const Case cases[] = {
        {"р = С:СоздатьРаздел(9; \"Software\\A\").", "0", {"Не задан раздел реестра!"}},
        {"р = С:ПолучитьЗначение(2; к; \"Нет\").", "", {"Не удалось получить значение реестра!"}},
        {"р = С:ПолучитьЗначение(2; к & \"\\Нет\"; \"Имя\").", "", {missing}},
        {"а = С:УстановитьЗначение(2; к; \"Было\"; \"1\"). р = С:УстановитьЗначение(2; к & \"\\Нет\"; \"Имя\"; \"x\").",
         "0",
         {missing}},
        {"р = С:УдалитьЗначение(2; к; \"Нет\").", "0", {"Не удалось создать параметр реестра!"}},
        {"р = С:УдалитьЗначение(2; к & \"\\Нет\"; \"Имя\").", "0", {missing}},
        {"р = С:УдалитьРаздел(2; к).", "0", {"Не удалось удалить раздел реестра"}},
        {"р = С:КоличествоРазделов(2; к & \"\\Нет\").", "0", {missing}},
        {"р = С:КоличествоЗначений(0; к).", "0", {"Не задан раздел реестра!"}},
        {"р = С:УдалитьРаздел(к).", "0", {"Неправильное количество параметров!"}},
    };
    for (const Case& c : cases) {
        HKEY made = nullptr;
        // Creates the missing levels of the path and simply opens those that exist, so each case
        // starts with the key and its subkey whatever the one before it did.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wideOf(cp(base + "\\Под")).c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
        auto boxes = run(keyLine("") + c.statement);
        EXPECT_EQ(boxes, c.boxes) << c.statement;
        // text() formats a numeric 0 as "0", so the zero results and the empty texts fit into the
        // same column.
        EXPECT_EQ(text("р"), c.result) << c.statement;
        // Nothing was written to or taken from the key of an earlier call.
        EXPECT_FALSE(hasValue(base, "Имя")) << c.statement;
        // The subkey must outlive each failed call, above all the refused deletion of its parent.
        HKEY k = openKey(base + "\\Под");
        EXPECT_NE(k, nullptr) << c.statement;
        if (k) RegCloseKey(k);
    }
}

TEST_F(SystemModule, EnglishProgramsHaveTheRegistryReadersButNotTheWriters) {
    std::string key = base + "\\English";
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, w(key.c_str()).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    std::wstring data = w("Ёлка");
    RegSetValueExW(k, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    // Larger than 2147483647 on purpose: read as a signed 32-bit number it would come out as
    // -294967296.
    DWORD dword = 4000000000u;
    RegSetValueExW(k, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof dword);
    RegCloseKey(k);
    // Despite its name, CreateValue makes a key here: the count of subkeys becomes 1 while that of
    // values stays at 2. The two calls with Russian names find no such member and do nothing,
    // without a box.
    auto boxes = run(
        "S Is Module(\"SYSTEM\"). k = \"" + key +
            "\".\n"
            "a = S:CreateValue(2; k & \"\\Sub\"). v = S:GetValue(2; k; \"Name\"). c = S:GetValue(2; k; \"Count\").\n"
            "x = S:УстановитьЗначение(2; k; \"New\"; \"1\"). y = S:УдалитьРаздел(2; k & \"\\Sub\").\n"
            "n = S:NumberValues(2; k). m = S:NumberSubKeys(2; k).\n",
        true);
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(number("a"), 1);
    EXPECT_EQ(text("v"), "Ёлка");
    EXPECT_EQ(text("c"), "4000000000");
    EXPECT_EQ(number("n"), 2);  // no value "New": the Russian-only writer is no member here
    EXPECT_EQ(number("m"), 1);  // and the subkey was not deleted
    EXPECT_FALSE(hasValue(key, "New"));
}

TEST_F(SystemModule, SystemFoldersZeroToSixAndNothingForSeven) {
    // The index is the argument given to the module: 0 the system folder, 1 to 4 the shell
    // folders, 5 the temporary folder, 6 the Windows folder. Everything is filled in before the
    // program runs.
    wchar_t expected[7][MAX_PATH + 1] = {};
    GetSystemDirectoryW(expected[0], MAX_PATH + 1);
    const int csidl[] = {CSIDL_DESKTOP, CSIDL_PROGRAMS, CSIDL_STARTMENU, CSIDL_STARTUP};
    for (int i = 0; i < 4; ++i) SHGetFolderPathW(nullptr, csidl[i], nullptr, SHGFP_TYPE_CURRENT, expected[i + 1]);
    GetWindowsDirectoryW(expected[6], MAX_PATH + 1);
    // A Cyrillic temporary folder comes back whatever the code page.
    wchar_t savedTmp[MAX_PATH + 1] = L"";
    bool hadTmp = GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH + 1) > 0;
    std::wstring tmp = w("C:\\Временные файлы");
    // Only the variable changes; the folder is not created. The expected text is the value just as
    // set, with no backslash at its end.
    SetEnvironmentVariableW(L"TMP", tmp.c_str());
    wcscpy(expected[5], tmp.c_str());

    auto boxes =
        run("С Это Модуль(\"Система\"). п0 = С:СистемнаяПапка(0). п1 = С:СистемнаяПапка(1).\n"
            "п2 = С:СистемнаяПапка(2). п3 = С:СистемнаяПапка(3). п4 = С:СистемнаяПапка(4).\n"
            "п5 = С:СистемнаяПапка(5). п6 = С:СистемнаяПапка(6). п7 = С:СистемнаяПапка(7).\n");
    // Put back before the checks; a null value removes the variable when there was none before.
    SetEnvironmentVariableW(L"TMP", hadTmp ? savedTmp : nullptr);
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i < 7; ++i) {
        std::string name = "п" + std::to_string(i);
        EXPECT_TRUE(isText(name)) << name;
        EXPECT_EQ(text(name), utf8Of(expected[i])) << name;
        EXPECT_FALSE(text(name).empty()) << name;
    }
    EXPECT_EQ(text("п0").find("C:\\"), 0u);
    // These folders must differ, which catches two numbers leading to the same place.
    EXPECT_NE(text("п0"), text("п6"));
    EXPECT_NE(text("п2"), text("п3"));
    EXPECT_FALSE(isText("п7"));  // no folder: no text result

    run("S Is Module(\"SYSTEM\"). f = S:SystemFolder(6).", true);
    EXPECT_EQ(text("f"), utf8Of(expected[6]));
}

TEST_F(SystemModule, GuidsComputerNameColourAndCdDoor) {
    auto boxes =
        run("С Это Модуль(\"Система\"). г1 = С:СоздатьГУИД(). г2 = С:СоздатьГУИД(). имя = С:ИмяКомпьютера().\n"
            "ц = С:СистемныйЦвет(5). о = С:ОткрытьСиДиРОМ(). з = С:ЗакрытьСиДиРОМ().\n");
    EXPECT_TRUE(boxes.empty());
    std::string g1 = text("г1"), g2 = text("г2");
    EXPECT_NE(g1, g2);
    for (const std::string& g : {g1, g2}) {
        // 32 hexadecimal digits, 4 hyphens and 2 braces make 38. The first group fills places 1 to
        // 8, so the hyphens stand at 9, 14, 19 and 24. The assert comes first because the places
        // are checked by index.
        ASSERT_EQ(g.size(), 38u) << g;
        for (std::size_t i = 0; i < g.size(); ++i) {
            char c = g[i];
            if (i == 0)
                EXPECT_EQ(c, '{');
            else if (i == 37)
                EXPECT_EQ(c, '}');
            else if (i == 9 || i == 14 || i == 19 || i == 24)
                EXPECT_EQ(c, '-') << g;
            else
                EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << g;
        }
    }
    wchar_t name[64];
    // Goes in as the size of the buffer and comes out as the length without the zero, so the name
    // is built from exactly n characters, here and for the English program.
    DWORD n = 64;
    ASSERT_TRUE(GetComputerNameW(name, &n));
    EXPECT_EQ(text("имя"), utf8Of(std::wstring(name, n)));
    EXPECT_EQ(number("ц"), static_cast<double>(GetSysColor(5)));
    EXPECT_EQ(number("о"), 1);
    EXPECT_EQ(number("з"), 1);

    // Unlike the registry writers, this Russian name is a member for English programs too.
    run("S Is Module(\"SYSTEM\"). g = S:СоздатьГУИД(). c = S:ComputerName().", true);
    EXPECT_EQ(text("g").size(), 38u);
    EXPECT_NE(text("g"), g1);
    EXPECT_EQ(text("c"), utf8Of(std::wstring(name, n)));
}

// A shortcut read back through the shell: path, description, working folder.
struct Shortcut {
    std::wstring path, description, folder;
};
// The chain stops at the first call that fails, so the pointers after it stay null and are not
// released. COM must already be initialized on this thread. On failure the texts are those read so
// far, the others empty.
bool readShortcut(const std::wstring& file, Shortcut& s) {
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    wchar_t path[MAX_PATH] = L"", description[MAX_PATH] = L"", folder[MAX_PATH] = L"";
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&link))) &&
              SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
              SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
              SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
              SUCCEEDED(link->GetDescription(description, MAX_PATH)) &&
              SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
    if (persist) persist->Release();
    if (link) link->Release();
    s = {path, description, folder};
    return ok;
}

TEST_F(SystemModule, ShortcutFilesNameTheirTarget) {
    wchar_t tmp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, tmp);
    // GetTempPathW ends its result with a backslash, so the folder's name follows directly. The
    // Cyrillic letters are part of the test.
    std::wstring dir = std::wstring(tmp) + w("ярлыки_") + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    std::wstring target = dir + w("\\Отчёт.txt");
    // An empty file is enough as a target; it is closed at once, before the program runs.
    HANDLE f = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    std::string d = utf8Of(dir);
    auto boxes = run("С Это Модуль(\"Система\"). п = \"" + d +
                     "\".\n"
                     "р = С:СоздатьЯрлык(п & \"\\Отчёт.lnk\"; п & \"\\Отчёт.txt\"; \"Годовой отчёт\"; п).\n"
                     "н = С:СоздатьЯрлык(п & \"\\Нет\\Отчёт.lnk\"; п & \"\\Отчёт.txt\"; \"\"; п).\n");
    // The second shortcut lies in a folder that does not exist, so only that one reports, with its
    // full path.
    ASSERT_EQ(boxes, std::vector<std::string>{"Не удалось создать ярлык " + d + "\\Нет\\Отчёт.lnk"});
    EXPECT_EQ(number("р"), 1);
    EXPECT_EQ(number("н"), 0);
    // Needed for readShortcut in this thread, and paired with CoUninitialize after the last
    // shortcut is read.
    CoInitialize(nullptr);
    Shortcut s;
    ASSERT_TRUE(readShortcut(dir + w("\\Отчёт.lnk"), s));
    EXPECT_EQ(utf8Of(s.path), utf8Of(target));
    EXPECT_EQ(utf8Of(s.description), "Годовой отчёт");
    EXPECT_EQ(utf8Of(s.folder), d);

    // The last argument reaches the program as "C:\", so its backslash must not be taken as hiding
    // the closing quote.
    run("S Is Module(\"SYSTEM\"). r = S:CreateLink(\"" + d + "\\en.lnk\"; \"" + d +
            "\\Отчёт.txt\"; \"Report\"; \"C:\\\").",
        true);
    EXPECT_EQ(number("r"), 1);
    ASSERT_TRUE(readShortcut(dir + L"\\en.lnk", s));
    EXPECT_EQ(utf8Of(s.path), utf8Of(target));
    EXPECT_EQ(utf8Of(s.description), "Report");
    CoUninitialize();
    // The folder can be removed only when it is empty, so the files go first.
    for (const wchar_t* name : {L"\\en.lnk", L"\\Отчёт.lnk", L"\\Отчёт.txt"}) DeleteFileW((dir + name).c_str());
    RemoveDirectoryW(dir.c_str());
}

TEST_F(SystemModule, PagesAreRequestedWithOrWithoutAConnection) {
    // Made before the program text, which needs the port number.
    TinyServer server;
    std::string page = server.programUrl("/tivar/page?x=1");
    // Before any "УСТАНОВИТЬСОЕДИНЕНИЕ" the request opens the connection itself;
    // the same page twice is asked twice (never answered from a cache).
    auto boxes = run("С Это Модуль(\"Система\"). а = С:ОТКРЫТЬСТРАНИЦУ(" + page +
                     ").\n"
                     "б = С:УСТАНОВИТЬСОЕДИНЕНИЕ(). в = С:ОТКРЫТЬСТРАНИЦУ(" +
                     page +
                     ").\n"
                     "г = С:ОТКРЫТЬСТРАНИЦУ(" +
                     server.programUrl("/missing") + ").\n");
    EXPECT_EQ(number("а"), 1);
    EXPECT_EQ(number("б"), 1);
    EXPECT_EQ(number("в"), 1);
    EXPECT_EQ(number("г"), 0);
    // One box for four calls: a reply did arrive for the missing page, so it is the status 404
    // that makes the call fail.
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Не удалось открыть страницу " + server.url("/missing") + " (ответ 404)"});
    std::vector<std::string> expected = {"GET /tivar/page?x=1 HTTP/1.1", "GET /tivar/page?x=1 HTTP/1.1",
                                         "GET /missing HTTP/1.1"};
    // Setting up the connection sends nothing by itself, so «б» leaves no line in the list.
    EXPECT_EQ(server.requests(), expected);
    for (const std::string& agent : server.agents()) EXPECT_EQ(agent, "Microsoft Internet Explorer");

    boxes = run("S Is Module(\"SYSTEM\"). a = S:УСТАНОВИТЬСОЕДИНЕНИЕ(). b = S:ОТКРЫТЬСТРАНИЦУ(" +
                    server.programUrl("/english") + ").",
                true);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(number("b"), 1);
    ASSERT_FALSE(server.requests().empty());
    // The server keeps the requests of both runs, so the English one is the last entry.
    EXPECT_EQ(server.requests().back(), "GET /english HTTP/1.1");
}

TEST_F(SystemModule, ARequestThatCannotConnectReportsAndGivesZero) {
    int closedPort;
    {
        TinyServer gone;  // a port that was free a moment ago, now closed
        // The block's end joins the server's thread and closes its socket; from then on nothing
        // listens on this port.
        closedPort = gone.port;
    }
    std::string address = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    auto boxes =
        run("С Это Модуль(\"Система\"). а = С:ОТКРЫТЬСТРАНИЦУ(\"http:/\" & \"/127.0.0.1:" + std::to_string(closedPort) +
            "/\"). б = 2.");
    EXPECT_EQ(number("а"), 0);
    // Shows that the program went on with the next statement after the failed call.
    EXPECT_EQ(number("б"), 2);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the beginning is compared, since the number of the error that follows is left to the
    // system.
    EXPECT_EQ(boxes[0].find("Не удалось открыть страницу " + address + " (ошибка "), 0u) << boxes[0];
}

}  // namespace
