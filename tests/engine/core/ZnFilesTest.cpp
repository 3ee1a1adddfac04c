#include "engine/core/ZnFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/engine/core/FifoGuard.h"
#include "tests/engine/core/TempFolder.h"

TEST(ZnFiles, ResolvesBackslashesAndLetterCase)
{
    TempFolder dir;
    dir.Write("Sounds/Boom.wav", "x");
    dir.Write("Docs/Instructions.html", "x");
    dir.Write("Docs/Ünïcode Näme.txt", "x");
    const std::string root = dir.Path();
    struct Case { std::string given, expected; } cases[] = {
        {root + "Sounds\\Boom.wav", root + "Sounds/Boom.wav"},
        {root + "SOUNDS\\boom.WAV", root + "Sounds/Boom.wav"},
        {root + "docs/INSTRUCTIONS.HTML", root + "Docs/Instructions.html"},
        {root + "DOCS\\Ünïcode NÄME.txt", root + "Docs/Ünïcode NÄME.txt"},  // only ASCII letters fold
        {root + "docs\\Ünïcode näme.TXT", root + "Docs/Ünïcode Näme.txt"},
        {root + "docs\\new file.txt", root + "Docs/new file.txt"},      // missing: kept as spelt
        {root + "NoSuch\\Deeper\\x.txt", root + "NoSuch/Deeper/x.txt"},
        {root + "sounds\\..\\docs\\instructions.html", root + "Sounds/../Docs/Instructions.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.given.c_str()).str(), c.expected) << c.given;
    EXPECT_TRUE(exists((root + "SOUNDS\\BOOM.WAV").c_str()));
    EXPECT_TRUE(exists((root + "sounds").c_str()));
    EXPECT_FALSE(exists((root + "sounds\\bang.wav").c_str()));
}

TEST(ZnFiles, ExactSpellingWinsOverOtherCase)
{
    TempFolder dir;
    dir.Write("game.ini", "lower");
    dir.Write("GAME.INI", "upper");
    dir.Write("Game.Ini", "mixed");
    EXPECT_EQ(ResolvePath((dir / "GAME.INI").c_str()).str(), dir / "GAME.INI");
    EXPECT_EQ(ResolvePath((dir / "game.ini").c_str()).str(), dir / "game.ini");
    // Several other spellings: the first in byte order.
    EXPECT_EQ(ResolvePath((dir / "gAmE.iNi").c_str()).str(), dir / "GAME.INI");
}

TEST(ZnFiles, RelativePathsResolveFromTheWorkingFolder)
{
    TempFolder dir;
    dir.Write("Data/Fx_Boom.ini", "x");
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    EXPECT_EQ(ResolvePath("data\\fx_boom.INI").str(), "Data/Fx_Boom.ini");
    EXPECT_TRUE(exists("DATA\\FX_BOOM.INI"));
    ASSERT_EQ(::chdir(here), 0);
}

TEST(ZnFiles, NamesAndFolders)
{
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
    EXPECT_FALSE(MatchesPattern("PLAYER7.PLR.bak", "*.plr"));
}

TEST(ZnFiles, AtomicWriteKeepsPermissionsAndFollowsLinks)
{
    TempFolder dir;
    dir.Write("real.ini", "old");
    ASSERT_EQ(::chmod((dir / "real.ini").c_str(), 0640), 0);
    ASSERT_EQ(::symlink((dir / "real.ini").c_str(), (dir / "link.ini").c_str()), 0);
    EXPECT_TRUE(WriteFileAtomically((dir / "LINK.INI").c_str(), "new"));
    EXPECT_EQ(dir.Read("real.ini"), "new");
    struct stat st;
    ASSERT_EQ(::lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(WriteFileAtomically((dir / "no/such/folder/x").c_str(), "x"));
    EXPECT_FALSE(WriteFileAtomically(dir.Path().c_str(), "a folder"));
}

TEST(ZnFiles, FileHandleValidity)
{
    TempFolder dir;
    dir.Write("Fx_Boom.ini", "x");
    ZnFile file((dir / "FX_BOOM.INI").c_str(), false);
    CSECTION::Guard guard(ZnFile::g_cs);
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(file.Path().str(), dir / "Fx_Boom.ini");
    EXPECT_FALSE(ZnFile(dir.Path().c_str(), false).IsValid());  // a folder
    EXPECT_FALSE(ZnFile((dir / "none").c_str(), false).IsValid());
    ::unlink((dir / "Fx_Boom.ini").c_str());
    EXPECT_FALSE(file.IsValid());
}

TEST(ZnFiles, OnlyRegularFilesAreRead)
{
    TempFolder dir;
    dir.Write("Sub/x.ini", "x");
    ASSERT_TRUE(MakeFifo(dir / "pipe.ini"));
    std::string bytes = "stale";
    ExpectReturnsAtOnce(dir / "pipe.ini", [&] { EXPECT_FALSE(ReadWholeFile((dir / "PIPE.INI").c_str(), bytes, 1024)); });
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(ReadWholeFile((dir / "sub").c_str(), bytes, 1024));
    EXPECT_FALSE(ReadWholeFile("/dev/null", bytes, 1024));
    EXPECT_TRUE(ReadWholeFile((dir / "SUB\\X.INI").c_str(), bytes, 1024));
    EXPECT_EQ(bytes, "x");
}

namespace {

// A process id that was used and is free again.
long GoneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(ZnFiles, ProcessIsRunning)
{
    EXPECT_TRUE(ProcessIsRunning(::getpid()));
    EXPECT_TRUE(ProcessIsRunning(1));
    EXPECT_FALSE(ProcessIsRunning(GoneProcess()));
    EXPECT_FALSE(ProcessIsRunning(0));
    EXPECT_FALSE(ProcessIsRunning(-1));
}

// Temporary files of writers that were killed are removed by the next write;
// those of a writer still running, and other names, stay.
TEST(ZnFiles, AtomicWriteRemovesTemporaryFilesOfGoneWriters)
{
    TempFolder dir;
    const pid_t live = ::fork();
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string gone = std::to_string(GoneProcess()), running = std::to_string(live);
    const std::set<std::string> stale = {".f.ini." + gone + ".0.tmp", ".f.ini." + gone + ".17.tmp"};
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
        left.insert(entry.path().filename());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(dir.Read("f.ini"), "new");
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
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
    EXPECT_FALSE(ZnFileLock((dir / "no/such/folder/x.ini").c_str()).IsLocked());
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.insert(entry.path().filename());
    EXPECT_EQ(left, std::set<std::string>{"there.ini"});
}
