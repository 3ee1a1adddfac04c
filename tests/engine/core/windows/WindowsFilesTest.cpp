// The core library's files and folders on Windows: UTF-8 names on wide paths,
// whole replacement, case-blind patterns, the game's folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnWinApp.h"

namespace {

std::wstring Wide(const std::string& s)
{
    // UTF-16 never needs more units than UTF-8 has bytes, so one unit for each byte is enough
    // room. The resize then cuts to the count the call returns: "Zoë" is 4 bytes and becomes 3
    // units.
    std::wstring w(s.size(), L'\0');
    w.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()))));
    return w;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t base[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, base), 0u);
        m_wide = std::wstring(base) + L"zn-files-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        // The name depends only on the process id, so tests run in one process share it; a folder
        // that is already there is accepted.
        ASSERT_TRUE(::CreateDirectoryW(m_wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        // One UTF-16 unit takes at most three bytes in UTF-8, hence the factor. The length -1
        // converts the terminating zero too, so the buffer can be assigned as a C string.
        char narrow[MAX_PATH * 3];
        ::WideCharToMultiByte(CP_UTF8, 0, m_wide.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
        m_path = narrow;
    }
    void TearDown() override
    {
        WIN32_FIND_DATAW found;
        HANDLE find = ::FindFirstFileW((m_wide + L"*").c_str(), &found);
        // Windows removes only empty folders, so the files go first and the search handle is
        // closed before the folder is removed. The search also lists "." and "..", on which the
        // delete fails without effect. Subfolders are not handled here; a test that makes one
        // removes it itself.
        if (find != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileW((m_wide + found.cFileName).c_str());
            while (::FindNextFileW(find, &found));
            ::FindClose(find);
        }
        ::RemoveDirectoryW(m_wide.c_str());
    }
    std::string m_path;  // UTF-8, ending with "\"
    std::wstring m_wide;
};

TEST_F(Folder, NamesOutsideAsciiRoundTrip)
{
    const std::string name = m_path + "Zo\xC3\xAB.plr";  // "Zoë.plr"
    ASSERT_TRUE(WriteFileAtomically(name.c_str(), "[Player]\r\nName=Zo\xC3\xAB\r\n"));
    // The system sees the name as the player wrote it.
    EXPECT_NE(::GetFileAttributesW((m_wide + L"Zo\u00EB.plr").c_str()), INVALID_FILE_ATTRIBUTES);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(name.c_str(), bytes, 1024));
    EXPECT_EQ(bytes, "[Player]\r\nName=Zo\xC3\xAB\r\n");

    ZnInifile player(name.c_str(), false, true);
    EXPECT_EQ(player.GetValue("Player", "Name"), "Zo\xC3\xAB");
    player.PutValue("Player", "Progress", "level 2");
    const std::vector<ZnString> found = FindFiles(m_path.c_str(), "*.PLR");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], name);
    // A second reader opens the file afresh, so the value must have reached the disk and not just
    // the memory of `player`.
    EXPECT_EQ(ZnInifile(name.c_str(), false, true).GetValue("Player", "Progress"), "level 2");
}

TEST_F(Folder, AReplacedFileIsWholeAndLeavesNoTemporaryFile)
{
    const std::string name = m_path + "game.ini";
    ASSERT_TRUE(WriteFileAtomically(name.c_str(), "old"));
    // The other spelling names the same file, and 100000 bytes follow 3, so reading under the
    // first name shows both the case-blind match and the complete content.
    ASSERT_TRUE(WriteFileAtomically((m_path + "GAME.INI").c_str(), std::string(100000, 'n')));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(name.c_str(), bytes, 1 << 20));
    EXPECT_EQ(bytes, std::string(100000, 'n'));
    // The pattern takes in every name, so a count of one excludes a leftover temporary file as
    // well as a second file in capitals.
    EXPECT_EQ(FindFiles(m_path.c_str(), "*").size(), 1u);
    // A folder is never replaced.
    ASSERT_TRUE(::CreateDirectoryW((m_wide + L"sub").c_str(), nullptr));
    EXPECT_FALSE(WriteFileAtomically((m_path + "sub").c_str(), "x"));
    ::RemoveDirectoryW((m_wide + L"sub").c_str());
}

TEST_F(Folder, AStaleTemporaryFileOfAGoneWriterIsRemoved)
{
    const std::string name = m_path + "scores.ini";
    // A process id no process has (ids are multiples of 4).
    const std::string stale = m_path + ".scores.ini.4294967.0.tmp";
    ASSERT_TRUE(WriteFileAtomically(stale.c_str(), "half"));
    // Writing scores.ini is what clears the stale file, whose name is built from the target's
    // name, the writer's process id and a number.
    ASSERT_TRUE(WriteFileAtomically(name.c_str(), "whole"));
    EXPECT_FALSE(exists(stale.c_str()));
    EXPECT_TRUE(ProcessIsRunning(static_cast<long>(::GetCurrentProcessId())));
    EXPECT_FALSE(ProcessIsRunning(4294967));
}

TEST_F(Folder, LocksOnOneFileWaitForEachOther)
{
    const std::string name = m_path + "locked.ini";
    // Held by pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<ZnFileLock>(name.c_str());
    ASSERT_TRUE(first->IsLocked());
    std::atomic<bool> taken{false};
    std::thread other([&] {
        ZnFileLock second((m_path + "LOCKED.INI").c_str());  // the same file
        taken = second.IsLocked();
    });
    ::Sleep(200);
    // An EXPECT, not an ASSERT: returning here would destroy a thread that is still joinable,
    // which ends the program.
    EXPECT_FALSE(taken);
    EXPECT_TRUE(ZnFileLock((m_path + "other.ini").c_str()).IsLocked());  // another file: no wait
    // The release must come before the join, since the other thread finishes only once it has the
    // lock.
    first.reset();
    other.join();
    EXPECT_TRUE(taken);
}

TEST(WinApp, FoldersAreTheProgramsAndTheUsersApplicationData)
{
    ZnWinApp app("Zo\xC3\xAB's Game");
    wchar_t exe[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, n);
    // Keeps the last backslash: "C:\a\b.exe" becomes "C:\a\".
    folder.erase(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(Wide(app.RootDir().str()), folder);

    // An empty value removes the variable from the environment, so the folder has to come from
    // APPDATA.
    _wputenv(L"ZN_DATA_DIR=");  // not moved
    const std::wstring appData = _wgetenv(L"APPDATA");
    const std::wstring data = Wide(app.DatDir().str());
    EXPECT_EQ(data, appData + L"/Zo\u00EB's Game/");
    EXPECT_TRUE(::GetFileAttributesW(data.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    ::RemoveDirectoryW(data.c_str());
}

}  // namespace
