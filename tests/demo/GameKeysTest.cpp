// How Gem Catcher matches its configurable keys against the render kernel's
// input: every code the keyboard settings dialog can store must fire exactly
// once per key press (by virtual key or by typed character, never both).
#include <gtest/gtest.h>

#include "demo/GameKeys.h"

namespace {

struct Case {
    int code;       // the KEYDEF's code
    unsigned vk;    // the key pressed (OnKeyDown)
    unsigned ch;    // the character it types (OnChar), 0 for none
    bool byKey;     // matched on OnKeyDown
    bool byChar;    // matched on OnChar
};

TEST(GameKeys, EveryKeyPressMatchesOnce)
{
    const Case cases[] = {
        {0x25 << 16, 0x25, 0, true, false},   // Left arrow
        {0x27 << 16, 0x25, 0, false, false},  // Right arrow, Left pressed
        {'p', 'P', 'p', true, false},         // p, typed without Shift
        {'P', 'P', 'P', true, false},         // P, with Shift: the same key
        {'5', '5', '5', true, false},         // a digit
        {32, 0x20, 32, true, false},          // Space
        {13, 0x0D, 13, true, false},          // Enter
        {',', 0xBC, ',', false, true},        // punctuation: only the character tells
        {'.', 0xBC, ',', false, false},       // another punctuation key
        {7340032, 0x70, 0, true, false},      // F1, stored as a number
        {0, 0, 0, false, false},              // nothing assigned
    };
    for (const Case& c : cases) {
        const KEYDEF key{"Action", c.code};
        EXPECT_EQ(KeyMatchesVirtualKey(key, c.vk), c.byKey) << "code " << c.code << " vk " << c.vk;
        if (c.ch) {
            EXPECT_EQ(KeyMatchesCharacter(key, c.ch), c.byChar) << "code " << c.code << " char " << c.ch;
        }
    }
}

TEST(GameKeys, Labels)
{
    const std::pair<int, const char*> cases[] = {
        {0x25 << 16, "Left"}, {32, "Space"}, {'p', "P"}, {',', ","}, {7340032, "7340032"},
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(KeyLabel(KEYDEF{"Action", code}), label);
}

TEST(GameKeys, TheDialogListsLeftRightPause)
{
    GameKeys keys;
    LIST<KEYDEF*> all = keys.All();
    ASSERT_EQ(all.GetCount(), 3);
    POSITION pos = all.GetHeadPosition();
    EXPECT_STREQ(all.GetNext(pos)->name, "Left");
    EXPECT_STREQ(all.GetNext(pos)->name, "Right");
    EXPECT_STREQ(all.GetNext(pos)->name, "Pause");
    EXPECT_EQ(keys.left.key, 2424832);
    EXPECT_EQ(keys.right.key, 2555904);
}

}  // namespace
