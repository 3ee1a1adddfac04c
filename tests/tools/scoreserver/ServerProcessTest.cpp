// The znscoreserver program: listens on loopback by default, answers, reopens
// its access log on SIGHUP, stops cleanly on SIGTERM, and refuses to serve
// with the signing texts this repository ships unless told so on purpose.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/scoreserver/ServerAdmin.h"
#include "tools/scoreserver/ServerConfig.h"
#include "tools/scoreserver/ScoreStore.h"

namespace {

// Runs the built server as a child process and judges it from outside: by what it prints, how it
// answers over HTTP, its exit status and the files it leaves. A test calls Start, then
// ListeningPort, which both finds the port chosen for "--port 0" and waits until the server is up.
// Signals go to m_pid; Wait reaps the child, and only then may Errors read to the end. The last
// test runs the admin command inside the test process instead. Waits on the access log poll for up
// to ten seconds, with a missing file reading as empty text.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ServerProcess : public testing::Test {
protected:
    // The process id in the name keeps test programs running side by side apart. The folder is
    // removed first because ids come round again and a killed run leaves its files behind.
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("zn_proc_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // Positive only while a child is unreaped, as when an ASSERT left the test early. The
        // guard matters: kill with -1 would signal every process this user may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out) fclose(m_out);
        if (m_err) fclose(m_err);
        std::filesystem::remove_all(m_dir);
    }
    // Starts the program with `args`; its standard output and error are read
    // through pipes.
    void Start(std::vector<std::string> args) {
        // In each pair, index 0 is the reading end and index 1 the writing end.
        int out[2], err[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            // argv[0] is the program's path, and execv needs the closing null. The pointers lead
            // into `args`, which lives until the new program replaces this one.
            std::vector<char*> argv{const_cast<char*>(ZN_SCORESERVER_EXE)};
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(ZN_SCORESERVER_EXE, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
            // copied from the parent, which exit would flush a second time; Wait then returns 127.
            _exit(127);
        }
        // The parent must drop its writing ends, or Errors would never see the end of the stream
        // after the server exits.
        close(out[1]);
        close(err[1]);
        m_out = fdopen(out[0], "r");
        m_err = fdopen(err[0], "r");
    }
    // The port from the line "listening on ...", or 0.
    int ListeningPort() {
        // Blocks until the server prints a line; a server that exits first closes the pipe, which
        // gives 0.
        char line[256] = {};
        if (!fgets(line, sizeof line, m_out)) return 0;
        std::string text = line;
        const std::string prefix = "znscoreserver: listening on 127.0.0.1:";
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
        return text.size() > prefix.size() ? std::stoi(text.substr(prefix.size())) : 0;
    }
    // Returns the exit status, or -1 for a child ended by a signal. Clearing m_pid keeps TearDown
    // from signalling an id the system may have handed out again.
    int Wait() {
        int status = 0;
        EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads until end of file, so call it after Wait: on a running server it would block.
    std::string Errors() {
        std::string text;
        char chunk[512];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, m_err)) > 0) text.append(chunk, got);
        return text;
    }
    std::string Store() const { return (m_dir / "scores.db").string(); }

    std::filesystem::path m_dir;
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    FILE* m_err = nullptr;
};

TEST_F(ServerProcess, ListensOnLoopbackAndStopsOnSigterm) {
    Start({"--port", "0", "--store", Store(), "--allow-default-keys"});
    int port = ListeningPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/scoredb/ss1.php?~sig=00&~game=G&A=1@20070620194712");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "bad signature\n");
    kill(m_pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
}

TEST_F(ServerProcess, RefusesTheRepositorysSigningTexts) {
    // With other signing texts the server has no cause to refuse, and Wait would block on it.
    if (!UsesRepositoryKeys(DefaultScoreServerSettings().keys))
        GTEST_SKIP() << "this build has signing texts of its own";
    Start({"--port", "0", "--store", Store()});
    EXPECT_EQ(Wait(), 2);
    std::string errors = Errors();
    EXPECT_NE(errors.find("--allow-default-keys"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(Store()));  // it did not even open the store
}

TEST_F(ServerProcess, WarnsWhenOthersCanReadTheConfiguration) {
    std::filesystem::path config = m_dir / "server.conf";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(config) << "sign_head = OwnHead1\nsign_tail = OwnTail1\nport = 0\n";
    // Set outright, because a umask of 077 would have made the file private and left nothing to
    // warn about.
    chmod(config.c_str(), 0644);
    Start({"--config", config.string(), "--store", Store()});
    ASSERT_GT(ListeningPort(), 0);  // its own texts: it serves
    kill(m_pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
    std::string errors = Errors();
    EXPECT_NE(errors.find("can be read by other users"), std::string::npos) << errors;
    // The warning must not print the signing text it is about.
    EXPECT_EQ(errors.find("OwnHead1"), std::string::npos) << errors;
}

TEST_F(ServerProcess, SighupReopensTheAccessLog) {
    std::filesystem::path log = m_dir / "access.log", rotated = m_dir / "access.log.1";
    Start({"--port", "0", "--store", Store(), "--allow-default-keys", "--access-log", log.string()});
    int port = ListeningPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(client.Get("/healthz"));
    // Rotated as logrotate does: moved away, then the server told.
    for (int i = 0; i < 1000 && ReadAll(log).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A rename does not touch the server's open descriptor: it goes on writing to the renamed file
    // until it reopens the log.
    std::filesystem::rename(log, rotated);
    kill(m_pid, SIGHUP);
    // The new file's appearance shows that the signal was handled. Asking for /metrics sooner
    // could put its line in the rotated log.
    for (int i = 0; i < 1000 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(client.Get("/metrics"));
    for (int i = 0; i < 1000 && ReadAll(log).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(ReadAll(rotated).find("\"/healthz\""), std::string::npos);
    EXPECT_NE(ReadAll(log).find("\"/metrics\""), std::string::npos) << ReadAll(log);
    EXPECT_EQ(ReadAll(rotated).find("\"/metrics\""), std::string::npos);
    kill(m_pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
}

// The log deleted under the running server, which is then killed: every
// entry it answered OK is in the store when it starts again, and nothing
// was answered OK after the log was gone.
TEST_F(ServerProcess, ADeletedLogLosesNothingAnsweredAcrossAKill) {
    Start({"--port", "0", "--store", Store(), "--allow-default-keys"});
    int port = ListeningPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const SignKeys keys = DefaultScoreServerSettings().keys;
    // Signs as the server checks: the MD5 of head, parameters and tail. Returns 0 when no answer
    // came.
    auto submit = [&](const std::string& name) {
        std::string params = "~game=G&" + name + "=5@20070620194712";
        auto res = client.Get("/scoredb/ss1.php?~sig=" + Md5Hex(keys.head + params + keys.tail) + "&" + params);
        return res ? res->status : 0;
    };
    for (int i = 0; i < 30; ++i) ASSERT_EQ(submit("P" + std::to_string(i)), 200);
    // SQLite's write-ahead log. The server still holds the deleted file open, but a later opening
    // of the store could not find commits written there.
    std::filesystem::remove(Store() + "-wal");
    EXPECT_EQ(submit("Late"), 503);
    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    // SIGKILL leaves no time for a clean close, so the store holds only what was already on disk.
    kill(m_pid, SIGKILL);
    Wait();
    std::string error;
    auto store = OpenScoreStore(Store(), error);
    ASSERT_TRUE(store) << error;
    std::vector<ScoreEntry> entries;
    ASSERT_TRUE(store->Top("G", 100, entries, error)) << error;
    size_t answered = 0;
    // Counts names that begin with "P"; "Late" does not.
    for (const ScoreEntry& entry : entries) answered += entry.name.rfind("P", 0) == 0;
    EXPECT_EQ(answered, 30u);
    EXPECT_TRUE(store->CheckWritable(error)) << error;  // a store that opens and takes writes again
}

TEST_F(ServerProcess, AdminListsAndRemovesAGamesEntries) {
    {
        // The block closes this store before the admin command opens the same file.
        std::string error;
        auto store = OpenScoreStore(Store(), error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(store->Add("G", {{"Ann", 5, "20070101000000"}, {"Cheat", 999999, "20070102000000"}}, error), 2);
    }
    auto run = [this](std::vector<std::string> args, std::string& out) {
        // {"list", "G"} becomes: admin --store <path> list G, with "admin" in the place of the
        // program's name.
        args.insert(args.begin(), {"admin", "--store", Store()});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        std::ostringstream output, errors;
        int status = RunServerAdmin(static_cast<int>(argv.size()), argv.data(), output, errors);
        out = output.str() + errors.str();
        return status;
    };
    std::string out;
    EXPECT_EQ(run({"list", "G"}, out), 0);
    EXPECT_EQ(out, "20070101000000\t5\t\"Ann\"\n20070102000000\t999999\t\"Cheat\"\n");
    EXPECT_EQ(run({"remove", "G"}, out), 2);  // never everything by a slip
    EXPECT_NE(out.find("wants --name"), std::string::npos) << out;
    // Month 13 is no date, so the command refuses it and removes nothing.
    EXPECT_EQ(run({"remove", "G", "--from", "20071301000000"}, out), 2);
    EXPECT_EQ(run({"remove", "G", "--name", "Cheat"}, out), 0);
    EXPECT_EQ(out, "removed 1 entry\n");
    EXPECT_EQ(run({"list", "G", "--from", "20070101000000", "--to", "20071231235959"}, out), 0);
    EXPECT_EQ(out, "20070101000000\t5\t\"Ann\"\n");
}

}  // namespace
