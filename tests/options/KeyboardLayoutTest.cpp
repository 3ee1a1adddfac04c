/*
 * Checks how InitializeKeyboardLayout reconciles the key codes compiled into a game with those in
 * its settings file, without opening a dialog. A test writes the file, hands over a list of
 * pointers to local KEYDEF records, and then looks at both the records and the file, since either
 * side can be changed by the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ZnGameApp.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "options/KEYDEF.h"
#include "tests/support/Environment.h"

namespace {

namespace fs = std::filesystem;

class KeyGame : public ZnGameApp {
public:
    KeyGame() : ZnGameApp("Keyboard Layout Test") {}
};

class KeyboardLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path holds the process id and the test's name, so tests running at the same time do
        // not share a file.
        path = fs::temp_directory_path() /
               ("zn-keys-" + std::to_string(zntest::CurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
        fs::remove(path);
    }
    void TearDown() override { fs::remove(path); }
    // Binary mode here and in Read keeps line ends as written, so the text can be compared byte
    // for byte.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The list carries pointers only; the caller's records must outlive the call that fills them
    // in.
    LIST<KEYDEF*> List(std::initializer_list<KEYDEF*> keys)
    {
        LIST<KEYDEF*> list;
        for (KEYDEF* k : keys)
            list.AddTail(k);
        return list;
    }

    fs::path path;
    KeyGame game;
};

TEST_F(KeyboardLayout, LoadsStoredCodesAndRepairsMissingEntries)
{
    // Three kinds of entry at once: Fire and Duck have codes, Jump is there but empty, Left is
    // absent. Other belongs to no record and must survive.
    Write("; keys\n[Keys]\nFire=65\nJump=\nDuck=32\nOther=1\n");
    KEYDEF fire{"Fire", 32}, jump{"Jump", 2490368}, left{"Left", 2424832}, duck{"Duck", 13};
    ZnInifile ini(path.string().c_str());
    game.InitializeKeyboardLayout(List({&fire, &jump, &left, &duck}), ini, "Keys");

    EXPECT_EQ(fire.key, 65);          // stored code wins
    EXPECT_EQ(jump.key, 2490368);     // empty entry: compiled-in code, written back
    EXPECT_EQ(left.key, 2424832);     // missing entry: added
    EXPECT_EQ(duck.key, 32);
    EXPECT_STREQ(fire.name, "Fire");  // names are the game's own texts
    EXPECT_STREQ(ini.GetValue("Keys", "Jump"), "2490368");
    EXPECT_STREQ(ini.GetValue("Keys", "Left"), "2424832");
    EXPECT_STREQ(ini.GetValue("Keys", "Other"), "1");
    // Written to disk at once, the comment kept.
    EXPECT_EQ(Read().rfind("; keys\n", 0), 0u);
    EXPECT_NE(Read().find("Left=2424832"), std::string::npos);
}

TEST_F(KeyboardLayout, OddStoredCodesLoadAsNumbersRead)
{
    Write("[Keys]\nA=abc\nB=-5\nC=99999999999\nD=32\nE=32\nF=12x\n");
    KEYDEF a{"A", 1}, b{"B", 1}, c{"C", 1}, d{"D", 1}, e{"E", 1}, f{"F", 1};
    game.InitializeKeyboardLayout(List({&a, &b, &c, &d, &e, &f}), ZnInifile(path.string().c_str()), "Keys");
    EXPECT_EQ(a.key, 0);
    EXPECT_EQ(b.key, -5);
    // Too large for an int, so it stops at the highest one, 2^31 - 1. Text without leading digits
    // gives 0, and "12x" is read up to the x.
    EXPECT_EQ(c.key, 2147483647);
    EXPECT_EQ(d.key, 32);  // duplicates load unchanged
    EXPECT_EQ(e.key, 32);
    EXPECT_EQ(f.key, 12);
    EXPECT_STREQ(ZnInifile(path.string().c_str()).GetValue("Keys", "A"), "abc");  // nothing rewritten
}

TEST_F(KeyboardLayout, EmptyListTouchesNothing)
{
    game.InitializeKeyboardLayout(LIST<KEYDEF*>(), ZnInifile(path.string().c_str()), "Keys");
    // SetUp removed the file, so its existence would mean that an empty list still caused a write.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(KeyboardLayout, NegativeCompiledCodeIsWrittenUnsigned)
{
    KEYDEF odd{"Odd", -1};
    ZnInifile ini(path.string().c_str());
    game.InitializeKeyboardLayout(List({&odd}), ini, "Keys");
    // The file gets 2^32 - 1 for -1, while the record keeps its signed value.
    EXPECT_STREQ(ini.GetValue("Keys", "Odd"), "4294967295");
    EXPECT_EQ(odd.key, -1);
}

}  // namespace
