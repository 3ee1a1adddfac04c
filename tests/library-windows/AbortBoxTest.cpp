// A game's fatal error on Windows: a message box over the game says what
// went wrong with the game's version lines, and once it is dismissed the
// game ends with status 3.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Carries data both ways through the LPARAM of EnumWindows: process is set before the search, and
// box stays null until a match is found.
struct Found {
    DWORD process;
    HWND box;
};

// Takes a visible window of the wanted process whose class is #32770, the system's class for
// dialogs and message boxes. Returning TRUE lets the enumeration go on, so with several matches
// the last one stays.
BOOL CALLBACK TakeBox(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t name[16];
    if (process == found->process && ::IsWindowVisible(window) && ::GetClassNameW(window, name, 16) &&
        std::wstring(name) == L"#32770")
        found->box = window;
    return TRUE;
}

std::wstring TextOf(HWND window)
{
    // The reported length leaves out the terminator, hence the extra character; the resize to the
    // copied count drops it again. "Abort Game" needs room for 11 and ends up as 10.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST(AbortBox, TellsWhatWentWrongAndTheGameEndsWithStatus3)
{
    wchar_t self[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring game(self, n);
    // The game is expected beside this test program. The + 1 keeps the separator in the folder
    // part.
    game = game.substr(0, game.find_last_of(L"\\/") + 1) + L"abortgame.exe";
    ::SetEnvironmentVariableW(L"ZN_WINDOWED", L"1");
    ::SetEnvironmentVariableW(L"ZN_SOUND", L"null");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a modifiable string; the quotes
    // keep a path with spaces in one piece.
    std::wstring command = L"\"" + game + L"\"";
    ASSERT_TRUE(::CreateProcessW(game.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                                 &process));

    Found found{process.dwProcessId, nullptr};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A game that exits early ends the wait too, rather than using up the full minute.
    while (!found.box && std::chrono::steady_clock::now() < deadline &&
           ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        ::EnumWindows(TakeBox, reinterpret_cast<LPARAM>(&found));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::wstring title, text;
    if (found.box) {
        title = TextOf(found.box);
        text = TextOf(::GetDlgItem(found.box, 0xFFFF));  // the message box's text
        ::PostMessageW(found.box, WM_COMMAND, IDOK, 0);
    }
    DWORD status = 0;
    const bool ended = ::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    // The checks come after the clean-up because a failing ASSERT returns at once and would leave
    // the handles open.
    ASSERT_TRUE(found.box) << "no message box";
    EXPECT_EQ(title, L"Abort Game");
    EXPECT_NE(text.find(L"the disk of Zo\u00EB's saves is gone"), std::wstring::npos);
    EXPECT_NE(text.find(L"Game Version: 4.2"), std::wstring::npos);
    EXPECT_NE(text.find(L"Build Number: "), std::wstring::npos);
    ASSERT_TRUE(ended);
    EXPECT_EQ(status, 3u);
}

}  // namespace
