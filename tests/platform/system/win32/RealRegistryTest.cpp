// The real registry under the library's UTF-8 functions: what they store is
// what the system's own "reg" tool shows, and values stored together stay
// together when the writer is killed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ZnReg.h"
#include "platform/system/Registry.h"

// With <windows.h> included, the A names are the platform's own: this test
// calls the library's functions by their own names.
namespace {

constexpr char kKey[] = "Software\\ZnWindowsTests\\Registry";

// Runs `command` and returns what it wrote, decoded from the console's code
// page, as the system's console tools write it into a pipe.
std::wstring Output(const std::wstring& command)
{
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!::CreatePipe(&read, &write, &inherit, 0))
        return L"";
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = write;
    start.hStdError = write;
    PROCESS_INFORMATION process{};
    std::wstring line = command;
    const BOOL started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &start, &process);
    ::CloseHandle(write);
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    while (started && ::ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    ::CloseHandle(read);
    if (!started)
        return L"";
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    const UINT codePage = ::GetConsoleOutputCP() ? ::GetConsoleOutputCP() : ::GetOEMCP();
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<size_t>(::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                          text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring RegQuery(const char* value)
{
    return Output(L"reg query \"HKCU\\Software\\ZnWindowsTests\\Registry\" /v " +
                  std::wstring(value, value + std::strlen(value)));
}

class RealRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZnWindowsTests\\Registry");
        ASSERT_EQ(ZnRegCreateKeyExUtf8(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override { RegCloseKey(key); }

    std::string Text(const char* name)
    {
        char buffer[8192] = {};
        DWORD size = sizeof(buffer), type = REG_NONE;
        if (ZnRegQueryValueExUtf8(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return "(missing)";
        return std::string(buffer, size ? size - 1 : 0);
    }

    HKEY key = nullptr;
};

TEST_F(RealRegistry, Utf8TextsAreStoredAsTheSystemShowsThem)
{
    const char name[] = "Zo\xC3\xAB";  // "Zoë" in UTF-8
    ASSERT_EQ(ZnRegSetValueExUtf8(key, "CurrentPlayerFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name)),
              ERROR_SUCCESS);
    const DWORD volume = 75;
    ASSERT_EQ(ZnRegSetValueExUtf8(key, "MusicVolume", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&volume), sizeof(volume)),
              ERROR_SUCCESS);

    // Back through the library: the same UTF-8 bytes, the size with one NUL.
    DWORD size = 0, type = REG_NONE;
    ASSERT_EQ(ZnRegQueryValueExUtf8(key, "CurrentPlayerFile", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof(name));
    EXPECT_EQ(Text("CurrentPlayerFile"), name);
    char small[2];
    size = sizeof(small);
    EXPECT_EQ(ZnRegQueryValueExUtf8(key, "CurrentPlayerFile", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof(name));

    // Back through the system's own tool.
    EXPECT_NE(RegQuery("CurrentPlayerFile").find(L"REG_SZ    Zo\u00EB"), std::wstring::npos);
    EXPECT_NE(RegQuery("MusicVolume").find(L"REG_DWORD    0x4b"), std::wstring::npos);
}

// Any bytes a game stores come back as they were, alone and stored together
// (no UTF-8 once became U+FFFD, and a high-score table then failed its check);
// names in the single bytes the A functions wrote are found.
TEST_F(RealRegistry, AnyBytesComeBackAsTheyWere)
{
    std::string every;
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    const std::string texts[] = {"Ren\xE9?450?20070620194712", "bad \xC3( \xED\xA0\x80 \xFF", every,
                                 "\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"};
    for (const std::string& text : texts) {
        ASSERT_EQ(ZnRegSetValueExUtf8(key, "Table", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
        EXPECT_EQ(Text("Table"), text);
        const ZnRegValue together[] = {{"Table", REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1)},
                                       {"TableCheck", REG_SZ, reinterpret_cast<const BYTE*>("x"), 2}};
        ASSERT_EQ(ZnRegSetValuesTogether(key, together, 2), ERROR_SUCCESS);
        EXPECT_EQ(Text("Table"), text);
    }
    // A value the single-byte functions named "Zoë" in Windows-1252.
    const wchar_t zoe[] = L"Zo\u00EB";
    ASSERT_EQ(::RegSetValueExW(key, zoe, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4), ERROR_SUCCESS);
    EXPECT_EQ(Text("Zo\xEB"), "1");
    EXPECT_EQ(Text("Zo\xC3\xAB"), "1");
}

TEST_F(RealRegistry, ValuesStoredTogetherSurviveAKilledWriter)
{
    // Each kill lands somewhere in a change; across many rounds some land
    // between the two values.
    for (int round = 0; round < 40; ++round) {
        ::RegDeleteValueW(key, L"Table");
        ::RegDeleteValueW(key, L"TableCheck");
        std::wstring command = L"\"" ZN_TOGETHER_WRITER L"\" \"Software\\ZnWindowsTests\\Registry\"";
        STARTUPINFOW start{};
        start.cb = sizeof(start);
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                                     &process));
        const DWORD deadline = ::GetTickCount() + 20000;
        while (Text("TableCheck") == "(missing)" || Text("TableCheck") == "check 1") {
            ASSERT_LT(::GetTickCount(), deadline) << "the writer stored nothing";
            ::Sleep(1);
        }
        ::Sleep(static_cast<DWORD>(round));
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);

        // The next opening finishes what the writer began.
        HKEY again = nullptr;
        ASSERT_EQ(ZnRegCreateKeyExUtf8(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(again);
        const std::string table = Text("Table");
        const std::string n = table.substr(0, table.find('.'));
        EXPECT_EQ(Text("TableCheck"), "check " + n) << "round " << round;
        HKEY pending = nullptr;
        EXPECT_NE(::RegOpenKeyExW(key, L"ZnPendingValues", 0, KEY_READ, &pending), ERROR_SUCCESS);
    }
}

TEST_F(RealRegistry, AValueOfAnUnknownTypeStoresNothing)
{
    const char text[] = "kept";
    const DWORD number = 1;
    const ZnRegValue values[] = {
        {"First", REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)},
        {"Second", REG_DWORD, reinterpret_cast<const BYTE*>(&number), 2},  // a DWORD is 4 bytes
    };
    EXPECT_EQ(ZnRegSetValuesTogether(key, values, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Text("First"), "(missing)");
}

// A change stored together as a writer killed within it leaves it: the note
// beside the key, holding the new texts, and the old texts in their places.
// `writer`, when given, is the record of who makes the change.
void LeaveUnfinishedChange(HKEY key, const std::vector<std::pair<std::wstring, std::wstring>>& texts,
                           const std::vector<BYTE>& writer = {})
{
    std::vector<BYTE> note;
    auto append = [&](const void* data, size_t size) {
        note.insert(note.end(), static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    };
    for (const auto& [name, text] : texts) {
        const DWORD length = static_cast<DWORD>(name.size()), type = REG_SZ;
        const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        append(&length, sizeof length);
        append(name.data(), name.size() * sizeof(wchar_t));
        append(&type, sizeof type);
        append(&size, sizeof size);
        append(text.c_str(), size);
    }
    HKEY pending = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(key, L"ZnPendingValues", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &pending, nullptr),
              ERROR_SUCCESS);
    if (!writer.empty())
        ::RegSetValueExW(pending, L"Writer", 0, REG_BINARY, writer.data(), static_cast<DWORD>(writer.size()));
    ::RegSetValueExW(pending, nullptr, 0, REG_BINARY, note.data(), static_cast<DWORD>(note.size()));
    ::RegCloseKey(pending);
}

bool HasNote(HKEY key)
{
    HKEY pending = nullptr;
    if (::RegOpenKeyExW(key, L"ZnPendingValues", 0, KEY_READ, &pending) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(pending);
    return true;
}

// Whatever opens the key finishes a change a killed writer left: for
// writing or only for reading, through the platform's names or the core
// library's classes.
TEST_F(RealRegistry, EveryOpeningOfAKeyFinishesAChangeLeftUnfinished)
{
    auto openWith = [](REGSAM access, bool create) {
        return [access, create] {
            HKEY k = nullptr;
            if (create)
                ZnRegCreateKeyExUtf8(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, access, nullptr, &k, nullptr);
            else
                ZnRegOpenKeyExUtf8(HKEY_CURRENT_USER, kKey, 0, access, &k);
            if (k)
                RegCloseKey(k);
        };
    };
    const struct Way {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"RegCreateKeyExA, all access", openWith(KEY_ALL_ACCESS, true)},
        {"RegCreateKeyExA, reading", openWith(KEY_READ, true)},
        {"RegOpenKeyExA, all access", openWith(KEY_ALL_ACCESS, false)},
        {"RegOpenKeyExA, writing", openWith(KEY_WRITE, false)},
        {"RegOpenKeyExA, reading", openWith(KEY_READ, false)},
        {"RegOpenKeyExA, querying", openWith(KEY_QUERY_VALUE, false)},
        {"ZnReg", [] { ZnReg k(HKEY_CURRENT_USER, kKey); }},
        {"ZnReg::Open", [] { ZnReg k; k.Open(HKEY_CURRENT_USER, kKey); }},
        {"ZnConstReg", [] { ZnConstReg k(HKEY_CURRENT_USER, kKey); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ::RegSetValueExW(key, L"Table", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"), 4 * sizeof(wchar_t));
        ::RegSetValueExW(key, L"TableCheck", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"), 4 * sizeof(wchar_t));
        LeaveUnfinishedChange(key, {{L"Table", L"Zo\u00EB"}, {L"TableCheck", L"check Zo\u00EB"}});
        way.open();
        EXPECT_EQ(Text("Table"), "Zo\xC3\xAB");
        EXPECT_EQ(Text("TableCheck"), "check Zo\xC3\xAB");
        EXPECT_FALSE(HasNote(key));
    }
}

// A change whose writer still runs is its own: openings leave it be, and a
// reader of the values together finds them as the change makes them.
TEST_F(RealRegistry, AChangeUnderWayIsLeftToItsWriterAndReadWhole)
{
    ::RegSetValueExW(key, L"Table", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"), 4 * sizeof(wchar_t));
    ::RegSetValueExW(key, L"TableCheck", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"), 4 * sizeof(wchar_t));
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD writerId = 0;
    HANDLE writerThread = ::CreateThread(
        nullptr, 0, [](void* event) -> DWORD { return ::WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); },
        stop, 0, &writerId);
    ASSERT_NE(writerThread, nullptr);
    struct {
        DWORD process, thread;
        FILETIME started;
    } record{::GetCurrentProcessId(), writerId, {}};
    FILETIME ended, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &record.started, &ended, &kernel, &user);
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    LeaveUnfinishedChange(key, {{L"Table", L"new"}, {L"TableCheck", L"new check"}},
                          std::vector<BYTE>(bytes, bytes + sizeof record));

    ZnReg(HKEY_CURRENT_USER, kKey);
    EXPECT_TRUE(HasNote(key));
    EXPECT_EQ(Text("Table"), "old");
    std::vector<ZnRegRead> together(2);
    together[0].name = "Table";
    together[1].name = "TABLECHECK";
    ASSERT_EQ(ZnRegQueryValuesTogether(key, together), ERROR_SUCCESS);
    EXPECT_EQ(together[0].data, std::string("new", 4));
    EXPECT_EQ(together[1].data, std::string("new check", 10));

    ::SetEvent(stop);
    ::WaitForSingleObject(writerThread, INFINITE);
    ::CloseHandle(writerThread);
    ::CloseHandle(stop);
    ZnReg(HKEY_CURRENT_USER, kKey);  // the writer is gone: now its change is finished
    EXPECT_FALSE(HasNote(key));
    EXPECT_EQ(Text("TableCheck"), "new check");
}

}  // namespace
