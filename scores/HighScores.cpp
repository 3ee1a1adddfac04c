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
const char kCheckSuffix[] = "Check";

ZnString CheckValueName(const ZnString& table) { return table + kCheckSuffix; }

// A table's check value is kept under the table's name plus "Check", so the
// tables T and T + "Check" would overwrite each other. Whichever of the two
// is in use keeps its place; the other is refused. A table is in use when its
// text is stored; T + "Check" also when its own check value is (T's check
// value would otherwise look like that table's text).
bool TakenByAnotherTable(const ZnReg& tables, const ZnString& table)
{
    ZnString ignored;
    const int base = table.GetLength() - static_cast<int>(sizeof kCheckSuffix - 1);
    if (base >= 0 && table.Mid(base).CompareNoCase(kCheckSuffix) == 0 && tables.Get(table.Left(base), ignored))
        return true;  // table + "Check" names the check value of the table in front
    return tables.Get(CheckValueName(CheckValueName(table)), ignored);  // table + "Check" is a table
}

}  // namespace

bool ZnGameApp::TrySaveHighScoreTable(ZnString table, const HIGHSCORE* entries, unsigned count)
{
    ZnReg tables(*this, kTableKey);
    if (!tables.IsOpen()) {
        WarnIfSettingsStoreUnwritable();
        return false;
    }
    if (TakenByAnotherTable(tables, table))
        return false;
    // The table and its check value in one commit: a game killed in between
    // would leave a table that reads as empty.
    const ZnString text = HighScoreTableText(entries, count);
    const bool stored = tables.PutTogether({{table, text}, {CheckValueName(table), HighScoreCheckValue(text)}});
    if (!stored)
        WarnIfSettingsStoreUnwritable();
    return stored;
}

void ZnGameApp::SaveHighScoreTable(ZnString table, const HIGHSCORE* entries, unsigned count)
{
    TrySaveHighScoreTable(table, entries, count);
}

void ZnGameApp::LoadHighScoreTable(ZnString table, HIGHSCORE* entries, unsigned count) const
{
    if (!entries || count == 0)
        return;
    // Both values at one moment: another instance of the game saving in
    // between would otherwise pair an old text with a new check value, and
    // the table would read (and be saved back) as empty.
    ZnString text, stored;
    ZnReg(*this, kTableKey).GetTogether({{table, &text, nullptr}, {CheckValueName(table), &stored, nullptr}});
    if (text.IsEmpty() || !HighScoreCheckMatches(text, stored)) {
        entries[0].score = 0;  // missing, or edited by hand: reads as empty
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
