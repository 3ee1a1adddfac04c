// The score server's settings: defaults, then a configuration file, then the
// command line. The signing texts are read from the file only, never from the
// command line (where every user of the machine could see them), and are
// never printed.
//
// Configuration file: one "key = value" per line, "#" starts a comment.
//   bind = 127.0.0.1        store = scores.db | pg:host=... dbname=...
//   port = 8080             leaderboard_size = 100
//   sign_head = ...         sign_tail = ...
#pragma once

#include <string>

#include "tools/scoreserver/ScoreServer.h"

struct ServerConfig {
    ScoreServerSettings server = DefaultScoreServerSettings();
    std::string store = "scores.db";
};

// Applies the file at `path` to `config`; false with `error` (file and line)
// when the file cannot be read or holds an unknown key or a bad value.
bool ReadServerConfigFile(const std::string& path, ServerConfig& config, std::string& error);

// Reads the command line into `config` (--config FILE first, then --bind,
// --port, --store). False with `error` on bad arguments; `help` is set for -h.
bool ReadServerCommandLine(int argc, char** argv, ServerConfig& config, std::string& error, bool& help);
