/*
 * Checks the path helpers, file search, whole-file reading, atomic writing and file locks against
 * real files in a temporary folder. Paths are often given in another letter case or with
 * backslashes, and the calls must still find the file on disk. Cleaning up after a killed writer
 * depends on telling live processes from gone ones, so a child process that never ends supplies a
 * live id.
 */
#include "engine/core/ZnFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

TEST(ZnFiles, NamesAndFolders)
{
    // The folder keeps its last separator and the name is what follows it. A letter and a colon
    // make a path absolute but are no separator: c:x has no folder, while 1:x is relative because
    // 1 is not a letter.
    struct Case { const char* path; bool relative; const char* folder; const char* name; } cases[] = {
        {"", true, "", ""},
        {"a.bmp", true, "", "a.bmp"},
        {"Sounds\\boom.wav", true, "Sounds\\", "boom.wav"},
        {"/usr/share/game/x.ini", false, "/usr/share/game/", "x.ini"},
        {"\\root\\x", false, "\\root\\", "x"},
        {"C:\\Games\\x.plr", false, "C:\\Games\\", "x.plr"},
        {"c:x", false, "", "c:x"},
        {"1:x", true, "", "1:x"},
        {"dir/", true, "dir/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
        EXPECT_EQ(ExtractDirectory(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileNameAndExt(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractDirectory(c.path) + ExtractFileNameAndExt(c.path), c.path);
    }
}

TEST(ZnFiles, PatternSearchIgnoresCase)
{
    TempFolder dir;
    for (const char* name : {"a.PLR", "B.plr", "c.plr.bak", "d.Plr"})
        dir.Write(std::string("Players/") + name, "");
    std::vector<ZnString> found = FindFiles((dir.Path() + "PLAYERS").c_str(), "*.plr");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].str(), dir.Path() + "PLAYERS/a.PLR");  // folder as given, name as on disk
    EXPECT_EQ(found[1].str(), dir.Path() + "PLAYERS/B.plr");
    EXPECT_EQ(found[2].str(), dir.Path() + "PLAYERS/d.Plr");
    EXPECT_TRUE(MatchesPattern("PLAYER7.PLR", "player?.plr"));
    // The pattern has to cover the whole name, so text after .plr fails it, as it does for
    // c.plr.bak above.
    EXPECT_FALSE(MatchesPattern("PLAYER7.PLR.bak", "*.plr"));
}

TEST(ZnFiles, FileHandleValidity)
{
    TempFolder dir;
    dir.Write("Fx_Boom.ini", "x");
    ZnFile file((dir / "FX_BOOM.INI").c_str(), false);
    CSECTION::Guard guard(ZnFile::g_cs);
    EXPECT_TRUE(file.IsValid());
    EXPECT_FALSE(ZnFile(dir.Path().c_str(), false).IsValid());  // a folder
    EXPECT_FALSE(ZnFile((dir / "none").c_str(), false).IsValid());
    std::filesystem::remove(dir / "Fx_Boom.ini");
    // The same handle was valid a moment ago: validity follows the disk and is not fixed when the
    // handle is made.
    EXPECT_FALSE(file.IsValid());
}

// A folder where a file is expected is not read (FIFOs and devices:
// ZnFilesPosixTest.cpp).
TEST(ZnFiles, OnlyFilesAreRead)
{
    TempFolder dir;
    dir.Write("Sub/x.ini", "x");
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeFile((dir / "sub").c_str(), bytes, 1024));
    EXPECT_TRUE(ReadWholeFile((dir / "SUB\\X.INI").c_str(), bytes, 1024));
    // The content replaces what the buffer held; it is not appended to it.
    EXPECT_EQ(bytes, "x");
}

namespace {

// A process that waits until it is killed.
ZN_TEST_CHILD(waits_forever)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

TEST(ZnFiles, ProcessIsRunning)
{
    EXPECT_TRUE(ProcessIsRunning(zntest::CurrentProcessId()));
    zntest::ChildProcess live("waits_forever");
    ASSERT_TRUE(live.Started());
    EXPECT_TRUE(ProcessIsRunning(live.Id()));
    EXPECT_FALSE(ProcessIsRunning(zntest::GoneProcessId()));
    // To POSIX kill(), 0 means the caller's process group and -1 every process it may signal, so
    // neither may pass for the id of a running process.
    EXPECT_FALSE(ProcessIsRunning(0));
    EXPECT_FALSE(ProcessIsRunning(-1));
}

// Temporary files of writers that were killed are removed by the next write;
// those of a writer still running, and other names, stay.
TEST(ZnFiles, AtomicWriteRemovesTemporaryFilesOfGoneWriters)
{
    TempFolder dir;
    zntest::ChildProcess live("waits_forever");
    ASSERT_TRUE(live.Started());
    const std::string gone = std::to_string(zntest::GoneProcessId()), running = std::to_string(live.Id());
    // A temporary file is named by a dot, the target's name, the writer's process id, a number and
    // .tmp.
    const std::set<std::string> stale = {".f.ini." + gone + ".0.tmp", ".f.ini." + gone + ".17.tmp"};
    // Each of these misses that form or its conditions by one step: a live writer, another target,
    // no number, an id that is not numeric, a further ending, no leading dot, and a target called
    // f.ini.5.ini.
    const std::set<std::string> kept = {
        "f.ini", ".f.ini." + running + ".3.tmp", ".g.ini." + gone + ".0.tmp", ".f.ini." + gone + ".tmp",
        ".f.ini.x.0.tmp", ".f.ini." + gone + ".0.tmp.bak", "f.ini." + gone + ".0.tmp", ".f.ini.5.ini." + gone + ".0.tmp",
    };
    for (const std::set<std::string>* names : {&stale, &kept})
        for (const std::string& name : *names)
            dir.Write(name, "x");
    EXPECT_TRUE(WriteFileAtomically((dir / "f.ini").c_str(), "new"));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.insert(entry.path().filename().string());
    // Comparing whole sets catches a stale file that stayed, a kept file that went, and a
    // temporary file left by this very write.
    EXPECT_EQ(left, kept);
    EXPECT_EQ(dir.Read("f.ini"), "new");
}

TEST(ZnFiles, FileLockLeavesNothingBehind)
{
    TempFolder dir;
    dir.Write("there.ini", "x");
    {
        ZnFileLock onFile((dir / "THERE.INI").c_str());
        EXPECT_TRUE(onFile.IsLocked());
    }
    {
        ZnFileLock onFolder((dir / "missing.ini").c_str());  // the folder stands in
        EXPECT_TRUE(onFolder.IsLocked());
    }
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.insert(entry.path().filename().string());
    // Both locks are released by now. Neither a lock file nor missing.ini itself may have
    // appeared.
    EXPECT_EQ(left, std::set<std::string>{"there.ini"});
}
