// The score server's settings: defaults, then a configuration file, then the
// command line. The signing texts are read from the file only, never from the
// command line (where every user of the machine could see them), and are
// never printed.
//
// Configuration file: one "key = value" per line, "#" starts a comment.
//   bind = 127.0.0.1        store = scores.db | pg:host=... dbname=...
//   port = 8080             leaderboard_size = 100
//   sign_head = ...         sign_tail = ...
//   access_log = FILE | -   threads = 0
//   max_connections = 1000  max_connections_per_client = 128
//   idle_seconds = 5        request_seconds = 10
//   store_connections = 8   (PostgreSQL: connections per server process)
//   leaderboard_cache_ms = 1000   games_page_size = 500
//   commit_limit_ms = 2000  health_probe_ms = 5000
//   submission_window_days = 0   (0: entries of any time are stored)
//   admin_token = ...       (the deep health check; file only, never printed)
//   sqlite_sync = full | normal
#pragma once

#include <string>

#include "tools/scoreserver/ScoreServer.h"

struct ServerConfig {
    ScoreServerSettings server = DefaultScoreServerSettings();
    std::string store = "scores.db";
    std::string accessLog;  // empty: none; "-": standard output
    StoreOptions storeOptions;
    std::string configPath;  // the file read, if any
    // --allow-default-keys: serve with the signing texts this repository
    // ships (a test or a demo, never a real site).
    bool allowDefaultKeys = false;
};

// Applies the file at `path` to `config`; false with `error` (file and line)
// when the file cannot be read or holds an unknown key or a bad value.
bool ReadServerConfigFile(const std::string& path, ServerConfig& config, std::string& error);

// Reads the command line into `config` (--config FILE first, then --bind,
// --port, --store, --access-log, --allow-default-keys). False with `error` on
// bad arguments; `help` is set for -h.
bool ReadServerCommandLine(int argc, char** argv, ServerConfig& config, std::string& error, bool& help);

// True when either signing text is the one this repository ships: anyone
// with its sources could sign scores for such a server.
bool UsesRepositoryKeys(const SignKeys& keys);

// Why the server must not start with `config` (empty: it may), and what it
// should warn about (a configuration file others can read).
std::string ConfigRefusal(const ServerConfig& config);
std::string ConfigWarning(const ServerConfig& config);
