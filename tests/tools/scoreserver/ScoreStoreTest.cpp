// The same storage tests on both back ends. PostgreSQL runs when
// ZN_PG_TEST_DSN names a server (./dev test starts one); each test gets a
// schema of its own there.
#include "tools/scoreserver/ScoreStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

enum class Backend { Sqlite, Postgres };

// Each test runs once per back end on a store of its own. SetUp() prepares an empty place and
// leaves its address in m_location; Open() can then be called several times in a test, and the
// stores it gives share that place, which is how reopening and two servers are tested. TearDown()
// removes the place again.
class ScoreStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The counter tells the tests of one process apart and the process id tells apart
        // processes that run at the same time, so folder and schema names do not collide.
        static std::atomic<int> counter{0};
        std::string unique = std::to_string(getpid()) + "_" + std::to_string(counter++);
        if (GetParam() == Backend::Sqlite) {
            std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_store_" + unique);
            std::filesystem::create_directories(dir);
            m_dir = dir;
            m_location = (dir / "scores.db").string();
        } else {
            const char* dsn = std::getenv("ZN_PG_TEST_DSN");
            // Skipping here also skips the test body, but TearDown() still runs, with m_admin null
            // and m_dir empty, and its two checks then leave it nothing to do.
            if (!dsn || !*dsn)
                GTEST_SKIP() << "no PostgreSQL test server: set ZN_PG_TEST_DSN (see tools/scoreserver/pg-test-cluster.sh)";
            m_admin = PQconnectdb(dsn);
            ASSERT_EQ(PQstatus(m_admin), CONNECTION_OK) << PQerrorMessage(m_admin);
            // Drops notices, such as the ones PostgreSQL sends about objects a DROP with CASCADE
            // takes along, which libpq would otherwise print to stderr.
            PQsetNoticeProcessor(m_admin, [](void*, const char*) {}, nullptr);
            m_schema = "zn_test_" + unique;
            Exec("CREATE SCHEMA " + m_schema);
            // The search path makes unqualified table names resolve inside this test's schema.
            // Because the option is appended as another keyword, the DSN must be in the
            // "key=value" form and not a URI.
            m_location = std::string("pg:") + dsn + " options='-csearch_path=" + m_schema + "'";
        }
    }
    void TearDown() override {
        if (m_admin) {
            // CASCADE is needed because the schema still holds the store's tables. This has to
            // come before PQfinish, which ends the connection it runs on.
            Exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
            PQfinish(m_admin);
        }
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    // For statements without rows: a SELECT answers PGRES_TUPLES_OK and would be reported as a
    // failure. A failure does not stop the test, and the result is freed either way.
    void Exec(const std::string& sql) {
        PGresult* result = PQexec(m_admin, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(m_admin);
        PQclear(result);
    }
    // Reports a failure and then returns the null pointer, since the fatal ASSERT macros cannot be
    // used in a function that returns a value. Callers therefore check the pointer before using
    // it.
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
    // Added out of rank order. Cy and Bob both have 900, and Cy comes first for the earlier time;
    // the negative score goes last.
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
    // The duplicate inside one call counts once, so 1 and not 2. In the next call the known entry
    // adds nothing, and the same name and score one second later counts as a new play.
    EXPECT_EQ(store->Add("G", {ann, ann}, error), 1) << error;
    EXPECT_EQ(store->Add("G", {ann, {"Ann", 1200, "20070620194713"}}, error), 1) << error;
    EXPECT_EQ(store->Add("H", {ann}, error), 1) << error;  // another game has its own table
    EXPECT_EQ(Top(*store, "G").size(), 2u);
    EXPECT_EQ(Top(*store, "H").size(), 1u);
    std::vector<std::string> games;
    ASSERT_TRUE(store->Games("", 100, games, error)) << error;
    EXPECT_EQ(games, (std::vector<std::string>{"G", "H"}));
}

TEST_P(ScoreStoreTest, KeepsHostileTextAsData) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    // Quotes that would end an SQL string, a backslash, the LIKE wildcards and control characters.
    // The scores fall from 5 to 3 so that Top() returns the rows in the order of this list and the
    // two can be compared whole.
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
    // Both threads spin on this until they have been started, so that their calls of Add() overlap
    // instead of running one after the other.
    std::atomic<bool> go{false};
    auto run = [&](ScoreStore* store) {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) {
            std::string error;
            // A failure is -1 and is counted apart, because adding it to the sum could hide an
            // entry counted twice.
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

// A group is one transaction: every submission's own count, an entry sent
// twice within the group counted once.
TEST_P(ScoreStoreTest, AGroupCountsEachSubmissionsNewEntries) {
    auto store = Open();
    ASSERT_TRUE(store);
    // AddGroup() takes pointers and writes its results, such as added, back into these objects, so
    // they have to outlive the call. Ann and Bob are new in the first, Ann is already there for
    // the second, and she is new again for game H: 2, 0 and 1.
    PendingAdd first{"G", {{"Ann", 5, "20070620194712"}, {"Bob", 4, "20070620194712"}}};
    PendingAdd again{"G", {{"Ann", 5, "20070620194712"}}};
    PendingAdd other{"H", {{"Ann", 5, "20070620194712"}}};
    std::string error;
    ASSERT_TRUE(store->AddGroup({&first, &again, &other}, error)) << error;
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(other.added, 1);
    EXPECT_EQ(Top(*store, "G").size(), 2u);
}

TEST_P(ScoreStoreTest, ListsAndRemovesByNameOrTime) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    ASSERT_EQ(store->Add("G", {{"Ann", 5, "20070101000000"}, {"Cheat", 999999, "20070102000000"},
                               {"Cheat", 888888, "20070103000000"}, {"Bob", 4, "20070104000000"}}, error), 4);
    std::vector<ScoreEntry> listed;
    ASSERT_TRUE(store->List("G", {"Cheat", "", ""}, listed, error)) << error;
    EXPECT_EQ(listed.size(), 2u);
    // Both bounds are inclusive: the entries at exactly 20070102000000 and 20070103000000 are
    // returned. The vector still holds the previous result, and the comparison shows that List()
    // replaces it.
    ASSERT_TRUE(store->List("G", {"", "20070102000000", "20070103000000"}, listed, error)) << error;
    EXPECT_EQ(listed, (std::vector<ScoreEntry>{{"Cheat", 999999, "20070102000000"}, {"Cheat", 888888, "20070103000000"}}));
    EXPECT_EQ(store->Remove("G", {"Cheat", "", "20070102000000"}, error), 1) << error;
    EXPECT_EQ(store->Remove("G", {"Nobody", "", ""}, error), 0) << error;
    EXPECT_EQ(store->Remove("H", {"Ann", "", ""}, error), 0) << error;  // another game's table is untouched
    EXPECT_EQ(Top(*store, "G"), (std::vector<ScoreEntry>{{"Cheat", 888888, "20070103000000"},
                                                         {"Ann", 5, "20070101000000"},
                                                         {"Bob", 4, "20070104000000"}}));
}

// The list of games comes a page at a time, in byte order, from the games'
// own table; a game whose entries were all removed leaves it.
TEST_P(ScoreStoreTest, ListOfGamesIsPagedAndFollowsRemoval) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    // Added in an order that is not the sorted one. By bytes, "Z" (5A) comes after the other
    // capitals used here and before E6, the first byte of the Japanese name.
    for (const char* game : {"\xE6\x97\xA5\xE6\x9C\xAC", "Zo\xC3\xAB", "B", "A", "C"})
        ASSERT_EQ(store->Add(game, {{"Ann", 5, "20070620194712"}}, error), 1) << error;
    // A has been stored by the loop above and D has not, so newGame must be false for the one and
    // true for the other.
    PendingAdd known{"A", {{"Bob", 4, "20070620194712"}}}, fresh{"D", {{"Bob", 4, "20070620194712"}}};
    ASSERT_TRUE(store->AddGroup({&known, &fresh}, error)) << error;
    EXPECT_FALSE(known.newGame);
    EXPECT_TRUE(fresh.newGame);
    // The name in after is itself left out: after "B" the page starts with "C". Passing the last
    // name gives an empty page and not an error, which is where paging ends.
    struct Case {
        std::string after;
        int limit;
        std::vector<std::string> page;
    } cases[] = {
        {"", 2, {"A", "B"}},
        {"B", 3, {"C", "D", "Zo\xC3\xAB"}},
        {"Zo\xC3\xAB", 3, {"\xE6\x97\xA5\xE6\x9C\xAC"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 3, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> games;
        ASSERT_TRUE(store->Games(c.after, c.limit, games, error)) << error;
        EXPECT_EQ(games, c.page) << "after " << c.after;
    }
    EXPECT_EQ(store->Remove("B", {"Ann", "", ""}, error), 1) << error;
    EXPECT_EQ(store->Remove("A", {"Ann", "", ""}, error), 1) << error;  // Bob stays
    std::vector<std::string> games;
    ASSERT_TRUE(store->Games("", 3, games, error)) << error;
    EXPECT_EQ(games, (std::vector<std::string>{"A", "C", "D"}));
}

// A removed entry sent again (a replayed request, an old game's table) is
// not stored again; other entries of the same submission are.
TEST_P(ScoreStoreTest, RemovedEntriesStayRemoved) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    ScoreEntry cheat{"Cheat", 999999, "20070102000000"}, ann{"Ann", 5, "20070101000000"};
    ASSERT_EQ(store->Add("G", {cheat, ann}, error), 2) << error;
    ASSERT_EQ(store->Remove("G", {"Cheat", "", ""}, error), 1) << error;
    // Three entries are sent and one is new: Cheat is barred by its removal, Ann is already there,
    // Bob is stored.
    EXPECT_EQ(store->Add("G", {cheat, ann, {"Bob", 4, "20070101000000"}}, error), 1) << error;
    EXPECT_EQ(store->Add("H", {cheat}, error), 1) << error;                            // another game's entry
    EXPECT_EQ(store->Add("G", {{"Cheat", 999999, "20070103000000"}}, error), 1) << error;  // another play
    EXPECT_EQ(Top(*store, "G"), (std::vector<ScoreEntry>{{"Cheat", 999999, "20070103000000"}, ann,
                                                         {"Bob", 4, "20070101000000"}}));
    auto reopened = Open();  // kept in the store, not in the process
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Add("G", {cheat}, error), 0) << error;
}

// Ties on score and time are ranked by name, from the index alone.
TEST_P(ScoreStoreTest, TiesRankByName) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    ASSERT_EQ(store->Add("G", {{"Cy", 5, "20070101000000"}, {"Al", 5, "20070101000000"}, {"Bo", 5, "20070101000000"}},
                         error), 3);
    // The limit of two cuts through a three-way tie, so the name order has to be applied before
    // the cut; otherwise Cy, added first, could appear.
    std::vector<ScoreEntry> top = Top(*store, "G", 2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].name, "Al");
    EXPECT_EQ(top[1].name, "Bo");
}

TEST_P(ScoreStoreTest, IsWritableWhileItsPlaceIs) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::string error;
    EXPECT_TRUE(store->CheckWritable(error)) << error;
}

TEST_P(ScoreStoreTest, OldPostgresStoreIsMigrated) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "SQLite: see OldSqliteStoreIsMigrated";
    // The admin connection does not have the store's search path, so it is set here; the old table
    // would otherwise be created outside the schema that Open() is pointed at.
    Exec("SET search_path TO " + m_schema);
    Exec("CREATE TABLE scores (id BIGSERIAL PRIMARY KEY, game TEXT NOT NULL, name TEXT NOT NULL,"
         " score INTEGER NOT NULL, played CHAR(14) NOT NULL, received TIMESTAMPTZ NOT NULL DEFAULT now(),"
         " UNIQUE (game, name, score, played))");
    Exec("CREATE INDEX scores_rank ON scores (game, score DESC, played)");
    Exec("INSERT INTO scores (game, name, score, played) VALUES ('G', 'Ann', 5, '20070620194712')");
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(Top(*store, "G").size(), 1u);
    std::string error;
    EXPECT_TRUE(store->CheckWritable(error)) << error;
    std::vector<std::string> games;  // the games' table filled from the entries
    ASSERT_TRUE(store->Games("", 10, games, error)) << error;
    EXPECT_EQ(games, std::vector<std::string>{"G"});
    PGresult* indexes = PQexec(m_admin, ("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes "
                                         "WHERE schemaname = '" + m_schema + "' AND tablename = 'scores'").c_str());
    ASSERT_EQ(PQresultStatus(indexes), PGRES_TUPLES_OK);
    // Copied into a string before PQclear, which frees the memory PQgetvalue points to.
    std::string names = PQgetvalue(indexes, 0, 0);
    PQclear(indexes);
    EXPECT_NE(names.find("scores_board"), std::string::npos) << names;
    EXPECT_EQ(names.find("scores_rank"), std::string::npos) << names;
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // Ends the test names in /Sqlite or /Postgres instead of /0 or /1, so
                             // one back end can be picked with a filter.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// The folder of the file removed while the server runs: SQLite would go on
// writing into the unlinked file, and everything would be lost at exit.
TEST(ScoreStore, RemovedFileIsAFailureNeverASuccess) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_removed_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    auto store = OpenScoreStore((dir / "scores.db").string(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->Add("G", {{"Ann", 1, "20070620194712"}}, error), 1) << error;
    std::filesystem::remove_all(dir);
    EXPECT_EQ(store->Add("G", {{"Bob", 2, "20070620194712"}}, error), -1);
    EXPECT_NE(error.find("removed"), std::string::npos) << error;
    EXPECT_FALSE(store->CheckWritable(error));
}

// The log or its index deleted or replaced beside the running server: every
// later write fails (nothing more is answered OK), and what was answered
// before is in the main file, which is all a crash leaves.
TEST(ScoreStore, ALostLogFileStopsWritesAndLosesNothingAnswered) {
    const struct {
        const char* file;
        bool replace;  // a new file at the path, else the path gone
    } cases[] = {{"-wal", false}, {"-wal", true}, {"-shm", false}, {"-shm", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.replace ? " replaced" : " deleted"));
        std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_lostwal_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::string path = (dir / "scores.db").string(), error;
        {
            auto store = OpenScoreStore(path, error);
            ASSERT_TRUE(store) << error;
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(store->Add("G", {{"P" + std::to_string(i), i, "20070620194712"}}, error), 1) << error;
            std::string lost = path + c.file;
            if (c.replace) {
                // The copy is renamed over the original, so the path holds the same bytes in a
                // different file. The store, which opened the old one, has to go by the file's
                // identity, since neither name nor content gives the change away.
                std::filesystem::copy_file(lost, lost + ".new");
                std::filesystem::rename(lost + ".new", lost);
            } else {
                std::filesystem::remove(lost);
            }
            EXPECT_EQ(store->Add("G", {{"Late", 1, "20070620194712"}}, error), -1);
            EXPECT_NE(error.find("removed or replaced"), std::string::npos) << error;
            EXPECT_FALSE(store->CheckWritable(error));
            EXPECT_EQ(store->Add("G", {{"Later", 1, "20070620194712"}}, error), -1);
            // What a crash leaves: the main file as the path names it now.
            std::filesystem::create_directories(dir / "after");
            // Copied while the store is still open, because closing it could move content from the
            // log into the main file. The log is not copied along: the 20 entries have to be found
            // without it.
            std::filesystem::copy_file(path, dir / "after" / "scores.db");
        }
        auto after = OpenScoreStore((dir / "after" / "scores.db").string(), error);
        ASSERT_TRUE(after) << error;
        std::vector<ScoreEntry> entries;
        ASSERT_TRUE(after->Top("G", 100, entries, error)) << error;
        size_t answered = 0;
        // rfind with position 0 is a test for the prefix "P", adding 1 for each of P0 to P19. The
        // refused Late and Later would not count.
        for (const ScoreEntry& entry : entries) answered += entry.name.rfind("P", 0) == 0;
        EXPECT_EQ(answered, 20u);
        after.reset();
        std::filesystem::remove_all(dir);
    }
}

// A long read (another process's) keeps the log from restarting while it
// lasts; once it ends, the next commit empties the log, however large it grew.
TEST(ScoreStore, TheLogIsEmptiedOnceNoReaderHoldsIt) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_wal_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "scores.db").string(), error;
    StoreOptions options;
    options.sqliteFullSync = false;
    auto store = OpenScoreStore(path, error, options);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->Add("G", {{"Ann", 1, "20070620194712"}}, error), 1) << error;
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    // BEGIN alone takes no lock in SQLite; the SELECT starts the read and fixes the snapshot,
    // which the open transaction then holds until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM games;", nullptr, nullptr, nullptr), SQLITE_OK);
    auto walSize = [&] { return std::filesystem::file_size(path + "-wal"); };
    const std::string padding(200, 'x');
    // 20u << 20 is 20 MiB, 20971520 bytes. The limit of 5000 groups ends the loop if the log does
    // not grow, and the check after it then fails.
    for (int group = 0; group < 5000 && walSize() < (20u << 20); ++group) {
        std::vector<ScoreEntry> entries;
        // The number group * 100 + i does not repeat, since i stays below 100, so all 100 entries
        // of a group are new and Add() must return 100.
        for (int i = 0; i < 100; ++i) entries.push_back({padding + std::to_string(group * 100 + i), i, "20070620194712"});
        ASSERT_EQ(store->Add("G", entries, error), 100) << error;
    }
    EXPECT_GE(walSize(), 20u << 20);
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    ASSERT_EQ(store->Add("G", {{"Bob", 2, "20070620194712"}}, error), 1) << error;
    EXPECT_LT(walSize(), 1u << 20);
    std::vector<ScoreEntry> top;
    ASSERT_TRUE(store->Top("G", 1000000, top, error)) << error;
    EXPECT_GT(top.size(), 1000u);  // nothing lost on the way
    store.reset();
    std::filesystem::remove_all(dir);
}

// The file stays where it was, but cannot be written now (another writer
// holds it): the health check says so, and says so again once it can.
TEST(ScoreStore, AStoreThatCannotBeWrittenFailsItsCheck) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_locked_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "scores.db").string(), error;
    auto store = OpenScoreStore(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->CheckWritable(error)) << error;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    // IMMEDIATE takes the write lock right away without writing anything. A plain BEGIN would take
    // none, and the store could still write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->CheckWritable(error));
    EXPECT_FALSE(error.empty());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->CheckWritable(error)) << error;
    store.reset();
    std::filesystem::remove_all(dir);
}

// A store written by the first layout (no version, the old index) is brought
// up to date on open and keeps its entries.
TEST(ScoreStore, OldSqliteStoreIsMigrated) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_migrate_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "scores.db").string();
    // The old layout is built by the sqlite3 program and not through OpenScoreStore, which would
    // create the present one. The SQL sits in double quotes for the shell, so its own strings use
    // single quotes.
    std::string create = "sqlite3 " + path +
                         " \"CREATE TABLE scores (game TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
                         " played TEXT NOT NULL, received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
                         " UNIQUE (game, name, score, played));"
                         " CREATE INDEX scores_rank ON scores (game, score DESC, played);"
                         " INSERT INTO scores (game, name, score, played) VALUES ('G', 'Ann', 5, '20070620194712');\"";
    if (std::system(create.c_str()) != 0) GTEST_SKIP() << "no sqlite3 program to write the old layout";
    std::string error;
    {
        // The store is closed at the end of this block, before the sqlite3 program opens the file
        // to read the outcome.
        auto store = OpenScoreStore(path, error);
        ASSERT_TRUE(store) << error;
        std::vector<ScoreEntry> entries;
        ASSERT_TRUE(store->Top("G", 10, entries, error)) << error;
        EXPECT_EQ(entries.size(), 1u);
        EXPECT_TRUE(store->CheckWritable(error)) << error;
        std::vector<std::string> games;  // the games' table filled from the entries
        ASSERT_TRUE(store->Games("", 10, games, error)) << error;
        EXPECT_EQ(games, std::vector<std::string>{"G"});
    }
    // The version, the indexes, and how a leaderboard is read: in order, without a sort step.
    FILE* schema = popen(("sqlite3 " + path + " 'PRAGMA user_version; SELECT name FROM sqlite_master WHERE type = \"index\" ORDER BY name;"
                          " EXPLAIN QUERY PLAN SELECT name, score, played FROM scores WHERE game = 1"
                          " ORDER BY score DESC, played ASC, name ASC LIMIT 10;'").c_str(), "r");
    ASSERT_TRUE(schema);
    char text[512] = {};
    size_t got = fread(text, 1, sizeof text - 1, schema);
    pclose(schema);
    std::string out(text, got);
    // user_version is printed first. Two characters are one digit and the line break, so this
    // comparison fits versions up to 9.
    EXPECT_EQ(out.substr(0, 2), std::to_string(kScoreSchemaVersion) + "\n") << out;
    EXPECT_EQ(out.find("scores_rank"), std::string::npos) << out;
    // The plan is printed without running the query, so game 1 need not exist. The board must be
    // read along the primary key; SQLite would print "USE TEMP B-TREE" if it had to sort the rows
    // first.
    EXPECT_NE(out.find("USING PRIMARY KEY"), std::string::npos) << out;
    EXPECT_EQ(out.find("TEMP B-TREE"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(ScoreStore, OpenReportsWhyItFailed) {
    std::string error;
    EXPECT_FALSE(OpenScoreStore("/nonexistent-folder/x/scores.db", error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the message of the first failure cannot satisfy the check after the second.
    error.clear();
    EXPECT_FALSE(OpenScoreStore("pg:host=127.0.0.1 port=1 connect_timeout=2", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(OpenScoreStore("", error));
}

}  // namespace
