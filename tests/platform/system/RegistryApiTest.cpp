// The registry's functions as games call them: the same results from the
// Linux stand-in and from the real registry on Windows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/system/RegistryCalls.h"
#include "tests/support/ScratchRegistry.h"

namespace {

// Each test gets an empty registry of its own.
class RegistryApi : public RegistryCalls {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without its
    // scratch registry.
    void SetUp() override { ASSERT_TRUE(m_registry.Ready()); }

    // A member of the fixture, which gtest builds anew for each test, so it lasts exactly as long
    // as that test.
    zntest::ScratchRegistry m_registry;
};

TEST_F(RegistryApi, KeysAreCreatedOpenedAndDeleted)
{
    DWORD disposition = 0;
    HKEY sub = Create("Software\\ZnTest\\Sub", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY again = Create("Software\\ZnTest\\Sub", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

    HKEY parent = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    // Non-null at first, so the check below proves that a failed open clears the handle.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);

    ASSERT_EQ(SetText(sub, "Name", "value"), ERROR_SUCCESS);
    // RegDeleteKeyA takes no subtree along. The parent must lose "Sub" first, which works although
    // `sub` is still open on it.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZnTest"), ERROR_ACCESS_DENIED);  // has a subkey
    EXPECT_EQ(RegDeleteKeyA(parent, "Sub"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Sub"), ERROR_FILE_NOT_FOUND);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent, "Sub", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // The old handle outlives its key: nothing to read, nothing to write.
    EXPECT_EQ(Text(sub, "Name"), "<missing>");
    EXPECT_EQ(SetText(sub, "Name", "again"), ERROR_KEY_DELETED);
    // A key made anew has none of the old values.
    HKEY fresh = Create("Software\\ZnTest\\Sub");
    EXPECT_EQ(Text(fresh, "Name"), "<missing>");

    for (HKEY key : {sub, parent, fresh})
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The loop has already closed this handle, so a second close finds nothing. The predefined
    // root below differs: closing it succeeds.
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryApi, TreesAreDeletedWholeAndNoFurther)
{
    HKEY game = Create("Software\\Game");
    HKEY deep = Create("Software\\Game\\A\\B");
    // "\" is 0x5C and "]" is 0x5D, so in byte order this name follows directly after everything
    // under "Game\". A deletion range one step too wide would take it, and one matching the bare
    // prefix "Game" would take "GameOver".
    HKEY sibling = Create("Software\\Game]");  // sorts right after "Game\\..."
    HKEY prefix = Create("Software\\GameOver");
    for (HKEY key : {game, deep, sibling, prefix})
        ASSERT_EQ(SetText(key, "V", "1"), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteTreeA(game, nullptr), ERROR_SUCCESS);  // empties Game, keeps it
    EXPECT_EQ(Text(game, "V"), "<missing>");
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Game\\A", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    // The emptied key still accepts writes through its old handle, where a deleted key would
    // answer ERROR_KEY_DELETED.
    EXPECT_EQ(SetText(game, "V", "2"), ERROR_SUCCESS);
    EXPECT_EQ(Text(sibling, "V"), "1");
    EXPECT_EQ(Text(prefix, "V"), "1");

    // Given a name, the call removes the key itself as well as its contents, and finds it in
    // another letter case.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\game"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Game"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Text(sibling, "V"), "1");
    EXPECT_EQ(Text(prefix, "V"), "1");

    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, nullptr), ERROR_SUCCESS);  // everything
    EXPECT_EQ(Text(prefix, "V"), "<missing>");
    for (HKEY key : {game, deep, sibling, prefix})
        RegCloseKey(key);
}

TEST_F(RegistryApi, ValuesAreStoredQueriedAndDeleted)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Greeting", "hello"), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, "Count", 42), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // Without a data buffer the query succeeds and reports just the type and the size, which is
    // how a caller learns how much to allocate.
    ASSERT_EQ(RegQueryValueExA(key, "Greeting", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u);  // with its NUL
    char small[3] = {'x', 'x', 'x'};
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    // The size comes back as the 6 bytes needed, not the 3 offered, and the buffer keeps its 'x':
    // nothing is half copied.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(Text(key, "Greeting"), "hello");

    DWORD number = 0;
    // The size is read as well as written by each query. It still holds 6 here and must be set to
    // this buffer's 4.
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
    ASSERT_EQ(RegQueryValueExA(key, "Raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // Seven bytes were given, but "abc" and its NUL make 4.
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(RegSetValueExA(key, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("xyz"), 3), ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "Bare"), "xyz");

    ASSERT_EQ(RegDeleteValueA(key, "Greeting"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "Greeting"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Values stored together: all in the given order, or none when one is refused.
TEST_F(RegistryApi, ValuesStoredTogetherAreAllOrNone)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Table", "old"), ERROR_SUCCESS);
    const DWORD number = 7;
    // The first and third entries name the same value in different case, so the order decides it.
    // The third passes 10 bytes, "newer", a NUL and "tail", and is cut at the NUL as a single
    // write would be.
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

    // The first entry would be accepted by itself and the second has a bad size. "newer" surviving
    // shows that the good entry was not stored ahead of the refusal.
    const ZnRegValue refused[] = {
        {"Table", REG_SZ, reinterpret_cast<const BYTE*>("lost"), 5},
        {"Count", REG_DWORD, reinterpret_cast<const BYTE*>("ab"), 2},
    };
    EXPECT_EQ(ZnRegSetValuesTogether(key, refused, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Text(key, "Table"), "newer");
    // A null array is an error only when the count claims entries; with 0 there is nothing to
    // store and the call succeeds.
    EXPECT_EQ(ZnRegSetValuesTogether(key, nullptr, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZnRegSetValuesTogether(key, nullptr, 0), ERROR_SUCCESS);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(ZnRegSetValuesTogether(readOnly, good, 3), ERROR_ACCESS_DENIED);
    HKEY gone = Create("Software\\ZnTest\\Gone");
    ASSERT_EQ(RegDeleteKeyA(key, "Gone"), ERROR_SUCCESS);
    // `gone` was opened before its key was deleted, so the handle is valid but has no key to write
    // to.
    EXPECT_EQ(ZnRegSetValuesTogether(gone, good, 3), ERROR_KEY_DELETED);
    for (HKEY k : {key, readOnly, gone})
        RegCloseKey(k);
}

TEST_F(RegistryApi, NamesAreComparedWithoutCase)
{
    HKEY scores = Create("Software\\Zn Game\\HighScores");
    ASSERT_EQ(SetText(scores, "Easy", "Ann?1200"), ERROR_SUCCESS);
    HKEY checks = Create("SOFTWARE\\zn game\\Highscores");  // the same key
    EXPECT_EQ(Text(checks, "EASY"), "Ann?1200");
    ASSERT_EQ(SetText(checks, "easy", "Bob?900"), ERROR_SUCCESS);  // replaces, keeps one value
    EXPECT_EQ(Text(scores, "Easy"), "Bob?900");
    // Removes the value under yet another spelling. Had the write of "easy" added a second value
    // beside "Easy", one would still be found on the next line.
    EXPECT_EQ(RegDeleteValueA(scores, "EaSy"), ERROR_SUCCESS);
    EXPECT_EQ(Text(checks, "easy"), "<missing>");
    // Only the letter case is ignored.
    EXPECT_EQ(SetText(scores, "Name", "a"), ERROR_SUCCESS);
    EXPECT_EQ(Text(scores, "Name "), "<missing>");
    RegCloseKey(scores);
    RegCloseKey(checks);
}

TEST_F(RegistryApi, AccessRightsAndHandlesAreChecked)
{
    HKEY writable = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(writable, "A", "1"), ERROR_SUCCESS);
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(Text(readOnly, "A"), "1");
    EXPECT_EQ(SetText(readOnly, "A", "2"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "A"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;  // (creating it below readOnly: RegistryTest.cpp)
    // The address of a local: non-null, yet no open or create call returned it.
    HKEY made_up = reinterpret_cast<HKEY>(&child);
    EXPECT_EQ(SetText(made_up, "A", "3"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(nullptr, "A", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // The writable handle confirms that the refused write and delete changed nothing.
    EXPECT_EQ(Text(writable, "A"), "1");
    RegCloseKey(readOnly);
    RegCloseKey(writable);
}

// Values read together come back as RegQueryValueExA gives each: bytes with
// the text's NUL, the type, or missing; the names without regard to case.
TEST_F(RegistryApi, ValuesReadTogetherAnswerEachAsAReadOfItsOwn)
{
    HKEY key = Create("Software\\ZnTest");
    ASSERT_EQ(SetText(key, "Table", "Zo\xC3\xAB?100"), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, "Count", 7), ERROR_SUCCESS);
    std::vector<ZnRegRead> values(3);
    values[0].name = "TABLE";
    values[1].name = "Count";
    values[2].name = "Missing";
    // The call succeeds as a whole even though one name is missing; each entry carries its own
    // status.
    ASSERT_EQ(ZnRegQueryValuesTogether(key, values), ERROR_SUCCESS);
    EXPECT_EQ(values[0].status, ERROR_SUCCESS);
    EXPECT_EQ(values[0].type, REG_SZ);
    // Nine bytes: the "ë" takes two in UTF-8, the other characters six, and the NUL one. The
    // explicit length keeps that NUL in the expected string.
    EXPECT_EQ(values[0].data, std::string("Zo\xC3\xAB?100", 9));
    EXPECT_EQ(values[1].status, ERROR_SUCCESS);
    EXPECT_EQ(values[1].type, REG_DWORD);
    // The number 7 as stored, lowest byte first.
    EXPECT_EQ(values[1].data, std::string("\x07\0\0\0", 4));
    EXPECT_EQ(values[2].status, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(values[2].data.empty());
    RegCloseKey(key);
}

// A file that cannot be opened, or is no database, reads as an empty
// registry and refuses writes; it is left as it was.
TEST_F(RegistryApi, TwoThreadsWriteAndReadAtOnce)
{
    HKEY key = Create("Software\\ZnTest\\Shared");
    constexpr int kWrites = 200;
    std::atomic<int> failures{0};
    // Each thread writes names of its own prefix, looks up the other's, and contends for the
    // shared "Last". Failures are counted in an atomic because both threads add to it, and checked
    // after the joins.
    auto work = [&](const std::string& prefix, const std::string& other) {
        for (int i = 0; i < kWrites; ++i) {
            if (SetText(key, (prefix + std::to_string(i)).c_str(), std::to_string(i)) != ERROR_SUCCESS)
                ++failures;
            if (SetText(key, "Last", prefix) != ERROR_SUCCESS)
                ++failures;
            Text(key, (other + std::to_string(i)).c_str());  // may or may not be there yet
        }
    };
    std::thread a(work, "A", "B");
    std::thread b(work, "B", "A");
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // All 400 values must be there, so neither thread's writes displaced the other's.
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(Text(key, ("A" + std::to_string(i)).c_str()), std::to_string(i));
        EXPECT_EQ(Text(key, ("B" + std::to_string(i)).c_str()), std::to_string(i));
    }
    const std::string last = Text(key, "Last");
    // Either thread may have written last, but the value must be one whole write.
    EXPECT_TRUE(last == "A" || last == "B") << last;
    RegCloseKey(key);
}

// Static objects may write settings while the program ends.

}  // namespace
