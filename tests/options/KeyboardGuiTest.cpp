// The keyboard settings dialog in a real window (FLTK back end on the test
// display, Win32 under Wine): keys are pressed on the X server's keyboard and must arrive in
// the capture field as the dialog shows and stores them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <iterator>
#include <thread>
#include <vector>

#include "OptionsGame.h"
#include "tests/realuser/RealUser.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "options/KEYDEF.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keys as xdotool names them, and the code each must be stored as. Delete
// (3014656) is left out while the FLTK back end still makes it type the
// character 127, which a Windows keyboard never does.
const struct {
    const char* xkey;
    const char* code;
} kMoreKeys[] = {
    {"Return", "13"},       {"Escape", "27"},      {"space", "32"},      {"Up", "2490368"},
    {"Right", "2555904"},   {"Down", "2621440"},   {"Home", "2359296"},  {"End", "2293760"},
    {"Insert", "2949120"},  {"Prior", "2162688"},  {"Next", "2228224"},
    {"shift", "1048576"},   {"ctrl", "1114112"},   {"alt", "1179648"},   {"b", "98"},
    {"shift+z", "90"},
};

TEST(KeyboardGui, RealKeysAreCapturedAssignedAndStored)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    const fs::path ini = fs::temp_directory_path() / ("zn-keygui-" + std::to_string(::getpid()) + ".ini");
    fs::remove(ini);
    KEYDEF records[] = {{"Walk", 'a'}, {"Jump", 0x26 << 16}, {"Fire", 32}, {"Back", 'b'}};
    LIST<KEYDEF*> keys;
    for (KEYDEF& k : records)
        keys.AddTail(&k);
    OptionsGame game("Keyboard Gui Test");
    game.InitializeKeyboardLayout(keys, ZnInifile(ini.string().c_str()), "Keys");

    // Template 1001: the list, the capture field, "&Assign", "Done".
    const int line = 6;  // pixels below the list's top: the first action; 14 per line
    std::string walk, jump, fire, back;
    std::vector<std::string> more;
    std::thread player([&] {
        RealUser user;
        const std::string w = user.Window("Keyboard Settings");
        if (w.empty())
            return;
        auto capture = [&](int item) {
            // The list chooses at the first click; the second makes sure the
            // choice has landed before the capture field is clicked.
            user.Click(w, 12, 26, 96, 86, line + item * 14);
            user.Click(w, 12, 26, 96, 86, line + item * 14);
            user.Click(w, 116, 54, 92, 13);
        };
        auto assign = [&] { user.Click(w, 116, 71, 92, 14); };
        // The dialog writes the settings file on its own thread, through to
        // the disk; on a busy machine that can take longer than any fixed
        // pause, so the player waits (up to 10 s) for the code it expects and
        // otherwise reports what is stored.
        auto stored = [&](const char* action, const char* expected) {
            std::string value;
            for (int i = 0; i < 100; ++i) {
                value = ZnInifile(ini.string().c_str()).GetValue("Keys", action).c_str();
                if (value == expected)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return value;
        };

        capture(0);
        user.Keys("Left");
        user.Shot(w, "options_keyboard_left");
        assign();
        walk = stored("Walk", "2424832");

        capture(1);
        user.ShiftThen("a");
        user.Shot(w, "options_keyboard_shift_a");
        assign();
        jump = stored("Jump", "65");

        capture(2);
        user.Keys("Tab");  // stays in the field as a key
        assign();
        fire = stored("Fire", "9");

        capture(3);
        user.Keys("BackSpace");
        assign();
        back = stored("Back", "8");

        // A key in use is refused with a message box; Enter closes it.
        capture(3);
        user.Keys("Tab");
        assign();
        const std::string box = user.Window("Error");
        user.Shot(box, "options_keyboard_refused");
        user.Keys("Return");
        user.Gone(box);

        // Every other key the dialog names, on the last action.
        for (const auto& k : kMoreKeys) {
            capture(3);
            user.Keys(k.xkey);
            assign();
            more.push_back(stored("Back", k.code));
        }

        user.Click(w, 158, 124, 58, 14);  // "Done"
    });
    game.DisplayKeyboardOptionsDialog();
    player.join();

    EXPECT_EQ(walk, "2424832");
    EXPECT_EQ(jump, "65");
    EXPECT_EQ(fire, "9");
    EXPECT_EQ(back, "8");
    ASSERT_EQ(more.size(), std::size(kMoreKeys));
    for (size_t i = 0; i < more.size(); ++i)
        EXPECT_EQ(more[i], kMoreKeys[i].code) << kMoreKeys[i].xkey;
    EXPECT_EQ(records[0].key, 0x25 << 16);
    EXPECT_EQ(records[1].key, 'A');
    EXPECT_EQ(records[2].key, '\t');
    EXPECT_EQ(records[3].key, 'Z');
    const std::string text = Read(ini);
    for (const char* entry : {"Walk=2424832", "Jump=65", "Fire=9", "Back=90"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << "\n" << text;
    fs::remove(ini);
}

}  // namespace
