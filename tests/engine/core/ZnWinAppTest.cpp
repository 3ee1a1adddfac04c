#include "engine/core/ZnWinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/core/ZnFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// Records the order of the calls InitInstance and Run make.
class RecordingApp : public ZnWinApp {
public:
    using ZnWinApp::ZnWinApp;
    int Init() override { calls.push_back("Init"); return initResult; }
    int Execute() override { calls.push_back("Execute"); return 7; }
    void Uninit() override { calls.push_back("Uninit"); }
    std::vector<std::string> calls;
    int initResult = 1;
};

// Sets an environment variable for one test and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(ZnWinApp, StartRunAndStopInOrder)
{
    {
        RecordingApp app("Gem Catcher");
        EXPECT_EQ(ZnGetApp(), &app);
        EXPECT_EQ(app.RegistryPath(), "Software\\Gem Catcher");
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.IsOpen());  // the game's settings key
        EXPECT_EQ(app.Run(), 7);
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
    EnvScope env("ZN_ROOT_DIR", nullptr);
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(app.RootDir(), ExtractDirectory(exe));
    EXPECT_TRUE(app.RootDir().tailequ("/"));
}

TEST(ZnWinApp, DatDirStaysInsideTheDataHome)
{
    TempFolder dir;
    EnvScope noOverride("ZN_DATA_DIR", nullptr);
    EnvScope home("XDG_DATA_HOME", dir.Path().c_str());
    struct Case { const char* name; const char* folder; } cases[] = {
        {"Gem Catcher", "Gem Catcher/"}, {"../../etc", ".._.._etc/"}, {"..", "_../"},
        {".", "_./"}, {"", "_/"}, {"a\\b/c", "a_b_c/"},
    };
    for (const Case& c : cases) {
        ZnWinApp app(c.name);
        EXPECT_EQ(app.DatDir().str(), dir.Path() + c.folder) << c.name;
        EXPECT_TRUE(IsFolder(dir.Path() + c.folder)) << c.name;
    }
    {
        EnvScope relative("XDG_DATA_HOME", "relative/path");  // to be ignored
        EnvScope user("HOME", (dir / "home").c_str());
        EXPECT_EQ(ZnWinApp("G").DatDir().str(), dir / "home/.local/share/G/");
    }
    EnvScope moved("ZN_DATA_DIR", (dir / "portable/data").c_str());
    EXPECT_EQ(ZnWinApp("G").DatDir().str(), dir / "portable/data/");
    EXPECT_TRUE(IsFolder(dir / "portable/data"));
}

TEST(ZnWinApp, GetFileResolvesAndReportsMissingFiles)
{
    TempFolder dir;
    dir.Write("Fx_Boom.ini", "[EFFECT_PARAMS]\n");
    ZnWinApp app("Files");
    ZnFileRef file = app.GetFile((dir.Path() + "FX_BOOM.INI").c_str(), true, false);
    ASSERT_TRUE(file);
    {
        CSECTION::Guard guard(ZnFile::g_cs);
        EXPECT_TRUE(file->IsValid());
    }
    EXPECT_FALSE(app.GetFile((dir / "fx_none.ini").c_str(), true, false));
    ZnFileRef later = app.GetFile((dir / "new.ini").c_str(), false, true);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->IsValid());
}

TEST(ZnWinApp, FirstExecutionMarker)
{
    TempFolder dir;
    EnvScope data("ZN_DATA_DIR", dir.Path().c_str());
    ZnWinApp app("Gem Catcher");
    const ZnString marker = app.GameName() + "firstexec";
    EXPECT_FALSE(app.FirstExecutionMarkerExists(marker));
    dir.Write("Gem Catcherfirstexec", "");  // as an installer leaves it
    EXPECT_TRUE(app.FirstExecutionMarkerExists(marker));
    EXPECT_TRUE(app.FirstExecutionMarkerExists(marker));  // asking does not remove it
    EXPECT_TRUE(app.SetFirstExecutionMarker(marker, false));
    EXPECT_FALSE(app.FirstExecutionMarkerExists(marker));
    EXPECT_TRUE(app.SetFirstExecutionMarker("../escapefirstexec", true));
    EXPECT_TRUE(exists((dir / ".._escapefirstexec").c_str()));
}

TEST(ZnWinAppDeathTest, AbortReportsAndExitsWithStatus3)
{
    ZnWinApp app("Aborting");
    EXPECT_EXIT(app.Abort("Out of video memory"), ::testing::ExitedWithCode(3), "Out of video memory");
}
