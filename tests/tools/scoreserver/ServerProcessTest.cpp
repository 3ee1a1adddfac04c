// The znscoreserver program: listens on loopback by default, answers, and
// stops cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(ServerProcess, ListensOnLoopbackAndStopsOnSigterm)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_proc_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        std::string store = (dir / "scores.db").string();
        execl(ZN_SCORESERVER_EXE, ZN_SCORESERVER_EXE, "--port", "0", "--store", store.c_str(), "--allow-default-keys",
              nullptr);
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, lines), nullptr);
    std::string text = line;
    const std::string prefix = "znscoreserver: listening on 127.0.0.1:";
    ASSERT_EQ(text.substr(0, prefix.size()), prefix) << text;
    int port = std::stoi(text.substr(prefix.size()));

    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/scoredb/ss1.php?~sig=00&~game=G&A=1@20070620194712");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "bad signature\n");

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(lines);
    std::filesystem::remove_all(dir);
}

}  // namespace
