// The same storage tests on both back ends. PostgreSQL runs when
// ZN_PG_TEST_DSN names a server (./dev test starts one); each test gets a
// schema of its own there.
#include "tools/scoreserver/ScoreStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

enum class Backend { Sqlite, Postgres };

class ScoreStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        std::string unique = std::to_string(getpid()) + "_" + std::to_string(counter++);
        if (GetParam() == Backend::Sqlite) {
            std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_store_" + unique);
            std::filesystem::create_directories(dir);
            m_dir = dir;
            m_location = (dir / "scores.db").string();
        } else {
            const char* dsn = std::getenv("ZN_PG_TEST_DSN");
            if (!dsn || !*dsn)
                GTEST_SKIP() << "no PostgreSQL test server: set ZN_PG_TEST_DSN (see tools/scoreserver/pg-test-cluster.sh)";
            m_admin = PQconnectdb(dsn);
            ASSERT_EQ(PQstatus(m_admin), CONNECTION_OK) << PQerrorMessage(m_admin);
            PQsetNoticeProcessor(m_admin, [](void*, const char*) {}, nullptr);
            m_schema = "zn_test_" + unique;
            Exec("CREATE SCHEMA " + m_schema);
            m_location = std::string("pg:") + dsn + " options='-csearch_path=" + m_schema + "'";
        }
    }
    void TearDown() override {
        if (m_admin) {
            Exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
            PQfinish(m_admin);
        }
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    void Exec(const std::string& sql) {
        PGresult* result = PQexec(m_admin, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(m_admin);
        PQclear(result);
    }
    std::unique_ptr<ScoreStore> Open() {
        std::string error;
        auto store = OpenScoreStore(m_location, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::vector<ScoreEntry> Top(ScoreStore& store, const std::string& game, int limit = 100) {
        std::vector<ScoreEntry> entries;
        std::string error;
        EXPECT_TRUE(store.Top(game, limit, entries, error)) << error;
        return entries;
    }

    std::string m_location;
    std::filesystem::path m_dir;
    PGconn* m_admin = nullptr;
    std::string m_schema;
};

TEST_P(ScoreStoreTest, RanksByScoreThenTime) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    EXPECT_EQ(store->Add("G", {{"Bob", 900, "20070621101500"},
                               {"Ann", 1200, "20070620194712"},
                               {"Cy", 900, "20070101000000"},
                               {"Neg", -3, "20070101000000"}},
                         error),
              4)
        << error;
    EXPECT_EQ(Top(*store, "G"), (std::vector<ScoreEntry>{{"Ann", 1200, "20070620194712"},
                                                         {"Cy", 900, "20070101000000"},
                                                         {"Bob", 900, "20070621101500"},
                                                         {"Neg", -3, "20070101000000"}}));
    EXPECT_EQ(Top(*store, "G", 2).size(), 2u);
    EXPECT_TRUE(Top(*store, "Other").empty());
}

TEST_P(ScoreStoreTest, StoresEachEntryOncePerGame) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    ScoreEntry ann{"Ann", 1200, "20070620194712"};
    EXPECT_EQ(store->Add("G", {ann, ann}, error), 1) << error;
    EXPECT_EQ(store->Add("G", {ann, {"Ann", 1200, "20070620194713"}}, error), 1) << error;
    EXPECT_EQ(store->Add("H", {ann}, error), 1) << error;  // another game has its own table
    EXPECT_EQ(Top(*store, "G").size(), 2u);
    EXPECT_EQ(Top(*store, "H").size(), 1u);
    std::vector<std::string> games;
    ASSERT_TRUE(store->Games(games, error)) << error;
    EXPECT_EQ(games, (std::vector<std::string>{"G", "H"}));
}

TEST_P(ScoreStoreTest, KeepsHostileTextAsData) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    std::vector<ScoreEntry> odd = {{"x'); DROP TABLE scores; --", 5, "20070620194712"},
                                   {"Ren\xC3\xA9 \"q\" \\ %_", 4, "20070620194712"},
                                   {"tab\tbell\a", 3, "20070620194712"}};
    std::string game = "G'; DELETE FROM scores; --";
    EXPECT_EQ(store->Add(game, odd, error), 3) << error;
    EXPECT_EQ(Top(*store, game), odd);
}

TEST_P(ScoreStoreTest, SurvivesReopening) {
    std::string error;
    {
        auto store = Open();
        ASSERT_TRUE(store);
        ASSERT_EQ(store->Add("G", {{"Ann", 1, "20070620194712"}}, error), 1) << error;
    }
    auto again = Open();
    ASSERT_TRUE(again);
    EXPECT_EQ(Top(*again, "G").size(), 1u);
}

// Two servers (two connections) receive the same entries at the same moment:
// each entry is stored once and counted as new by exactly one of them.
TEST_P(ScoreStoreTest, SameEntryAtTwoServersIsStoredOnce) {
    auto first = Open();
    auto second = Open();
    ASSERT_TRUE(first && second);
    const int rounds = 40;
    std::atomic<int> added{0}, failures{0};
    std::atomic<bool> go{false};
    auto run = [&](ScoreStore* store) {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) {
            std::string error;
            int n = store->Add("G", {{"P" + std::to_string(i), i + 1, "20070620194712"}}, error);
            if (n < 0)
                ++failures;
            else
                added += n;
        }
    };
    std::thread a(run, first.get()), b(run, second.get());
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(added, rounds);
    EXPECT_EQ(Top(*first, "G", 1000).size(), static_cast<size_t>(rounds));
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(ScoreStore, OpenReportsWhyItFailed) {
    std::string error;
    EXPECT_FALSE(OpenScoreStore("/nonexistent-folder/x/scores.db", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(OpenScoreStore("pg:host=127.0.0.1 port=1 connect_timeout=2", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(OpenScoreStore("", error));
}

}  // namespace
