// Files and INI files meeting what only POSIX has: FIFOs, device files,
// symbolic links, file modes, letter case on a file system that tells it
// apart, lock files, the processes of other users.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnInifile.h"
#include "tests/engine/core/FifoGuard.h"
#include "tests/support/TempFolder.h"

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

TEST(ZnFiles, RelativePathsResolveFromTheWorkingFolder)
{
    TempFolder dir;
    dir.Write("Data/Fx_Boom.ini", "x");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(ResolvePath("data\\fx_boom.INI").str(), "Data/Fx_Boom.ini");
    EXPECT_TRUE(exists("DATA\\FX_BOOM.INI"));
    std::filesystem::current_path(here);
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

// A FIFO or a device where a file is expected is not read, and the read
// returns at once.
TEST(ZnFiles, OnlyRegularFilesAreRead)
{
    TempFolder dir;
    ASSERT_TRUE(MakeFifo(dir / "pipe.ini"));
    std::string bytes = "stale";
    ExpectReturnsAtOnce(dir / "pipe.ini", [&] { EXPECT_FALSE(ReadWholeFile((dir / "PIPE.INI").c_str(), bytes, 1024)); });
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(ReadWholeFile("/dev/null", bytes, 1024));
}

TEST(ZnFiles, FileHandleNamesTheFileAsOnDisk)
{
    TempFolder dir;
    dir.Write("Fx_Boom.ini", "x");
    ZnFile file((dir / "FX_BOOM.INI").c_str(), false);
    CSECTION::Guard guard(ZnFile::g_cs);
    EXPECT_EQ(file.Path().str(), dir / "Fx_Boom.ini");
}

// The lock file goes into the file's folder, so there is no lock without it.
TEST(ZnFiles, ALockNeedsItsFolder)
{
    TempFolder dir;
    EXPECT_FALSE(ZnFileLock((dir / "no/such/folder/x.ini").c_str()).IsLocked());
}

TEST(ZnFiles, ProcessOfAnotherUserIsRunning)
{
    EXPECT_TRUE(ProcessIsRunning(1));
}

// A FIFO where an INI file is expected reads as no values, at once, and is
// never replaced.
TEST(ZnInifile, AFifoReadsAsNothingAtOnce)
{
    TempFolder dir;
    ASSERT_TRUE(MakeFifo(dir / "pipe.ini"));
    for (const char* name : {"pipe.ini"})
        ExpectReturnsAtOnce(dir / "pipe.ini", [&] {
            ZnInifile ini((dir / name).c_str(), false, true);
            EXPECT_FALSE(ini.IsValid()) << name;
            EXPECT_EQ(ini.GetValue("S", "k"), "") << name;
            EXPECT_EQ(ZnInifile::SECTION(ini, "S").GetString("k", "default"), "default") << name;
            EXPECT_FALSE(ini.PutValue("S", "k", "v")) << name;
        });
    struct stat st;
    ASSERT_EQ(::lstat((dir / "pipe.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

