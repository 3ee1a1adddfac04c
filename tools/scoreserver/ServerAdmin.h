// "znscoreserver admin": an operator's look into the store, and the removal
// of entries (cheats) by name or time of play.
//
//   znscoreserver admin [--config FILE] [--store LOCATION] list GAME [--name NAME] [--from TIME] [--to TIME]
//   znscoreserver admin [--config FILE] [--store LOCATION] remove GAME (--name NAME | --from TIME | --to TIME)...
//
// TIME is fourteen digits, YYYYMMDDhhmmss (UTC); --from and --to include
// their end. remove wants at least one condition, so that no slip empties a
// game's board.
#pragma once

#include <ostream>

// Runs the admin command; argv[0] is "admin". Returns the exit status.
int RunServerAdmin(int argc, char** argv, std::ostream& out, std::ostream& err);
