// The stand-in's registry file when it cannot be written or is damaged: what
// can be read is read, a damaged file is kept aside and a new one started,
// and the registry says whether it keeps changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Registry.h"
#include "tests/platform/system/RegistryCalls.h"

namespace fs = std::filesystem;

namespace {

constexpr int kValues = 2000;

std::string ValueName(int i) { return "Value" + std::to_string(i); }
std::string ValueText(int i) { return "text " + std::to_string(i) + " " + std::string(100, 'v'); }

class RegistryFile : public RegistryCalls {
protected:
    void SetUp() override
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() / ("zn_registry_file_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "settings");
        m_file = m_dir / "settings" / "registry.db";
    }
    void TearDown() override
    {
        fs::permissions(m_dir / "settings", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }

    void Use(const fs::path& path) { setenv("ZN_REGISTRY", path.c_str(), 1); }
    // Leaves the file (this thread's connection closes, the file is whole on disk).
    void LetGo() { Use(m_dir / "elsewhere.db"), (void)Text(HKEY_CURRENT_USER, "Nothing"); }

    // A file holding kValues texts under Software\ZnTest, let go.
    void MakeFile()
    {
        Use(m_file);
        HKEY key = Create("Software\\ZnTest");
        std::vector<ZnRegValue> values;
        std::vector<std::string> names, texts;
        for (int i = 0; i < kValues; ++i) {
            names.push_back(ValueName(i));
            texts.push_back(ValueText(i));
        }
        for (int i = 0; i < kValues; ++i)
            values.push_back({names[i].c_str(), REG_SZ, reinterpret_cast<const BYTE*>(texts[i].c_str()),
                              static_cast<DWORD>(texts[i].size() + 1)});
        ASSERT_EQ(ZnRegSetValuesTogether(key, values.data(), static_cast<DWORD>(values.size())), ERROR_SUCCESS);
        RegCloseKey(key);
        LetGo();
    }

    // How many of the file's texts read back whole.
    int ValuesKept()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0;
        int kept = 0;
        for (int i = 0; i < kValues; ++i)
            kept += Text(key, ValueName(i).c_str()) == ValueText(i);
        RegCloseKey(key);
        return kept;
    }

    std::vector<fs::path> SetAside() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir / "settings"))
            if (entry.path().filename().string().rfind("registry.db.damaged-", 0) == 0 &&
                entry.path().filename().string().find("-wal") == std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir, m_file;
};

// A damaged file is kept under another name, with its bytes as they were,
// and a new file takes its place with what could still be read: settings
// are kept again from then on.
TEST_F(RegistryFile, ADamagedFileIsSetAsideAndANewOneKeepsWhatCouldBeRead)
{
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
        bool somethingReadable;
    } cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) * 6 / 10); }, true},
        {"garbage header",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io << std::string(100, 'Z');
         },
         false},
        {"garbage middle pages",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2 / 4096 * 4096));
             io << std::string(2 * 4096, 'Z');
         },
         true},
        {"garbage only",
         [](const fs::path& f) {
             fs::resize_file(f, 0);
             std::ofstream(f, std::ios::binary) << std::string(4096, 'Z');
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& old : SetAside())
            fs::remove(old);
        fs::remove(m_file);
        MakeFile();
        c.damage(m_file);
        const std::string damaged = Bytes(m_file);

        Use(m_file);
        const int kept = ValuesKept();
        if (c.somethingReadable) {
            EXPECT_GT(kept, 0);
        }
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(SetText(key, "After", "kept"), ERROR_SUCCESS);
        EXPECT_EQ(Text(key, "After"), "kept");
        RegCloseKey(key);
        EXPECT_TRUE(ZnRegIsWritable());

        const std::vector<fs::path> aside = SetAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Bytes(aside[0]), damaged);
        LetGo();
        Use(m_file);  // the new file opens as it is on a later start
        EXPECT_EQ(ValuesKept(), kept);
        EXPECT_EQ(SetAside().size(), 1u);
        LetGo();
    }
}

// Two processes that find the same damaged file at once: one sets it aside,
// the other uses the new file; both keep their writes, and what could be
// read is there once.
TEST_F(RegistryFile, TwoProcessesFindingOneDamagedFileSetItAsideOnce)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const fs::path& old : SetAside())
            fs::remove(old);
        fs::remove(m_file);
        MakeFile();
        {
            std::fstream io(m_file, std::ios::in | std::ios::out | std::ios::binary);
            io.seekp(static_cast<std::streamoff>(fs::file_size(m_file) / 2 / 4096 * 4096));
            io << std::string(4096, 'Z');
        }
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
                Use(m_file);
                HKEY key = nullptr;
                const std::string name = "Writer" + std::to_string(n);
                const bool kept = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0,
                                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS &&
                                  SetText(key, name.c_str(), "kept") == ERROR_SUCCESS;
                _exit(kept ? 0 : 1);
            }
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_EQ(SetAside().size(), 1u);
        Use(m_file);
        HKEY key = Create("Software\\ZnTest");
        EXPECT_EQ(Text(key, "Writer0"), "kept");
        EXPECT_EQ(Text(key, "Writer1"), "kept");
        RegCloseKey(key);
        EXPECT_GT(ValuesKept(), kValues / 2);
        LetGo();
    }
}

// A file that cannot be written is still read: a read-only file, a
// read-only folder, a disk that takes no more bytes. The registry says it
// keeps no changes, and writes fail without touching the file.
TEST_F(RegistryFile, AFileThatCannotBeWrittenIsStillRead)
{
    enum Limit { ReadOnlyFile, ReadOnlyFolder, FullDisk };
    struct Case {
        const char* name;
        Limit limit;
    } cases[] = {{"read-only file", ReadOnlyFile}, {"read-only folder", ReadOnlyFolder}, {"full disk", FullDisk}};
    const bool root = geteuid() == 0;  // root writes anything: the child then runs as nobody
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        MakeFile();
        const std::string before = Bytes(m_file);
        const fs::path folder = m_dir / "settings";
        if (root && c.limit != FullDisk) {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(m_file.c_str(), 65534, 65534), 0);
        }
        if (c.limit == ReadOnlyFile)
            fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (c.limit == ReadOnlyFolder)
            fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.limit == FullDisk) {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit none{0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            } else if (root && setuid(65534) != 0) {
                _exit(10);
            }
            Use(m_file);
            int problems = 0;
            problems |= ValuesKept() != kValues ? 1 : 0;
            problems |= ZnRegIsWritable() ? 2 : 0;
            HKEY key = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                problems |= SetText(key, "After", "lost") == ERROR_SUCCESS ? 4 : 0;
                problems |= Text(key, ValueName(7).c_str()) != ValueText(7) ? 8 : 0;
                RegCloseKey(key);
            } else {
                problems |= 16;
            }
            _exit(problems);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: values not read, 2: said writable, 4: a write succeeded, "
                                             "8: a value lost after the write, 16: the key did not open";
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(m_file, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(Bytes(m_file), before);
    }
}

}  // namespace
