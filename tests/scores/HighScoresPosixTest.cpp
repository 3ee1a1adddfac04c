// High-score tables as only the Linux build keeps them: a writer killed at
// random (fork; Windows has its own with the real registry, in
// test_win32_real_registry).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/scores/HighScoresFixture.h"
#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

namespace {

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

namespace {

// A settings store that cannot keep changes: saves say so, the game can
// ask, and the player is told once (unless the game turns that off).
TEST_F(HighScores, AStoreThatKeepsNothingIsToldOnceAndCanBeAsked)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    const std::vector<HIGHSCORE> entries = {Entry("Ann", 900)};
    EXPECT_TRUE(m_game.TrySaveHighScoreTable(kTable, entries.data(), 1));
    EXPECT_TRUE(m_game.SettingsStoreWritable());

    TempFolder dir;
    std::ofstream(dir / "plain-file") << "not a folder";
    const std::string usable = RegistryFilePath();
    zntest::SetEnvironment("ZN_REGISTRY", (std::filesystem::path(dir / "plain-file") / "registry.db").c_str());
    ZnGameApp::SetSettingsStoreWarning(false);
    EXPECT_FALSE(m_game.TrySaveHighScoreTable(kTable, entries.data(), 1));
    EXPECT_FALSE(m_game.SettingsStoreWritable());
    EXPECT_TRUE(user.MessageBoxes().empty());
    ZnGameApp::SetSettingsStoreWarning(true);
    EXPECT_FALSE(m_game.TrySaveHighScoreTable(kTable, entries.data(), 1));
    EXPECT_FALSE(m_game.TrySaveHighScoreTable(kTable, entries.data(), 1));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].second.find("cannot be saved"), std::string::npos);

    zntest::SetEnvironment("ZN_REGISTRY", usable.c_str());
    EXPECT_TRUE(m_game.TrySaveHighScoreTable(kTable, entries.data(), 1));
    EXPECT_TRUE(m_game.SettingsStoreWritable());
}

}  // namespace
