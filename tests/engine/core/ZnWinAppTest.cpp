/*
 * Checks how an application object lives and what it derives from its name: settings path, data
 * folder and first-execution marker. It also covers the root folder, file lookup and the exit on
 * Abort. RecordingApp overrides the three hooks and logs them, so the order in which InitInstance
 * and Run call them can be compared. The data-folder tests point the app at a TempFolder through
 * scoped environment variables, which are declared after the folder and therefore end before it
 * does.
 */
#include "engine/core/ZnWinApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ZnFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// Records the order of the calls InitInstance and Run make.
class RecordingApp : public ZnWinApp {
public:
    using ZnWinApp::ZnWinApp;
    int Init() override { calls.push_back("Init"); return initResult; }
    // The 7 has to come out of Run unchanged.
    int Execute() override { calls.push_back("Execute"); return 7; }
    void Uninit() override { calls.push_back("Uninit"); }
    std::vector<std::string> calls;
    // Init returns this when InitInstance calls it, so a test can set it after construction: 1
    // lets InitInstance succeed, 0 makes it fail.
    int initResult = 1;
};

using EnvScope = zntest::EnvironmentScope;

bool IsFolder(const std::string& path) { return std::filesystem::is_directory(path); }

}  // namespace

TEST(ZnWinApp, StartRunAndStopInOrder)
{
    {
        // The inner block destroys both apps before the last check, which expects ZnGetApp to be
        // null once they are gone.
        RecordingApp app("Gem Catcher");
        EXPECT_EQ(ZnGetApp(), &app);
        EXPECT_EQ(app.RegistryPath(), "Software\\Gem Catcher");
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.IsOpen());  // the game's settings key
        EXPECT_EQ(app.Run(), 7);
        // The list is read after Run, and Uninit comes behind Execute, so it is Run that cleans
        // up; a caller does not call Uninit itself.
        EXPECT_EQ(app.calls, (std::vector<std::string>{"Init", "Execute", "Uninit"}));

        RecordingApp failing("Broken");
        failing.initResult = 0;
        EXPECT_FALSE(failing.InitInstance());
    }
    EXPECT_EQ(ZnGetApp(), nullptr);
}

TEST(ZnWinApp, NameAndVersion)
{
    std::string name = "Temporary Name";
    ZnWinApp app(name.c_str());
    name = "changed";  // the app keeps its own copy
    EXPECT_EQ(app.GameName(), "Temporary Name");
    EXPECT_STREQ(app.m_pszAppName, "Temporary Name");
    EXPECT_EQ(app.Version(), "1.0");
    app.SetVersion("2.5.1");
    EXPECT_EQ(app.Version(), "2.5.1");
}

TEST(ZnWinApp, RootDirIsTheExecutablesFolderOrTheVariable)
{
    ZnWinApp app("Root");
    {
        EnvScope env("ZN_ROOT_DIR", "/opt/games/root");
        EXPECT_EQ(app.RootDir(), "/opt/games/root/");
    }
    // Null removes the variable, which makes RootDir fall back to the folder of the running
    // program.
    EnvScope env("ZN_ROOT_DIR", nullptr);
    const std::string exe = zntest::ProgramPath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(app.RootDir(), ExtractDirectory(exe.c_str()));
    // The folder ends in a separator of either kind, so a file name can be appended directly.
    EXPECT_TRUE(app.RootDir().tailequ("/") || app.RootDir().tailequ("\\"));
}

TEST(ZnWinApp, DatDirStaysInsideTheDataHome)
{
    TempFolder dir;
    EnvScope noOverride("ZN_DATA_DIR", nullptr);
    EnvScope home(zntest::DataHomeVariable(), dir.Path().c_str());
    // A separator becomes "_", so "../../etc" turns into the single folder name ".._.._etc" and
    // cannot climb out of the data home. The names ".." and "." have no separator to replace and
    // get a "_" in front instead.
    struct Case { const char* name; const char* folder; } cases[] = {
        {"Gem Catcher", "Gem Catcher/"}, {"../../etc", ".._.._etc/"}, {"..", "_../"},
        {".", "_./"}, {"", "_/"}, {"a\\b/c", "a_b_c/"},
    };
    for (const Case& c : cases) {
        ZnWinApp app(c.name);
        EXPECT_EQ(app.DatDir().str(), dir.Path() + c.folder) << c.name;
        EXPECT_TRUE(IsFolder(dir.Path() + c.folder)) << c.name;
    }
    // Overrides the removal above. The variable names the data folder itself: "G" is not appended
    // to it, and both levels, portable and data, exist afterwards.
    EnvScope moved("ZN_DATA_DIR", (dir / "portable/data").c_str());
    EXPECT_EQ(ZnWinApp("G").DatDir().str(), dir / "portable/data/");
    EXPECT_TRUE(IsFolder(dir / "portable/data"));
}

// Any game name gives a data folder that keeps the game's files, the same
// folder every run, a folder of its own for each game (on Windows "?" and
// the device names once gave none, and players' files were lost silently).
TEST(ZnWinApp, DatDirKeepsFilesForAnyName)
{
    TempFolder dir;
    EnvScope noOverride("ZN_DATA_DIR", nullptr);
    EnvScope home(zntest::DataHomeVariable(), dir.Path().c_str());
    // The first two names differ in one forbidden character, so replacing both characters with "_"
    // and doing no more would give them the same folder. The others are Windows device names with
    // and without an extension, trailing dots and blanks that Windows drops, UTF-8 text, a byte
    // that is not UTF-8, and control characters.
    const char* names[] = {"Who Wants Gems?", "Who Wants Gems*", "A<B>C:D|E\"F", "CON", "nul.txt", "COM1", "LPT9.dat",
                           "Dots...", "Spaces  ", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "Ren\xE9", "\x01\x7F"};
    std::vector<std::string> folders;
    for (const char* name : names) {
        ZnWinApp app(name);
        const std::string folder = app.DatDir().str();
        // A second app object with the same name stands for the next run of the game.
        EXPECT_EQ(folder, ZnWinApp(name).DatDir().str()) << name;
        EXPECT_EQ(folder.rfind(dir.Path(), 0), 0u) << name;
        EXPECT_TRUE(exists(folder.c_str())) << name << " -> " << folder;  // UTF-8, as the library reads it
        EXPECT_TRUE(app.SetFirstExecutionMarker("firstexec", true)) << name;
        EXPECT_TRUE(app.FirstExecutionMarkerExists("firstexec")) << name;
        // Writing a real file shows more than the folder's existence: the path must also work as
        // the front part of a file name.
        EXPECT_TRUE(WriteFileAtomically((folder + "PLAYER0.PLR").c_str(), "[Params]\nName=Zo\xC3\xAB\n")) << name;
        // Compares with the folders of all earlier names, so by the end each pair has been
        // checked. The folder joins the list afterwards, or it would be compared with itself.
        for (const std::string& other : folders)
            EXPECT_NE(folder, other) << name;
        folders.push_back(folder);
    }
}

TEST(ZnWinApp, GetFileResolvesAndReportsMissingFiles)
{
    TempFolder dir;
    dir.Write("Fx_Boom.ini", "[EFFECT_PARAMS]\n");
    ZnWinApp app("Files");
    ZnFileRef file = app.GetFile((dir.Path() + "FX_BOOM.INI").c_str(), true, false);
    ASSERT_TRUE(file);
    {
        // The lock is held just for this look at the file and is released before the next GetFile.
        CSECTION::Guard guard(ZnFile::g_cs);
        EXPECT_TRUE(file->IsValid());
    }
    EXPECT_FALSE(app.GetFile((dir / "fx_none.ini").c_str(), true, false));
    // With these flags a missing file gives an object that is not valid, whereas the flags used
    // above give a null reference.
    ZnFileRef later = app.GetFile((dir / "new.ini").c_str(), false, true);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->IsValid());
}

TEST(ZnWinApp, FirstExecutionMarker)
{
    TempFolder dir;
    EnvScope data("ZN_DATA_DIR", dir.Path().c_str());
    ZnWinApp app("Gem Catcher");
    // Gives "Gem Catcherfirstexec", the name of the file written below.
    const ZnString marker = app.GameName() + "firstexec";
    EXPECT_FALSE(app.FirstExecutionMarkerExists(marker));
    dir.Write("Gem Catcherfirstexec", "");  // as an installer leaves it
    EXPECT_TRUE(app.FirstExecutionMarkerExists(marker));
    EXPECT_TRUE(app.FirstExecutionMarkerExists(marker));  // asking does not remove it
    EXPECT_TRUE(app.SetFirstExecutionMarker(marker, false));
    EXPECT_FALSE(app.FirstExecutionMarkerExists(marker));
    EXPECT_TRUE(app.SetFirstExecutionMarker("../escapefirstexec", true));
    // The "/" in the marker's name became "_", so the marker stays inside the data folder.
    EXPECT_TRUE(exists((dir / ".._escapefirstexec").c_str()));
}

TEST(ZnWinAppDeathTest, AbortReportsAndExitsWithStatus3)
{
    ZnWinApp app("Aborting");
    // Runs Abort in a child process, so the test program survives; the message is looked for in
    // the child's error output.
    EXPECT_EXIT(app.Abort("Out of video memory"), ::testing::ExitedWithCode(3), "Out of video memory");
}
