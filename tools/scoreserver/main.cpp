// znscoreserver: takes the games' high-score submissions and serves their
// leaderboards. See docs/scoreserver.md.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

#include "tools/scoreserver/ServerAdmin.h"
#include "tools/scoreserver/ServerConfig.h"
#include "tools/scoreserver/ServerLog.h"

namespace {

const char kUsage[] =
    "usage: znscoreserver [--config FILE] [--bind ADDRESS] [--port N] [--store LOCATION]\n"
    "                     [--access-log FILE|-] [--allow-default-keys]\n"
    "       znscoreserver admin ...   (znscoreserver admin --help)\n"
    "  LOCATION is an SQLite file (default scores.db) or pg:<libpq connection string>.\n"
    "  The signing texts are set in the configuration file (sign_head, sign_tail).\n"
    "  SIGHUP reopens the access log; SIGINT and SIGTERM stop the server.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "admin") == 0) return RunServerAdmin(argc - 1, argv + 1, std::cout, std::cerr);

    // The signals go to sigwait below, not to whichever thread runs.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Done before any thread exists: a new thread inherits the mask, so the server's threads leave
    // these signals to this one.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ServerConfig config;
    std::string error;
    bool help = false;
    if (!ReadServerCommandLine(argc, argv, config, error, help)) {
        std::fprintf(stderr, "znscoreserver: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    ServerLog log;
    std::string refusal = ConfigRefusal(config);
    if (!refusal.empty()) {
        // Error() writes to standard error and needs no Open(). Exit status 2 stands for a bad
        // command line or configuration, 1 for a failure while starting.
        log.Error("will not start: " + refusal);
        return 2;
    }
    std::string warning = ConfigWarning(config);
    if (!warning.empty()) log.Error("warning: " + warning);
    if (!log.Open(config.accessLog, error)) {
        log.Error("cannot open the access log " + error);
        return 1;
    }
    std::unique_ptr<ScoreStore> store = OpenScoreStore(config.store, error, config.storeOptions);
    if (!store) {
        log.Error("cannot open the store: " + error);
        return 1;
    }
    ScoreServer server(*store, config.server, &log);
    // Binding happens here, before the thread starts, so a failure can still end the program with
    // a message and the port is known for the line below.
    if (!server.Bind(error)) {
        log.Error(error);
        return 1;
    }
    std::printf("znscoreserver: listening on %s:%d\n", config.server.bind.c_str(), server.Port());
    // Standard output is buffered in blocks when it is a pipe or file; without the flush a waiting
    // script would not see the line.
    std::fflush(stdout);
    std::thread serving([&server] { server.Run(); });
    for (;;) {
        int number = 0;
        if (sigwait(&signals, &number) != 0) continue;
        if (number != SIGHUP) break;
        // On failure the old descriptor stays in use, as Open() replaces it only after success.
        if (!log.Reopen(error)) log.Error("cannot reopen the access log " + error);
    }
    server.Stop();
    // A std::thread destroyed while still joinable ends the process, and `store` and `log` must
    // outlive Run().
    serving.join();
    return 0;
}
