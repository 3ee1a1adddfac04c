/*
 * Runs the registry functions against a store kept in one file, whose path comes from the
 * environment variable ZN_REGISTRY. The fixture points that variable at a fresh path before a test
 * and removes the folder afterwards, so tests share no keys. Tests make keys with Create, write
 * with SetText and SetNumber and read back with Text, and they compare the returned error codes as
 * well as the data. The later tests add a second thread or forked processes. Children inherit the
 * variable and so work on the parent's file, and the parent waits for them before it judges what
 * they left.
 */
#include "platform/win32/Registry.h"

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

namespace fs = std::filesystem;

namespace {

// Each test gets a registry file of its own, in a folder that does not exist yet.
class Registry : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for tests within one process: process 4711 uses zn_registry_4711_0, then
    // zn_registry_4711_1.
    void SetUp() override
    {
        // Static because GoogleTest builds a new fixture object for each test; a plain member
        // would start at 0 every time.
        static int counter = 0;
        m_dir = fs::temp_directory_path() / ("zn_registry_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run that was cut short could bear
        // the same name.
        fs::remove_all(m_dir);
        // Neither the folder nor "nested" exists at this point, so the first write has to make
        // both.
        UseFile(m_dir / "nested" / "registry.db");
    }
    // Forked children leave through _exit, exec or a signal and so do not get here; otherwise a
    // child would delete the folder while the parent still uses it.
    void TearDown() override { fs::remove_all(m_dir); }

    // Replaces an earlier value (last argument 1). Tests also call this midway, so they rely on
    // later registry calls following the new path.
    void UseFile(const fs::path& path) { setenv("ZN_REGISTRY", path.c_str(), 1); }

    // Opens the key or makes it, along with missing keys on the way. A failure is recorded but
    // does not stop the test, since a function that returns a value cannot use ASSERT. The caller
    // closes the handle.
    static HKEY Create(const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    // Hands back the error code unchecked, because several tests expect a refusal. The size counts
    // the closing NUL: "hello" is passed as 6 bytes.
    static LONG SetText(HKEY key, const char* name, const std::string& text)
    {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }

    static LONG SetNumber(HKEY key, const char* name, DWORD value)
    {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }

    // The text of a REG_SZ value, or "<missing>".
    static std::string Text(HKEY key, const char* name)
    {
        // Asks twice: without a buffer to learn type and size, then with a buffer of exactly that
        // size. A value of another type, such as REG_DWORD, counts as missing too, as does any
        // failure of either call.
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return "<missing>";
        std::vector<char> buffer(size);
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS)
            return "<missing>";
        // Reads up to the first NUL, so it depends on stored text ending with one;
        // ValuesAreStoredQueriedAndDeleted checks that for text handed over without it.
        return std::string(buffer.data());
    }

    // Root of all files a test makes. Whatever is put below it goes away in TearDown.
    fs::path m_dir;
};

TEST_F(Registry, KeysAreCreatedOpenedAndDeleted)
{
    DWORD disposition = 0;
    HKEY sub = Create("Software\\ZnTest\\Sub", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The file is there after the first key, which shows that the missing folders were made as
    // well.
    EXPECT_TRUE(fs::exists(m_dir / "nested" / "registry.db"));
    HKEY again = Create("Software\\ZnTest\\Sub", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

    HKEY parent = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    // Starts as something other than null, so the check below proves that a failed open clears the
    // caller's handle.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);

    ASSERT_EQ(SetText(sub, "Name", "value"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZnTest"), ERROR_ACCESS_DENIED);  // has a subkey
    // The path is relative to the open parent, and the key goes although `sub` is still open on
    // it.
    EXPECT_EQ(RegDeleteKeyA(parent, "Sub"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Sub"), ERROR_FILE_NOT_FOUND);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent, "Sub", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // The old handle outlives its key: nothing to read, nothing to write.
    EXPECT_EQ(Text(sub, "Name"), "<missing>");
    // The write reports a deleted key and not an invalid handle: the handle itself is still good
    // and must be closed like the others below.
    EXPECT_EQ(SetText(sub, "Name", "again"), ERROR_KEY_DELETED);
    // A key made anew has none of the old values.
    HKEY fresh = Create("Software\\ZnTest\\Sub");
    // `sub` and `fresh` were opened under the same path, but the values written through `sub` went
    // with the old key.
    EXPECT_EQ(Text(fresh, "Name"), "<missing>");

    for (HKEY key : {sub, parent, fresh})
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle can be closed once; the second attempt is refused.
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    // The predefined root was not opened by anyone, yet closing it succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, TreesAreDeletedWholeAndNoFurther)
{
    HKEY game = Create("Software\\Game");
    HKEY deep = Create("Software\\Game\\A\\B");
    // The backslash is 0x5C and ] is 0x5D, so this name directly follows the range of names that
    // begin with "Software\Game\". A range that ends one step too far would take it along.
    HKEY sibling = Create("Software\\Game]");  // sorts right after "Game\\..."
    // Begins with the same letters but is no subkey of Game; matching on the bare text
    // "Software\Game" would delete it.
    HKEY prefix = Create("Software\\GameOver");
    for (HKEY key : {game, deep, sibling, prefix})
        ASSERT_EQ(SetText(key, "V", "1"), ERROR_SUCCESS);

    // A null subkey means the contents of the open key: its value V and the branch A\B go, while
    // the key stays and takes a new value below.
    EXPECT_EQ(RegDeleteTreeA(game, nullptr), ERROR_SUCCESS);  // empties Game, keeps it
    EXPECT_EQ(Text(game, "V"), "<missing>");
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Game\\A", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetText(game, "V", "2"), ERROR_SUCCESS);
    EXPECT_EQ(Text(sibling, "V"), "1");
    EXPECT_EQ(Text(prefix, "V"), "1");

    // A named subkey is removed itself, not just emptied, and its path is matched without regard
    // to letter case.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\game"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Game"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Text(sibling, "V"), "1");
    EXPECT_EQ(Text(prefix, "V"), "1");

    // On the root, a null subkey empties the whole store. `prefix` is then an open handle on a
    // deleted key and reads as missing.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, nullptr), ERROR_SUCCESS);  // everything
    EXPECT_EQ(Text(prefix, "V"), "<missing>");
    for (HKEY key : {game, deep, sibling, prefix})
        RegCloseKey(key);
}

TEST_F(Registry, ValuesAreStoredQueriedAndDeleted)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Greeting", "hello"), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, "Count", 42), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Greeting", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u);  // with its NUL
    // Three bytes cannot hold the six of "hello" with its NUL. The call must report the size
    // needed and leave the buffer alone, which the x in small[0] shows.
    char small[3] = {'x', 'x', 'x'};
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(Text(key, "Greeting"), "hello");

    DWORD number = 0;
    // The size is both input and output: it holds 6 from the query before and has to state the
    // room in `number` again.
    size = sizeof(number);
    ASSERT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 42u);
    // A REG_DWORD is four bytes, so two are refused.
    EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>("ab"), 2),
              ERROR_INVALID_PARAMETER);

    // Text without its NUL in the size, or with bytes after a NUL, is stored
    // up to the NUL and always ends with one.
    ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc\0def"), 7), ERROR_SUCCESS);
    // Seven bytes went in, "abc", a NUL and "def"; what is kept is "abc" and its NUL, four bytes.
    ASSERT_EQ(RegQueryValueExA(key, "Raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    // The size of 3 leaves out the NUL. Text can still read the value because one is added when it
    // is stored.
    ASSERT_EQ(RegSetValueExA(key, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("xyz"), 3), ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "Bare"), "xyz");

    ASSERT_EQ(RegDeleteValueA(key, "Greeting"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "Greeting"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Values stored together: all in the given order, or none when one is refused.
TEST_F(Registry, ValuesStoredTogetherAreAllOrNone)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Table", "old"), ERROR_SUCCESS);
    const DWORD number = 7;
    // The first and third entries name the same value, since letter case does not count, so order
    // decides. The third passes 10 bytes, "newer", a NUL and "tail", and is cut at the NUL.
    const ZnRegValue good[] = {
        {"Table", REG_SZ, reinterpret_cast<const BYTE*>("new"), 4},
        {"Count", REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)},
        {"TABLE", REG_SZ, reinterpret_cast<const BYTE*>("newer\0tail"), 10},  // the later one wins
    };
    ASSERT_EQ(ZnRegSetValuesTogether(key, good, 3), ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "Table"), "newer");
    DWORD read = 0, size = sizeof(read);
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(read, 7u);

    // The valid entry comes first on purpose of the check: if entries were stored one by one,
    // Table would read "lost" by the time Count is refused for its two bytes.
    const ZnRegValue refused[] = {
        {"Table", REG_SZ, reinterpret_cast<const BYTE*>("lost"), 5},
        {"Count", REG_DWORD, reinterpret_cast<const BYTE*>("ab"), 2},
    };
    EXPECT_EQ(ZnRegSetValuesTogether(key, refused, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Text(key, "Table"), "newer");
    // A null array is refused when the count says there are entries; with a count of 0 there is
    // nothing to read, and the call succeeds.
    EXPECT_EQ(ZnRegSetValuesTogether(key, nullptr, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZnRegSetValuesTogether(key, nullptr, 0), ERROR_SUCCESS);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // The right to write belongs to the handle, not the key: the same entries went in through
    // `key` above.
    EXPECT_EQ(ZnRegSetValuesTogether(readOnly, good, 3), ERROR_ACCESS_DENIED);
    // Deleted through its parent while this handle is open, so the call has a valid handle whose
    // key is gone.
    HKEY gone = Create("Software\\ZnTest\\Gone");
    ASSERT_EQ(RegDeleteKeyA(key, "Gone"), ERROR_SUCCESS);
    EXPECT_EQ(ZnRegSetValuesTogether(gone, good, 3), ERROR_KEY_DELETED);
    for (HKEY k : {key, readOnly, gone})
        RegCloseKey(k);
}

TEST_F(Registry, NamesAreComparedWithoutCase)
{
    HKEY scores = Create("Software\\Zn Game\\HighScores");
    ASSERT_EQ(SetText(scores, "Easy", "Ann?1200"), ERROR_SUCCESS);
    // Both handles lead to one key, so what is written through either is seen through the other.
    HKEY checks = Create("SOFTWARE\\zn game\\Highscores");  // the same key
    EXPECT_EQ(Text(checks, "EASY"), "Ann?1200");
    ASSERT_EQ(SetText(checks, "easy", "Bob?900"), ERROR_SUCCESS);  // replaces, keeps one value
    EXPECT_EQ(Text(scores, "Easy"), "Bob?900");
    EXPECT_EQ(RegDeleteValueA(scores, "EaSy"), ERROR_SUCCESS);
    EXPECT_EQ(Text(checks, "easy"), "<missing>");
    // Only the letter case is ignored.
    EXPECT_EQ(SetText(scores, "Name", "a"), ERROR_SUCCESS);
    // The trailing space makes this a different name.
    EXPECT_EQ(Text(scores, "Name "), "<missing>");
    RegCloseKey(scores);
    RegCloseKey(checks);
}

TEST_F(Registry, AccessRightsAndHandlesAreChecked)
{
    HKEY writable = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(writable, "A", "1"), ERROR_SUCCESS);
    HKEY readOnly = nullptr;
    // A second handle on the same key, with fewer rights; `writable` keeps its own.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(Text(readOnly, "A"), "1");
    EXPECT_EQ(SetText(readOnly, "A", "2"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "A"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(child, nullptr);

    // The address of a local variable: not null, but no handle that a registry call gave out. It
    // has to be refused, as the null handle is below.
    HKEY made_up = reinterpret_cast<HKEY>(&child);
    EXPECT_EQ(SetText(made_up, "A", "3"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(nullptr, "A", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // The refused writes and the refused delete left the value as it was.
    EXPECT_EQ(Text(writable, "A"), "1");
    RegCloseKey(readOnly);
    RegCloseKey(writable);
}

// A file that cannot be opened, or is no database, reads as an empty
// registry and refuses writes; it is left as it was.
TEST_F(Registry, UnusableFileReadsMissingAndRefusesWrites)
{
    fs::create_directories(m_dir);
    const std::string garbage(4096, '\x5a');
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the registry opens it.
    std::ofstream(m_dir / "garbage.db", std::ios::binary) << garbage;
    std::ofstream(m_dir / "plain-file") << "not a folder";
    fs::create_directories(m_dir / "folder.db");

    // Three ways to fail: a file whose content is no database, a path whose parent is a file and
    // not a folder, and a path that is itself a folder.
    struct Case { const char* name; fs::path path; } cases[] = {
        {"garbage", m_dir / "garbage.db"},
        {"below a file", m_dir / "plain-file" / "registry.db"},
        {"a folder", m_dir / "folder.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.path);
        HKEY key = nullptr;
        // The error code may differ from case to case, so the writes are just required to fail,
        // whereas reads must give ERROR_FILE_NOT_FOUND.
        EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        DWORD size = 0;
        // The root needs no opening, so value calls can be tried even though no key can be made.
        EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Anything", nullptr, nullptr, nullptr, &size),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_NE(SetText(HKEY_CURRENT_USER, "Anything", "x"), ERROR_SUCCESS);
        EXPECT_NE(RegDeleteValueA(HKEY_CURRENT_USER, "Anything"), ERROR_SUCCESS);
    }
    // Compared byte for byte after all the attempts, so a write that reported failure but still
    // touched the file would show.
    std::ifstream in(m_dir / "garbage.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);

    UseFile(m_dir / "good.db");  // and a usable file works again at once
    HKEY key = Create("Software\\ZnTest");
    EXPECT_EQ(SetText(key, "A", "1"), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, TwoThreadsWriteAndReadAtOnce)
{
    HKEY key = Create("Software\\ZnTest\\Shared");
    constexpr int kWrites = 200;
    std::atomic<int> failures{0};
    // Runs in both threads on one shared handle. Each thread has its own value names, apart from
    // "Last", which both overwrite. Failures are counted in an atomic and checked after the joins,
    // so the threads make no test assertions themselves.
    auto work = [&](const std::string& prefix, const std::string& other) {
        for (int i = 0; i < kWrites; ++i) {
            if (SetText(key, (prefix + std::to_string(i)).c_str(), std::to_string(i)) != ERROR_SUCCESS)
                ++failures;
            if (SetText(key, "Last", prefix) != ERROR_SUCCESS)
                ++failures;
            Text(key, (other + std::to_string(i)).c_str());  // may or may not be there yet
        }
    };
    // The prefixes are swapped, so each thread reads the names the other is writing.
    std::thread a(work, "A", "B");
    std::thread b(work, "B", "A");
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // Names do not overlap between the threads, so all 400 values must be there; a lost update
    // would show as "<missing>".
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(Text(key, ("A" + std::to_string(i)).c_str()), std::to_string(i));
        EXPECT_EQ(Text(key, ("B" + std::to_string(i)).c_str()), std::to_string(i));
    }
    // Either thread may have written last. What counts is that the text is one of the two whole.
    const std::string last = Text(key, "Last");
    EXPECT_TRUE(last == "A" || last == "B") << last;
    RegCloseKey(key);
}

// Static objects may write settings while the program ends.
TEST_F(Registry, WritesWhileTheProgramEndsAreKept)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A separate program is needed because the writes happen while a process shuts down. It
        // finds the registry file through the inherited environment.
        execl(REGISTRY_EXIT_WRITER, REGISTRY_EXIT_WRITER, static_cast<char*>(nullptr));
        // Reached when the program cannot be started. Leaving here keeps the child from running
        // the rest of the tests, and 127 fails the status check below.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // False if a signal ended the child, so a crash during its shutdown fails here.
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
    // The clash depends on timing, so it is tried many times, each round with a path where no file
    // exists yet.
    constexpr int kRounds = 150;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        UseFile(m_dir / ("round" + std::to_string(round)) / "registry.db");
        // The pipe serves as a starting gate: nothing is written to it, and a read on it returns
        // once the last write end is closed.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t children[2];
        for (int n = 0; n < 2; ++n) {
            children[n] = fork();
            ASSERT_GE(children[n], 0);
            if (children[n] == 0) {
                // The child holds a copy of the write end from the fork. If it stayed open, the
                // read below would wait forever.
                close(gate[1]);
                char go;
                (void)!read(gate[0], &go, 1);  // returns when the parent closes the gate
                HKEY key = nullptr;
                const std::string name = "Writer" + std::to_string(n);
                const bool kept = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0,
                                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS &&
                                  SetText(key, name.c_str(), "kept") == ERROR_SUCCESS;
                // Skips the test framework's and the parent's cleanup; the exit code carries the
                // result.
                _exit(kept ? 0 : 1);
            }
        }
        close(gate[0]);
        close(gate[1]);  // both start at once
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // Counted and not asserted, so the remaining rounds still run.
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
    // The text contains its own number and has a length that follows from it: 5 gives "value-5-"
    // and 105 x's, 900 is back at 100. The expected text can thus be rebuilt from the number, and
    // a cut or mixed value does not match.
    auto valueText = [](int i) { return "value-" + std::to_string(i) + "-" + std::string(100 + i % 900, 'x'); };
    int interrupted = 0;  // rounds that caught the writer in its stride
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HKEY own = nullptr;
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_ALL_ACCESS, &own);
            // Runs until the parent kills the process, so control does not return to the test code
            // in the child.
            for (int i = 0;; ++i) {
                SetText(own, "Progress", valueText(i));
                SetNumber(own, "Counter", static_cast<DWORD>(i));
            }
        }
        // 60, 100 and 140 milliseconds, so the rounds stop the writer at different points.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 40 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the signal ended the child, and that it had not stopped by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = Text(key, "Progress");
        ASSERT_NE(text, "<missing>");
        // "start" means the writer was stopped before its first write got through; such a round
        // has nothing to compare.
        if (text != "start") {
            ++interrupted;
            // Skips "value-" and reads digits up to the next dash: "value-17-xxx" gives 17.
            const int i = std::atoi(text.c_str() + std::strlen("value-"));
            EXPECT_EQ(text, valueText(i));
        }
        // The number is not compared with the text: the two are separate writes, and the kill may
        // fall between them.
        DWORD counter = 0, size = sizeof(counter);
        EXPECT_EQ(RegQueryValueExA(key, "Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&counter), &size),
                  ERROR_SUCCESS);
        // Also puts the marker back, so the next round can tell whether its own writer got
        // anything stored.
        EXPECT_EQ(SetText(key, "Progress", "start"), ERROR_SUCCESS);  // and the file still takes writes
    }
    // Without a round that stored something, the comparison above would not have run at all.
    EXPECT_GT(interrupted, 0);
    RegCloseKey(key);
}

}  // namespace
