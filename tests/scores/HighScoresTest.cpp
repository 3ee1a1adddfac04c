// Local high-score tables in the registry (the test registry of this build).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "app/ZnGameApp.h"
#include "engine/core/CMD5Checksum.h"
#include "engine/core/ZnReg.h"
#include "scores/ScoreKeys.h"
#include "tests/scores/ScoreTestGame.h"

namespace {

using HIGHSCORE = ZnGameApp::HIGHSCORE;

HIGHSCORE Entry(const char* name, int score, WORD year = 2007, WORD month = 6, WORD day = 20, WORD hour = 19,
                WORD minute = 47, WORD second = 12)
{
    HIGHSCORE e;
    e.name = name;
    e.score = score;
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
        ZnString bytes = ZnString(zn_score_keys::kCheckHead) + text + zn_score_keys::kCheckTail;
        ZnReg(m_game, "HighScores").Put(kTable, text);
        ZnReg(m_game, "Highscores")
            .Put(ZnString(kTable) + "Check",
                 CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(bytes.c_str()), bytes.GetLength()));
    }

    static constexpr const char* kTable = "Normal";
    ScoreTestGame m_game;
};

TEST_F(HighScores, StoresTheTableTextAndReadsItBack)
{
    std::vector<HIGHSCORE> entries = {Entry("Ann", 1200), Entry("Bob", 900, 2007, 6, 21, 10, 15, 0), Entry("", 0)};
    m_game.SaveHighScoreTable(kTable, entries.data(), 3);
    EXPECT_EQ(Stored("HighScores", kTable), "Ann?1200?20070620194712?Bob?900?20070621101500");
    EXPECT_FALSE(Stored("Highscores", "NormalCheck").IsEmpty());

    std::vector<HIGHSCORE> loaded = Load(4);
    EXPECT_EQ(Scores(loaded), (std::vector<int>{1200, 900, 0, 0}));
    EXPECT_EQ(loaded[1].name, "Bob");
    EXPECT_EQ(loaded[1].time.wYear, 2007);
    EXPECT_EQ(loaded[1].time.wDay, 21);
    EXPECT_EQ(loaded[1].time.wHour, 10);
    EXPECT_EQ(loaded[1].time.wMinute, 15);
}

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
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("New", c.score), entries.data(), c.count, true), c.index);
    EXPECT_EQ(Scores(entries), c.after);
    EXPECT_EQ(Scores(Load(c.count)), c.after);  // saved also when it did not enter
}

INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreRanking,
    testing::Values(RankCase{{900, 700, 500, 300}, 4, 500, 3, {900, 700, 500, 500}},  // equal ranks after; 300 out
                    RankCase{{900, 700, 500, 300}, 4, 1000, 0, {1000, 900, 700, 500}},
                    RankCase{{900, 700, 500, 300}, 4, 100, 0xFFFFFFFF, {900, 700, 500, 300}},
                    RankCase{{900}, 3, 5, 1, {900, 5, 0}},               // a free entry takes any positive score
                    RankCase{{900}, 3, -5, 0xFFFFFFFF, {900, 0, 0}},     // ... and never a negative one
                    RankCase{{}, 2, 7, 0, {7, 0}},
                    RankCase{{-3, -7}, 3, -5, 1, {-3, -5, -7}}));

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

TEST_F(HighScores, ZeroScoreWritesNothing)
{
    std::vector<HIGHSCORE> entries(2);
    EXPECT_EQ(m_game.AddHighscore(kTable, Entry("Zero", 0), entries.data(), 2, true), 0xFFFFFFFF);
    ZnString value;
    EXPECT_FALSE(ZnReg(m_game, "HighScores").Get(kTable, value));
}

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

TEST_P(HighScoreNames, RoundTrip)
{
    std::vector<HIGHSCORE> entries = {Entry(GetParam().name, 10), Entry("After", 5)};
    m_game.SaveHighScoreTable(kTable, entries.data(), 2);
    std::vector<HIGHSCORE> loaded = Load(2);
    EXPECT_EQ(loaded[0].name, GetParam().readBack);
    EXPECT_EQ(Scores(loaded), (std::vector<int>{10, 5}));
    EXPECT_EQ(loaded[1].name, "After");
}

INSTANTIATE_TEST_SUITE_P(Table, HighScoreNames,
                         testing::Values(NameCase{"Who?", "Who "}, NameCase{"?a?b?", " a b "},
                                         NameCase{"R&D #1", "R&D #1"}, NameCase{"a=b%20c", "a=b%20c"},
                                         NameCase{"  two  spaces ", "  two  spaces "},
                                         NameCase{"Ren\xE9 M\xFCller", "Ren\xE9 M\xFCller"},
                                         NameCase{"Ren\xC3\xA9", "Ren\xC3\xA9"},
                                         NameCase{"tab\there\nline", "tab\there\nline"}, NameCase{"", ""}));

TEST_F(HighScores, ChangedTextReadsAsEmptyAndLeavesTheRestAlone)
{
    Save({900, 700});
    ZnString text = Stored("HighScores", kTable);
    text.replace("900", "901");
    ZnReg(m_game, "HighScores").Put(kTable, text);
    std::vector<HIGHSCORE> entries = {Entry("A", 1), Entry("B", 2), Entry("C", 3)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 3);
    EXPECT_EQ(Scores(entries), (std::vector<int>{0, 2, 3}));
}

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

TEST_P(HighScoreTexts, ReadAsFarAsTheyAreWellFormed)
{
    PutSignedText(GetParam().text);
    std::vector<HIGHSCORE> entries = {Entry("x", 7), Entry("y", 8), Entry("z", 9)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 3);
    EXPECT_EQ(Scores(entries), GetParam().scores) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreTexts,
    testing::Values(TextCase{"A?5?20070620194712", {5, 0, 9}},                        // the end reads as score 0
                    TextCase{"A?5?2007062019471?B?4?20070620194712", {5, 8, 9}},      // 13 digits: stop
                    TextCase{"A?5?2007O620194712?B?4?20070620194712", {5, 8, 9}},     // a letter O
                    TextCase{"A?x?20070620194712?B?4?20070620194712", {0, 8, 9}},     // no score
                    TextCase{"A?5?20070620194712?B?4?20070620194712?C?3?20070620194712?D?2?2", {5, 4, 3}},
                    TextCase{"?5?20070620194712", {5, 0, 9}}));                       // empty name

TEST_F(HighScores, MalformedTimeKeepsTheEntrysOldTime)
{
    PutSignedText("A?5?123");
    std::vector<HIGHSCORE> entries = {Entry("x", 7, 1999)};
    m_game.LoadHighScoreTable(kTable, entries.data(), 1);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].score, 5);
    EXPECT_EQ(entries[0].time.wYear, 1999);
}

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

TEST_F(HighScores, TablesAreSeparate)
{
    Save({900});
    std::vector<HIGHSCORE> other(2);
    m_game.LoadHighScoreTable("Hard", other.data(), 2);
    EXPECT_EQ(other[0].score, 0);
}

// A game killed while it saves a table leaves the old table or the new one,
// each with its own check value: never a table that reads as empty.
TEST_F(HighScores, WriterKilledAtRandomLeavesATableThatReads)
{
    // Table i of the writer: i + 1000 for "Lead", then i % 7 + 1 entries more.
    auto table = [](int i) {
        std::vector<HIGHSCORE> entries = {Entry("Lead", 1000 + i)};
        for (int k = 0; k <= i % 7; ++k)
            entries.push_back(Entry("Next", 900 - k, 2007, 6, 20, 19, 47, static_cast<WORD>(i % 60)));
        return entries;
    };
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 chance(seed);
    std::uniform_int_distribution<int> delayUs(0, 1000);
    std::uniform_int_distribution<int> begun(2, 4);  // the save under way when the kill comes
    constexpr int kRounds = 250;
    int mismatched = 0;
    int pastTheFirst = 0;  // rounds that found a later table than the first
    for (int round = 0; round < kRounds; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(started[0]);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // if nobody kills it
            for (int i = round * 100000;; ++i) {
                (void)!write(started[1], "s", 1);  // save i begins
                std::vector<HIGHSCORE> entries = table(i);
                m_game.SaveHighScoreTable(kTable, entries.data(), static_cast<unsigned>(entries.size()));
                if (std::chrono::steady_clock::now() > end)
                    _exit(1);
            }
        }
        close(started[1]);
        // Past its first tables whatever the load on the machine: kill it at any moment from now.
        char s;
        for (int k = begun(chance); k > 0; --k)
            ASSERT_EQ(read(started[0], &s, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(chance)));
        kill(writer, SIGKILL);
        close(started[0]);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // A whole table of the writer: the lead's score names the rest.
        const std::vector<HIGHSCORE> loaded = Load(9);
        const int i = loaded[0].score - 1000;
        std::vector<int> whole = Scores(table(i));
        whole.resize(loaded.size(), 0);
        if (loaded[0].score == 0 || Scores(loaded) != whole)
            ++mismatched;
        else if (i > round * 100000)
            ++pastTheFirst;
    }
    EXPECT_EQ(mismatched, 0) << "of " << kRounds;
    EXPECT_GT(pastTheFirst, kRounds / 2) << "of " << kRounds;
}

}  // namespace
