/*
 * Checks how a game turns resource names into paths below its root folder, and what OnAbort adds
 * to an error text. The fixture makes an empty folder and names it in ZN_ROOT_DIR before a test
 * constructs its game. Tests of the build number put a version.dat there first and read the number
 * back out of the abort report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ZnGameApp.h"
#include "tests/support/Environment.h"

namespace fs = std::filesystem;

namespace {

class LookupGame : public ZnGameApp {
public:
    LookupGame() : ZnGameApp("Lookup Test") {}
    using ZnGameApp::GraphicsFilename;
    // OnAbort extends the text it is given in place, so this hands it a local copy and returns the
    // result.
    ZnString Abort(const char* first)
    {
        ZnString text(first);
        OnAbort(text);
        return text;
    }
};

// Every test gets its own installation folder.
class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("zn-lookup-" + std::to_string(zntest::CurrentProcessId()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        zntest::SetEnvironment("ZN_ROOT_DIR", root.string().c_str());
    }
    void TearDown() override { fs::remove_all(root); }
    void WriteVersion(const std::string& bytes)
    {
        // Binary mode keeps "\r\n" exactly as given, and the temporary stream closes the file at
        // the end of the statement, before a game can read it.
        std::ofstream(root / "version.dat", std::ios::binary) << bytes;
    }
    fs::path root;
};

TEST_F(ResourceLookup, AbsoluteNamesPassThroughUnchanged)
{
    LookupGame game;
    EXPECT_EQ(game.GraphicsFilename(CString("/opt/art/hero.png")), "/opt/art/hero.png");
    EXPECT_EQ(game.SoundFilename("/opt/snd/boom.wav"), "/opt/snd/boom.wav");
}

TEST_F(ResourceLookup, RelativeImageNamesResolveBelowTheRoot)
{
    LookupGame game;
    EXPECT_EQ(game.GraphicsFilename(CString("hero.png")), game.RootDir() + "hero.png");
    EXPECT_EQ(game.GraphicsFilename(CString("Art\\hero.png")), game.RootDir() + "Art\\hero.png");
    // The folder was set without a final slash; RootDir() adds it, which lets names be appended
    // directly.
    EXPECT_EQ(game.RootDir(), (root.string() + "/").c_str());
}

TEST_F(ResourceLookup, SoundNamesResolveBelowTheSoundsFolder)
{
    LookupGame game;
    EXPECT_EQ(game.SoundFilename("boom.wav"), game.RootDir() + "Sounds\\boom.wav");
    EXPECT_TRUE(game.RootDir().tailequ("/"));
}

TEST_F(ResourceLookup, AbortReportCarriesVersionAndTrimmedBuildNumber)
{
    WriteVersion(" 512\r\n");
    LookupGame game;
    game.SetVersion("3.14 beta");  // the game's own, not a default
    EXPECT_EQ(game.Abort("Out of memory\n"), "Out of memory\nGame Version: 3.14 beta\nBuild Number: 512\n\n");
}

TEST_F(ResourceLookup, BuildNumberIsNotAvailableWithoutAUsableFile)
{
    // A missing or empty file gives "N/A", while one holding only white space is trimmed to an
    // empty number.
    struct Case { const char* name; bool write; std::string bytes; const char* build; } cases[] = {
        {"missing", false, "", "N/A"},
        {"empty", true, "", "N/A"},
        {"only white space", true, " \t\r\n", ""},
        {"no line end", true, "77", "77"},
    };
    for (const auto& c : cases) {
        fs::remove(root / "version.dat");
        if (c.write)
            WriteVersion(c.bytes);
        // Each case needs a new game, because a game keeps the build number it first read.
        LookupGame game;
        const ZnString expected = ZnString("x") + "Game Version: " + game.Version() + "\nBuild Number: " + c.build + "\n\n";
        EXPECT_EQ(game.Abort("x"), expected) << c.name;
        EXPECT_EQ(game.Abort("x"), expected) << c.name << " (second report)";
    }
}

TEST_F(ResourceLookup, VersionFileIsFoundWithoutRegardToCase)
{
    std::ofstream(root / "Version.DAT", std::ios::binary) << "42\n";
    LookupGame game;
    // Find gives -1 when the text is absent, so any other value means it was found.
    EXPECT_NE(game.Abort("").Find("Build Number: 42\n"), -1);
}

TEST_F(ResourceLookup, BuildNumberIsReadOnce)
{
    WriteVersion("100");
    LookupGame game;
    EXPECT_NE(game.Abort("").Find("Build Number: 100\n"), -1);
    WriteVersion("200");
    EXPECT_NE(game.Abort("").Find("Build Number: 100\n"), -1);
}

}  // namespace
