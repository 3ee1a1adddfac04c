// Local high-score tables in the registry (the test registry of this build).
#include <chrono>

#include "tests/scores/HighScoresFixture.h"
#include "tests/support/ChildProcess.h"

// The text and the reading back are checked apart, so an error made alike in writing and reading
// still shows. The third entry has score 0 and ends the table: the text holds two entries.
TEST_F(HighScores, StoresTheTableTextAndReadsItBack)
{
    std::vector<HIGHSCORE> entries = {Entry("Ann", 1200), Entry("Bob", 900, 2007, 6, 21, 10, 15, 0), Entry("", 0)};
    m_game.SaveHighScoreTable(kTable, entries.data(), 3);
    // Name, score and time are joined by "?", the time as 14 digits: 2007, 6, 21, 10, 15, 0
    // becomes 20070621101500.
    EXPECT_EQ(Stored("HighScores", kTable), "Ann?1200?20070620194712?Bob?900?20070621101500");
    EXPECT_FALSE(Stored("Highscores", "NormalCheck").IsEmpty());

    // Four entries are asked for and two are stored, so the last two come back with score 0.
    std::vector<HIGHSCORE> loaded = Load(4);
    EXPECT_EQ(Scores(loaded), (std::vector<int>{1200, 900, 0, 0}));
    EXPECT_EQ(loaded[1].name, "Bob");
    EXPECT_EQ(loaded[1].time.wYear, 2007);
    EXPECT_EQ(loaded[1].time.wDay, 21);
    EXPECT_EQ(loaded[1].time.wHour, 10);
    EXPECT_EQ(loaded[1].time.wMinute, 15);
}

// `before` is saved first, `count` is the length of the table, `index` the place AddHighscore
// returns (0xFFFFFFFF when the score does not enter), `after` the scores expected in memory and in
// the registry.
struct RankCase {
    std::vector<int> before;
    unsigned count;
    int score;
    unsigned index;
    std::vector<int> after;
};

class HighScoreRanking : public HighScores, public testing::WithParamInterface<RankCase> {};

TEST_P(HighScoreRanking, RanksAndStores)
{
    const RankCase& c = GetParam();
    Save(c.before);
    std::vector<HIGHSCORE> entries(c.count);
    // `entries` starts blank, and `c.before` reaches AddHighscore only through the registry, so
    // the call has to load the table itself before it ranks.
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("New", c.score), entries.data(), c.count, true), c.index);
    EXPECT_EQ(Scores(entries), c.after);
    EXPECT_EQ(Scores(Load(c.count)), c.after);  // saved also when it did not enter
}

// The new score takes the place of the first entry smaller than itself. That explains the two
// cases with -5: in 900, 0, 0 nothing is smaller, so it stays out; in -3, -7, 0 the -7 at index 1
// is smaller, so it enters there although a free entry counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreRanking,
    testing::Values(RankCase{{900, 700, 500, 300}, 4, 500, 3, {900, 700, 500, 500}},  // equal ranks after; 300 out
                    RankCase{{900, 700, 500, 300}, 4, 1000, 0, {1000, 900, 700, 500}},
                    RankCase{{900, 700, 500, 300}, 4, 100, 0xFFFFFFFF, {900, 700, 500, 300}},
                    RankCase{{900}, 3, 5, 1, {900, 5, 0}},               // a free entry takes any positive score
                    RankCase{{900}, 3, -5, 0xFFFFFFFF, {900, 0, 0}},     // ... and never a negative one
                    RankCase{{}, 2, 7, 0, {7, 0}},
                    RankCase{{-3, -7}, 3, -5, 1, {-3, -5, -7}}));

// The entry comes in with the year 1999, which must be replaced; its name must stay.
TEST_F(HighScores, AddedEntryGetsTheCurrentTime)
{
    std::vector<HIGHSCORE> entries(2);
    SYSTEMTIME before;
    GetSystemTime(&before);
    ASSERT_EQ(m_game.AddHighscore(kTable, Entry("New", 5, 1999), entries.data(), 2, false), 0u);
    EXPECT_EQ(entries[0].time.wYear, before.wYear);
    EXPECT_EQ(entries[0].name, "New");
    EXPECT_EQ(Scores(Load(2))[0], 0);  // save false: nothing stored
}

// Saving is asked for, yet the table's value must not even come into being. A 0 cannot rank in an
// empty table, whose free entries are 0 too.
TEST_F(HighScores, ZeroScoreWritesNothing)
{
    std::vector<HIGHSCORE> entries(2);
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("Zero", 0), entries.data(), 2, true), 0xFFFFFFFF);
    ZnString value;
    EXPECT_FALSE(ZnReg(m_game, "HighScores").Get(kTable, value));
}

// Either a null array or a count of 0 means no room. Without the early return the first call would
// write through null, and the others would overwrite `one`, whose 42 must survive.
TEST_F(HighScores, NoRoomMeansNothingIsReadOrWritten)
{
    Save({900});
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("New", 5), nullptr, 3, true), 0xFFFFFFFF);
    HIGHSCORE one = Entry("Keep", 42);
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("New", 5), &one, 0, true), 0xFFFFFFFF);
    m_game.LoadHighScoreTable(kTable, &one, 0);
    EXPECT_EQ(one.score, 42);
    EXPECT_EQ(Scores(Load(1)), (std::vector<int>{900}));
}

// Names round-trip as the text allows: "?" turns into a space, the rest stays.
struct NameCase {
    const char* name;
    const char* readBack;
};

class HighScoreNames : public HighScores, public testing::WithParamInterface<NameCase> {};

// "?" separates the fields, so one left inside a name would shift all that follows it. The second
// entry is there to show that reading is still in step after the odd name.
TEST_P(HighScoreNames, RoundTrip)
{
    std::vector<HIGHSCORE> entries = {Entry(GetParam().name, 10), Entry("After", 5)};
    m_game.SaveHighScoreTable(kTable, entries.data(), 2);
    std::vector<HIGHSCORE> loaded = Load(2);
    EXPECT_EQ(loaded[0].name, GetParam().readBack);
    EXPECT_EQ(Scores(loaded), (std::vector<int>{10, 5}));
    EXPECT_EQ(loaded[1].name, "After");
}

// An empty name with a score of 10 is a full entry: the score, not the name, marks the end of a
// table.
INSTANTIATE_TEST_SUITE_P(Table, HighScoreNames,
                         testing::Values(NameCase{"Who?", "Who "}, NameCase{"?a?b?", " a b "},
                                         NameCase{"R&D #1", "R&D #1"}, NameCase{"a=b%20c", "a=b%20c"},
                                         NameCase{"  two  spaces ", "  two  spaces "},
                                         NameCase{"Ren\xC3\xA9", "Ren\xC3\xA9"},
                                         NameCase{"tab\there\nline", "tab\there\nline"}, NameCase{"", ""}));

// Names in any script and in the bytes files already hold: each entry is kept
// through saving, reloading and adding (a name's bytes once made the table
// read as empty on Windows, and the next score overwrote every entry), and
// comes back as UTF-8, bytes that are no UTF-8 read as Windows-1252.
TEST_F(HighScores, NamesInAnyEncodingKeepEveryEntry)
{
    struct Case {
        const char* name;
        int score;
        const char* readBack = nullptr;  // the name itself when null
    } cases[] = {
        {"Ann", 900},
        {"Zo\xC3\xAB", 800},
        {"\xCE\xA9mega", 700},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 600},
        {"\xF0\x9F\x8E\xAE Gamer", 500},
        {"Ren\xE9", 450, "Ren\xC3\xA9"},                         // Windows-1252
        {"\x80uro \x9F", 400, "\xE2\x82\xAC" "uro \xC5\xB8"},     // Windows-1252's own letters
        {"bad \xC3( \xED\xA0\x80", 300, "bad \xC3\x83( \xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // no UTF-8
        {"Bob", 200},
    };
    const unsigned count = std::size(cases) + 1;
    std::vector<HIGHSCORE> entries(count);
    for (const Case& c : cases)
        m_game.AddHighscore(kTable, Entry(c.name, c.score), entries.data(), count, true);
    std::vector<HIGHSCORE> loaded = Load(count);
    for (unsigned i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaded[i].score, cases[i].score) << i;
        EXPECT_EQ(std::string(loaded[i].name.c_str()), cases[i].readBack ? cases[i].readBack : cases[i].name) << i;
    }
    // Reloaded and extended: nothing lost.
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("Last", 100), entries.data(), count, true), count - 1);
    loaded = Load(count);
    EXPECT_EQ(loaded[5].name, "Ren\xC3\xA9");
    EXPECT_EQ(loaded[count - 1].name, "Last");
}

// Tables written by earlier builds are read: raw Windows-1252 bytes under a
// check value of those bytes, and the same table as the settings store gives
// it back in UTF-8 when the single-byte functions wrote it (check value over
// the single bytes).
TEST_F(HighScores, TablesOfEarlierBuildsRead)
{
    const ZnString single = "Ren\xE9?450?20070620194712?Ann?300?20070620194712";
    for (const ZnString& stored : {single, ZnString("Ren\xC3\xA9?450?20070620194712?Ann?300?20070620194712")}) {
        PutSignedText(single);
        ZnReg(m_game, "HighScores").Put(kTable, stored);
        std::vector<HIGHSCORE> loaded = Load(3);
        EXPECT_EQ(Scores(loaded), (std::vector<int>{450, 300, 0})) << stored.c_str();
        EXPECT_EQ(loaded[0].name, "Ren\xC3\xA9");
    }
}

// After a failed check only the first score is set to 0; entries 2 and 3 keep what the caller had
// in them. A reader must therefore stop at the first 0 and not trust what comes after it.
TEST_F(HighScores, ChangedTextReadsAsEmptyAndLeavesTheRestAlone)
{
    Save({900, 700});
    ZnString text = Stored("HighScores", kTable);
    text.replace("900", "901");
    // Only the text is put back. The check value is still the one made for 900, so the two no
    // longer agree.
    ZnReg(m_game, "HighScores").Put(kTable, text);
    std::vector<HIGHSCORE> entries = {Entry("A", 1), Entry("B", 2), Entry("C", 3)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 3);
    EXPECT_EQ(Scores(entries), (std::vector<int>{0, 2, 3}));
}

// Each part saves a good table again first, so that just one thing is wrong at a time: no check
// value, a table of the wrong type, a check value of the wrong type.
TEST_F(HighScores, MissingOrWrongTypedValuesReadAsEmpty)
{
    Save({900});
    ZnReg(m_game, "Highscores").Delete("NormalCheck");
    EXPECT_EQ(Scores(Load(2))[0], 0);

    Save({900});
    ZnReg(m_game, "HighScores").Put(kTable, DWORD{900});  // a number where a text belongs
    EXPECT_EQ(Scores(Load(2))[0], 0);

    Save({900});
    ZnReg(m_game, "Highscores").Put("NormalCheck", DWORD{1});
    EXPECT_EQ(Scores(Load(2))[0], 0);
}

struct TextCase {
    const char* text;
    std::vector<int> scores;  // read into three entries that held 7, 8, 9
};

class HighScoreTexts : public HighScores, public testing::WithParamInterface<TextCase> {};

// These texts get past the check value, so what ends the reading is their own form. The old scores
// 7, 8 and 9 show which entries were written.
TEST_P(HighScoreTexts, ReadAsFarAsTheyAreWellFormed)
{
    PutSignedText(GetParam().text);
    std::vector<HIGHSCORE> entries = {Entry("x", 7), Entry("y", 8), Entry("z", 9)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 3);
    EXPECT_EQ(Scores(entries), GetParam().scores) << GetParam().text;
}

// A text that ends early writes a 0 into the next entry: 5, 0, 9. A malformed time stops the
// reading without that 0, after its own score is stored: 5, 8, 9. A fourth entry in the text is
// ignored when three are asked for.
INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreTexts,
    testing::Values(TextCase{"A?5?20070620194712", {5, 0, 9}},                        // the end reads as score 0
                    TextCase{"A?5?2007062019471?B?4?20070620194712", {5, 8, 9}},      // 13 digits: stop
                    TextCase{"A?5?2007O620194712?B?4?20070620194712", {5, 8, 9}},     // a letter O
                    TextCase{"A?x?20070620194712?B?4?20070620194712", {0, 8, 9}},     // no score
                    TextCase{"A?5?20070620194712?B?4?20070620194712?C?3?20070620194712?D?2?2", {5, 4, 3}},
                    TextCase{"?5?20070620194712", {5, 0, 9}}));                       // empty name

// Name and score are taken before the time is judged, so a time of three digits leaves a mixed
// entry: new name, new score, old year.
TEST_F(HighScores, MalformedTimeKeepsTheEntrysOldTime)
{
    PutSignedText("A?5?123");
    std::vector<HIGHSCORE> entries = {Entry("x", 7, 1999)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 1);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].score, 5);
    EXPECT_EQ(entries[0].time.wYear, 1999);
}

// The score must beat the last of `count` entries. With 900, 700, 500 and a count of 3, 500 only
// ties and fails while 501 passes; with a count of 4 the last entry is free, so 1 is enough.
TEST_F(HighScores, GotHighscore)
{
    EXPECT_TRUE(m_game.GotHighscore(kTable, 1, 3));  // missing table
    EXPECT_FALSE(m_game.GotHighscore(kTable, -1, 3));
    EXPECT_FALSE(m_game.GotHighscore(kTable, 0, 3));
    Save({900, 700, 500});
    EXPECT_FALSE(m_game.GotHighscore(kTable, 500, 3));
    EXPECT_TRUE(m_game.GotHighscore(kTable, 501, 3));
    EXPECT_TRUE(m_game.GotHighscore(kTable, 1, 4));
    m_game.ClearHighscoreTable(kTable);
    EXPECT_TRUE(m_game.GotHighscore(kTable, 1, 3));
    EXPECT_FALSE(Stored("Highscores", "NormalCheck").IsEmpty());  // the check value stays
}

// A table saved under one name must not show up under another, which reads as empty.
TEST_F(HighScores, TablesAreSeparate)
{
    Save({900});
    std::vector<HIGHSCORE> other(2);
    m_game.LoadHighScoreTable("Hard", other.data(), 2);
    EXPECT_EQ(other[0].score, 0);
}

namespace {

// The table the saver below stores as its save number i: a lead of 1000 + i,
// then i % 4 + 1 entries more, so that its text and check value change in
// length and content from one save to the next.
std::vector<HIGHSCORE> SavedTable(int i)
{
    std::vector<HIGHSCORE> entries = {Entry("Lead", 1000 + i)};
    for (int k = 0; k <= i % 4; ++k)
        entries.push_back(Entry("Next", 900 - k, 2007, 6, 20, 19, 47, static_cast<WORD>(i % 60)));
    return entries;
}

// Another instance of the game, saving the table args[0] over and over.
ZN_TEST_CHILD(endless_table_saver)
{
    ScoreTestGame game;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // if nobody ends it
    for (int i = 1; std::chrono::steady_clock::now() < end; ++i) {
        const std::vector<HIGHSCORE> entries = SavedTable(i % 100000);
        game.SaveHighScoreTable(args[0].c_str(), entries.data(), static_cast<unsigned>(entries.size()));
    }
    return 1;
}

}  // namespace

// Two instances of a game at once: while one saves, the other's loads find
// the old table or the new one, never a text without its check value (which
// would read as empty, and the next save would store the emptiness).
TEST_F(HighScores, LoadsWhileAnotherInstanceSavesFindWholeTables)
{
    const std::vector<HIGHSCORE> first = SavedTable(0);
    m_game.SaveHighScoreTable(kTable, first.data(), static_cast<unsigned>(first.size()));
    zntest::ChildProcess saver("endless_table_saver", {kTable});
    ASSERT_TRUE(saver.Started());
    int loads = 0, mismatched = 0, tablesSeen = 0, lastLead = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((loads < 500 || tablesSeen < 50) && std::chrono::steady_clock::now() < deadline) {
        std::vector<HIGHSCORE> loaded = Load(6);
        ++loads;
        std::vector<int> whole = Scores(SavedTable(loaded[0].score - 1000));
        whole.resize(loaded.size(), 0);
        if (loaded[0].score == 0 || Scores(loaded) != whole) {
            ++mismatched;
            continue;
        }
        if (loaded[0].score != lastLead)
            ++tablesSeen;
        lastLead = loaded[0].score;
    }
    saver.Kill();
    EXPECT_EQ(mismatched, 0) << "of " << loads << " loads";
    EXPECT_GE(tablesSeen, 50) << "the saver hardly saved in " << loads << " loads";
}

// A table's check value is kept under the table's name plus "Check", so the
// tables T and T + "Check" (without regard to case) cannot both be kept: the
// one stored first keeps its place, the other is refused and the game is told.
TEST_F(HighScores, ATableNamedLikeAnotherTablesCheckValueIsRefused)
{
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {{"Easy", "EasyCheck"}, {"EasyCheck", "Easy"}, {"easy", "EASYCHECK"}, {"Zoë", "ZoëCheck"}};
    const std::vector<HIGHSCORE> kept = {Entry("Ann", 900), Entry("Bob", 800)};
    const std::vector<HIGHSCORE> refused = {Entry("Cy", 500)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ZnReg tables(m_game, "HighScores");
        for (const char* name : {c.first, c.second})
            for (const char* suffix : {"", "Check", "CheckCheck"})
                tables.Delete(ZnString(name) + suffix);
        EXPECT_TRUE(m_game.TrySaveHighScoreTable(c.first, kept.data(), 2));
        EXPECT_FALSE(m_game.TrySaveHighScoreTable(c.second, refused.data(), 1));
        m_game.SaveHighScoreTable(c.second, refused.data(), 1);
        std::vector<HIGHSCORE> first(3), second(3);
        m_game.LoadHighScoreTable(c.first, first.data(), 3);
        m_game.LoadHighScoreTable(c.second, second.data(), 3);
        EXPECT_EQ(Scores(first), (std::vector<int>{900, 800, 0}));
        EXPECT_EQ(second[0].score, 0);
    }
    // Alone, a name that ends in "Check" is a table like any other.
    EXPECT_TRUE(m_game.TrySaveHighScoreTable("LastCheck", kept.data(), 2));
    std::vector<HIGHSCORE> alone(2);
    m_game.LoadHighScoreTable("LastCheck", alone.data(), 2);
    EXPECT_EQ(Scores(alone), (std::vector<int>{900, 800}));
}
