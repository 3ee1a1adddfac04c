// znscoreserver: takes the games' high-score submissions and serves their
// leaderboards. See docs/scoreserver.md.
#include <csignal>
#include <cstdio>

#include "tools/scoreserver/ServerConfig.h"

namespace {

ScoreServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

const char kUsage[] =
    "usage: znscoreserver [--config FILE] [--bind ADDRESS] [--port N] [--store LOCATION]\n"
    "  LOCATION is an SQLite file (default scores.db) or pg:<libpq connection string>.\n"
    "  The signing texts are set in the configuration file (sign_head, sign_tail).\n";

}  // namespace

int main(int argc, char** argv) {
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
    std::unique_ptr<ScoreStore> store = OpenScoreStore(config.store, error);
    if (!store) {
        std::fprintf(stderr, "znscoreserver: cannot open the store: %s\n", error.c_str());
        return 1;
    }
    ScoreServer server(*store, config.server);
    if (!server.Bind(error)) {
        std::fprintf(stderr, "znscoreserver: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("znscoreserver: listening on %s:%d\n", config.server.bind.c_str(), server.Port());
    std::fflush(stdout);
    server.Run();
    g_server = nullptr;
    return 0;
}
