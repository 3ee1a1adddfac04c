// A game's high-score tables in the registry, and the calls that read and
// write them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/ZnGameApp.h"
#include "engine/core/CMD5Checksum.h"
#include "engine/core/ZnReg.h"
#include "scores/ScoreKeys.h"
#include "tests/scores/ScoreTestGame.h"

namespace {

using HIGHSCORE = ZnGameApp::HIGHSCORE;

// Builds table entries, stores them through the game object and reads them back, so that a test
// can compare plain lists of scores. Save and Load go through the game's own calls, while Stored
// and PutSignedText reach the registry values directly, to inspect or plant what the game reads.
HIGHSCORE Entry(const char* name, int score, WORD year = 2007, WORD month = 6, WORD day = 20, WORD hour = 19,
                WORD minute = 47, WORD second = 12)
{
    HIGHSCORE e;
    e.name = name;
    e.score = score;
    // The first 0 is SYSTEMTIME's day of the week, which sits between month and day; the last is
    // the milliseconds.
    e.time = {year, month, 0, day, hour, minute, second, 0};
    return e;
}

std::vector<int> Scores(const std::vector<HIGHSCORE>& entries)
{
    std::vector<int> scores;
    for (const HIGHSCORE& e : entries)
        scores.push_back(e.score);
    return scores;
}

class HighScores : public testing::Test {
protected:
    void SetUp() override { m_game.ClearHighscoreTable(kTable); }

    void Save(const std::vector<int>& scores)
    {
        std::vector<HIGHSCORE> entries;
        for (int s : scores)
            entries.push_back(Entry("P", s));
        m_game.SaveHighScoreTable(kTable, entries.data(), static_cast<unsigned>(entries.size()));
    }
    std::vector<HIGHSCORE> Load(unsigned count)
    {
        std::vector<HIGHSCORE> entries(count);
        m_game.LoadHighScoreTable(kTable, entries.data(), count);
        return entries;
    }
    ZnString Stored(const char* subkey, const ZnString& name)
    {
        ZnString value;
        ZnReg key(m_game, subkey);
        key.Get(name, value);
        return value;
    }
    // Stores `text` as the table, with a check value that matches it.
    void PutSignedText(const ZnString& text)
    {
        // The digest covers head, text and tail joined in this order, but only the text itself is
        // stored. The digest goes under "NormalCheck", so a test can replace the text afterwards
        // and keep this check value.
        ZnString bytes = ZnString(zn_score_keys::kCheckHead) + text + zn_score_keys::kCheckTail;
        ZnReg(m_game, "HighScores").Put(kTable, text);
        ZnReg(m_game, "Highscores")
            .Put(ZnString(kTable) + "Check",
                 CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(bytes.c_str()), bytes.GetLength()));
    }

    static constexpr const char* kTable = "Normal";
    ScoreTestGame m_game;
};

}  // namespace
