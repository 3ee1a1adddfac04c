// The local high-score tables: each a text value in the registry under the
// game's key, with its check value beside it. Nothing is cached; every call
// reads or writes the registry afresh.
#include <vector>

#include "engine/core/ZnReg.h"
#include "scores/HighScoreText.h"

namespace {

// "HighScores" holds the tables, "Highscores" their check values: the registry
// compares key names without case, so both are one subkey.
const char kTableKey[] = "HighScores";
const char kCheckKey[] = "Highscores";

ZnString CheckValueName(const ZnString& table) { return table + "Check"; }

}  // namespace

void ZnGameApp::SaveHighScoreTable(ZnString table, const HIGHSCORE* entries, unsigned count)
{
    // The table and its check value in one commit: a game killed in between
    // would leave a table that reads as empty. The check value's subkey is
    // this one.
    const ZnString text = HighScoreTableText(entries, count);
    ZnReg(*this, kTableKey).PutTogether({{table, text}, {CheckValueName(table), HighScoreCheckValue(text)}});
}

void ZnGameApp::LoadHighScoreTable(ZnString table, HIGHSCORE* entries, unsigned count) const
{
    if (!entries || count == 0)
        return;
    ZnString text;
    {
        ZnReg tables(*this, kTableKey);
        if (!ZnConstReg(tables.Key(), "").Get(table, text) || text.IsEmpty()) {
            entries[0].score = 0;
            return;
        }
    }
    ZnString stored;
    ZnReg checks(*this, kCheckKey);
    if (!ZnConstReg(checks.Key(), "").Get(CheckValueName(table), stored) ||
        !HighScoreCheckMatches(text, stored)) {
        entries[0].score = 0;  // edited by hand: reads as empty
        return;
    }
    ReadHighScoreTableText(text, entries, count);
}

unsigned ZnGameApp::AddHighscore(ZnString table, HIGHSCORE entry, HIGHSCORE* entries, unsigned count, bool save)
{
    // Without room for entries there is nothing to rank into, and saving would
    // wipe the stored table.
    if (entry.score == 0 || !entries || count == 0)
        return 0xFFFFFFFF;
    LoadHighScoreTable(table, entries, count);
    unsigned result = 0xFFFFFFFF;
    for (unsigned i = 0; i < count; ++i) {
        if (entries[i].score < entry.score) {
            for (unsigned k = count - 1; k > i; --k)
                entries[k] = entries[k - 1];
            GetSystemTime(&entry.time);
            entries[i] = entry;
            result = i;
            break;
        }
    }
    if (save)
        SaveHighScoreTable(table, entries, count);
    return result;
}

bool ZnGameApp::GotHighscore(ZnString table, int score, unsigned count) const
{
    if (score == 0 || count == 0)
        return false;
    std::vector<HIGHSCORE> entries(count);
    LoadHighScoreTable(table, entries.data(), count);
    for (const HIGHSCORE& entry : entries)
        if (entry.score < score)
            return true;
    return false;
}

void ZnGameApp::ClearHighscoreTable(ZnString table)
{
    ZnReg(*this, kTableKey).Delete(table);
}
