/*
 * Checks how the score server's settings are built up: defaults first, then a config file of key =
 * value lines, then command line arguments, and last a check that may refuse the result. Tests
 * that need a file write a temporary one, let the reader fill a fresh ServerConfig, compare the
 * fields and remove the file. Failures are judged by the error text, which has to point at the
 * cause without repeating a secret value.
 */
#include "tools/scoreserver/ServerConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// The name depends on the process id alone, so a second call in the same process overwrites the
// first file: use one at a time and remove it afterwards. The unnamed stream is destroyed at the
// end of its statement, which flushes and closes the file before a caller reads it.
std::string WriteFile(const std::string& text) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("zn_config_" + std::to_string(getpid()));
    std::ofstream(path) << text;
    return path.string();
}

TEST(ServerConfig, DefaultsListenOnLoopbackWithTheLibraryKeys) {
    ServerConfig config;
    EXPECT_EQ(config.server.bind, "127.0.0.1");
    EXPECT_EQ(config.server.keys.head.size(), 46u);
    EXPECT_EQ(config.server.keys.tail.size(), 46u);
    EXPECT_NE(config.server.keys.head, config.server.keys.tail);
}

TEST(ServerConfig, FileThenCommandLine) {
    // The two signing lines differ on purpose: spaces around the equals sign or none, and a
    // trailing comment that must not end up in the value. The store value holds an equals sign
    // itself, so only the first one on a line may split it.
    std::string path = WriteFile("# score service\nbind = 0.0.0.0\nport = 9000\nsign_head = Abc123\nsign_tail=Def456 # ok\n"
                                 "store = pg:dbname=scores\n");
    // --port stands before --config, yet 9100 must win over the file's 9000: precedence goes by
    // source, not by argument order.
    const char* argv[] = {"scoreserver", "--port", "9100", "--config", path.c_str()};
    ServerConfig config;
    std::string error;
    // Starts as true so that the check below proves the reader clears it.
    bool help = true;
    ASSERT_TRUE(ReadServerCommandLine(5, const_cast<char**>(argv), config, error, help)) << error;
    EXPECT_FALSE(help);
    EXPECT_EQ(config.server.bind, "0.0.0.0");
    EXPECT_EQ(config.server.port, 9100);
    EXPECT_EQ(config.server.keys.head, "Abc123");
    EXPECT_EQ(config.server.keys.tail, "Def456");
    EXPECT_EQ(config.store, "pg:dbname=scores");
    std::filesystem::remove(path);
}

struct BadCase {
    const char* file;
    // Matched as a substring, so text before the line number is left open.
    const char* message;  // part of the error
};

class ServerConfigBad : public testing::TestWithParam<BadCase> {};

// Runs once per table row. Rows with a rejected secret contain the word "Secret", so finding it in
// the error means the value leaked.
TEST_P(ServerConfigBad, NamesTheLineAndNeverShowsASigningText) {
    std::string path = WriteFile(GetParam().file);
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(ReadServerConfigFile(path, config, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.find("Secret"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// Rows sit just outside a rule where they can: 0 for a range starting at 1, 5 for one starting at
// 10. The blank first line in the "foo" row still counts, hence ":2:". The last token has 23
// characters, enough for the minimum of 16, so it must fail for its content instead.
INSTANTIATE_TEST_SUITE_P(Table, ServerConfigBad,
                         testing::Values(BadCase{"port = 70000\n", ":1: port must be 0 to 65535"},
                                         BadCase{"\nfoo = 1\n", ":2: unknown key \"foo\""},
                                         BadCase{"bind\n", ":1: expected key = value"},
                                         BadCase{"sign_head = Secret text!\n", ":1: sign_head must be"},
                                         BadCase{"sign_tail = Secret-1\n", ":1: sign_tail must be"},
                                         BadCase{"sqlite_sync = maybe\n", ":1: sqlite_sync must be full or normal"},
                                         BadCase{"max_connections = 0\n", ":1: max_connections must be"},
                                         BadCase{"request_seconds = 0\n", ":1: request_seconds must be 1 to 3600"},
                                         BadCase{"commit_limit_ms = 5\n", ":1: commit_limit_ms must be 10 to 600000"},
                                         BadCase{"games_page_size = 0\n", ":1: games_page_size must be 1 to 10000"},
                                         BadCase{"admin_token = short1\n", ":1: admin_token must be at least 16"},
                                         BadCase{"admin_token = Secret-token-0123456789\n", ":1: admin_token must be"}));

TEST(ServerConfig, RefusesTheRepositorysSigningTextsUnlessAllowed) {
    ServerConfig config;
    // With both texts replaced, the empty string means no refusal.
    config.server.keys = {"OwnHead1", "OwnTail1"};
    EXPECT_EQ(ConfigRefusal(config), "");
    config.server.keys.tail = ZN_TEST_REPOSITORY_SIGN_TAIL;  // one known text is enough to forge
    EXPECT_NE(ConfigRefusal(config).find("--allow-default-keys"), std::string::npos);
    EXPECT_EQ(ConfigRefusal(config).find(ZN_TEST_REPOSITORY_SIGN_TAIL), std::string::npos);  // never shown
    // Nothing else changes, so the flag alone lifts the refusal.
    config.allowDefaultKeys = true;
    EXPECT_EQ(ConfigRefusal(config), "");
}

// Zero is accepted here for the per-client limit and the cache time, while the table above has it
// refused for max_connections.
TEST(ServerConfig, ReadsTheServingLimits) {
    std::string path = WriteFile("max_connections = 500\nmax_connections_per_client = 0\nidle_seconds = 3\n"
                                 "request_seconds = 20\nthreads = 4\nleaderboard_cache_ms = 0\n"
                                 "store_connections = 16\nsqlite_sync = normal\naccess_log = /tmp/x.log\n"
                                 "commit_limit_ms = 500\nhealth_probe_ms = 1000\ngames_page_size = 50\n"
                                 "admin_token = AdminToken0123456789\nsubmission_window_days = 30\n");
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(ReadServerConfigFile(path, config, error)) << error;
    EXPECT_EQ(config.server.maxConnections, 500);
    EXPECT_EQ(config.server.maxConnectionsPerClient, 0);
    EXPECT_EQ(config.server.idleSeconds, 3);
    EXPECT_EQ(config.server.requestSeconds, 20);
    EXPECT_EQ(config.server.threads, 4);
    EXPECT_EQ(config.server.leaderboardCacheMillis, 0);
    EXPECT_EQ(config.storeOptions.pgConnections, 16);
    EXPECT_FALSE(config.storeOptions.sqliteFullSync);
    EXPECT_EQ(config.accessLog, "/tmp/x.log");
    EXPECT_EQ(config.server.commitLimitMillis, 500);
    EXPECT_EQ(config.server.healthProbeMillis, 1000);
    EXPECT_EQ(config.server.gamesPageSize, 50);
    EXPECT_EQ(config.server.adminToken, "AdminToken0123456789");
    EXPECT_EQ(config.server.submissionWindowDays, 30);
    std::filesystem::remove(path);
}

// The whole message is compared: it names the argument but not the value "Abc" after it.
TEST(ServerConfig, SigningTextsAreNotTakenFromTheCommandLine) {
    const char* argv[] = {"scoreserver", "--sign_head", "Abc"};
    ServerConfig config;
    std::string error;
    bool help = false;
    EXPECT_FALSE(ReadServerCommandLine(3, const_cast<char**>(argv), config, error, help));
    EXPECT_EQ(error, "unknown argument \"--sign_head\"");
}

}  // namespace
