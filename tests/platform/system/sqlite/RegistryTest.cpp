#include "platform/system/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/system/RegistryCalls.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a registry file of its own, in a folder that does not exist yet.
class Registry : public RegistryCalls {
protected:
    void SetUp() override
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() / ("zn_registry_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(m_dir);
        UseFile(m_dir / "nested" / "registry.db");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void UseFile(const fs::path& path) { setenv("ZN_REGISTRY", path.c_str(), 1); }

    fs::path m_dir;
};

// A key opened for reading makes no keys below it, as on Windows (Wine
// makes them, so this stays with the stand-in).
TEST_F(Registry, AKeyOpenedForReadingMakesNoChildren)
{
    RegCloseKey(Create("Software\\ZnTest"));
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(child, nullptr);
    RegCloseKey(readOnly);
}

// The stand-in makes its file, and the folders above it, with the first key.
TEST_F(Registry, TheFirstKeyMakesTheFileAndItsFolders)
{
    EXPECT_FALSE(fs::exists(m_dir));
    RegCloseKey(Create("Software\\Game"));
    EXPECT_TRUE(fs::exists(m_dir / "nested" / "registry.db"));
}

// A damaged file is set aside instead (RegistryRepairTest.cpp).
TEST_F(Registry, UnusableFileReadsMissingAndRefusesWrites)
{
    fs::create_directories(m_dir);
    std::ofstream(m_dir / "plain-file") << "not a folder";
    fs::create_directories(m_dir / "folder.db");

    struct Case { const char* name; fs::path path; } cases[] = {
        {"below a file", m_dir / "plain-file" / "registry.db"},
        {"a folder", m_dir / "folder.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.path);
        HKEY key = nullptr;
        EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Anything", nullptr, nullptr, nullptr, &size),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_NE(SetText(HKEY_CURRENT_USER, "Anything", "x"), ERROR_SUCCESS);
        EXPECT_NE(RegDeleteValueA(HKEY_CURRENT_USER, "Anything"), ERROR_SUCCESS);
    }

    UseFile(m_dir / "good.db");  // and a usable file works again at once
    HKEY key = Create("Software\\ZnTest");
    EXPECT_EQ(SetText(key, "A", "1"), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, WritesWhileTheProgramEndsAreKept)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(REGISTRY_EXIT_WRITER, REGISTRY_EXIT_WRITER, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "Farewell"), "written at exit");
    HKEY late = nullptr;
    EXPECT_EQ(RegOpenKeyExA(key, "Late", 0, KEY_READ, &late), ERROR_SUCCESS);
    RegCloseKey(late);
    RegCloseKey(key);
}

// Two processes that start on a registry file nobody has made yet (a second
// instance of a game, or a game and its tool) both keep their settings.
TEST_F(Registry, TwoProcessesOpeningANewFileBothKeepTheirWrites)
{
    constexpr int kRounds = 150;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        UseFile(m_dir / ("round" + std::to_string(round)) / "registry.db");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t children[2];
        for (int n = 0; n < 2; ++n) {
            children[n] = fork();
            ASSERT_GE(children[n], 0);
            if (children[n] == 0) {
                close(gate[1]);
                char go;
                (void)!read(gate[0], &go, 1);  // returns when the parent closes the gate
                HKEY key = nullptr;
                const std::string name = "Writer" + std::to_string(n);
                const bool kept = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0,
                                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS &&
                                  SetText(key, name.c_str(), "kept") == ERROR_SUCCESS;
                _exit(kept ? 0 : 1);
            }
        }
        close(gate[0]);
        close(gate[1]);  // both start at once
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            failed += WEXITSTATUS(status) != 0;
        }
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &key), ERROR_SUCCESS)
            << "round " << round;
        EXPECT_EQ(Text(key, "Writer0"), "kept") << "round " << round;
        EXPECT_EQ(Text(key, "Writer1"), "kept") << "round " << round;
        RegCloseKey(key);
    }
    EXPECT_EQ(failed, 0);
}

// A process killed while it writes leaves one whole value: the old or the new.
TEST_F(Registry, KilledWriterLeavesAWholeValue)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Progress", "start"), ERROR_SUCCESS);
    auto valueText = [](int i) { return "value-" + std::to_string(i) + "-" + std::string(100 + i % 900, 'x'); };
    int interrupted = 0;  // rounds that caught the writer in its stride
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HKEY own = nullptr;
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_ALL_ACCESS, &own);
            for (int i = 0;; ++i) {
                SetText(own, "Progress", valueText(i));
                SetNumber(own, "Counter", static_cast<DWORD>(i));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 40 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = Text(key, "Progress");
        ASSERT_NE(text, "<missing>");
        if (text != "start") {
            ++interrupted;
            const int i = std::atoi(text.c_str() + std::strlen("value-"));
            EXPECT_EQ(text, valueText(i));
        }
        DWORD counter = 0, size = sizeof(counter);
        EXPECT_EQ(RegQueryValueExA(key, "Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&counter), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(SetText(key, "Progress", "start"), ERROR_SUCCESS);  // and the file still takes writes
    }
    EXPECT_GT(interrupted, 0);
    RegCloseKey(key);
}

}  // namespace
