/*
 * Checks, without touching a folder, how a new player's file name is chosen from the existing ones
 * and which stored names count as plain file names.
 */
#include <gtest/gtest.h>

#include "players/PlayerFiles.h"

namespace {

struct NumberingCase {
    std::vector<ZnString> existing;
    const char* next;  // "" when no file may be made
};

// Paths with the numbers 0 to PLAYER_FILE_SLOTS - 1, so that none is left for a new player.
std::vector<ZnString> AllNumbered()
{
    std::vector<ZnString> names;
    for (int i = 0; i < PLAYER_FILE_SLOTS; ++i) {
        ZnString name;
        name.appendf("/data/PLAYER%d.PLR", i);
        names.push_back(name);
    }
    return names;
}

TEST(PlayerFiles, NumbersNewPlayersWithTheLowestFreeSlot)
{
    // In the second case 0, 2 and 5 are taken, so 1 comes next. -3 and 120 are no slot numbers, so
    // the fourth case starts at 0.
    const NumberingCase cases[] = {
        {{}, "PLAYER0.PLR"},
        {{"/d/PLAYER0.PLR", "/d/PLAYER2.PLR", "/d/player5.plr"}, "PLAYER1.PLR"},
        {{"/d/PLAYER0.PLR", "/d/PLAYER1.PLR", "/d/PLAYER2.PLR", "/d/player5.plr"}, "PLAYER3.PLR"},
        {{"PLAYER-3.PLR", "PLAYER120.PLR", "Default Player.plr", "notes.plr"}, "PLAYER0.PLR"},
        {{"C:\\games\\data\\Player0.plr"}, "PLAYER1.PLR"},  // names after the last "\" too
        {AllNumbered(), ""},
    };
    for (const NumberingCase& c : cases)
        EXPECT_STREQ(NewPlayerFileName(c.existing), c.next) << (c.existing.empty() ? "" : c.existing[0].c_str());
}

TEST(PlayerFiles, OnlyPlainNamesNameAPlayerFile)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Default Player.plr", true}, {"PLAYER7.PLR", true},   {"Zoë.plr", true},
        {"", false},                  {"../x.plr", false},     {"..", false},
        {"sub/x.plr", false},         {"sub\\x.plr", false},   {"/etc/passwd", false},
        {"C:x.plr", false},           {"..\\..\\x.plr", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainPlayerFileName(c.name), c.plain) << c.name;
    // The length 11 counts the NUL (5 + 1 + 5 characters); without it only "a.plr", a plain name,
    // would be passed.
    EXPECT_FALSE(IsPlainPlayerFileName(ZnString("a.plr\0/../b", 11)));  // a NUL cuts the name short
}

}  // namespace
