// A table's text and check value are the same bytes on every platform: the
// names' UTF-8, and the MD5 digest of the fixed texts around the table text,
// as an independent MD5 (CMake's, at configure time) computes it.
#include <gtest/gtest.h>

#include "engine/core/ZnReg.h"
#include "tests/scores/ScoreTestGame.h"

namespace {

using HIGHSCORE = ZnGameApp::HIGHSCORE;

HIGHSCORE Entry(const char* name, int score, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    HIGHSCORE e;
    e.name = name;
    e.score = score;
    e.time = {year, month, 0, day, hour, minute, second, 0};
    return e;
}

TEST(CheckValue, TableTextAndCheckValueAreTheIndependentOnes)
{
    ScoreTestGame game("Check Value Test");
    game.ClearHighscoreTable("Normal");
    const HIGHSCORE entries[] = {
        Entry("Zo\xC3\xAB", 1200, 2007, 6, 20, 19, 47, 12),  // "Zoë"
        Entry("Ann", 900, 2007, 6, 21, 8, 5, 9),
    };
    game.SaveHighScoreTable("Normal", entries, 2);

    ZnString text, check;
    ZnReg(game, "HighScores").Get("Normal", text);
    ZnReg(game, "Highscores").Get("NormalCheck", check);
    EXPECT_EQ(text, ZN_EXPECTED_TABLE_TEXT);
    EXPECT_EQ(check, ZN_EXPECTED_CHECK_VALUE);

    HIGHSCORE loaded[3];
    game.LoadHighScoreTable("Normal", loaded, 3);
    EXPECT_EQ(loaded[0].name, "Zo\xC3\xAB");
    EXPECT_EQ(loaded[1].score, 900);
    EXPECT_EQ(loaded[2].score, 0);
}

}  // namespace
