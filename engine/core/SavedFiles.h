// Where the player's files (settings, players, progress, keys, scores) last.
// On a desktop they are on disk as soon as they are written; in the browser
// they live in memory, in a folder copied to and from lasting storage.
// Per platform: disk/ or idbfs/SavedFiles.cpp.
#pragma once

#include "engine/core/CoreExport.h"

// Called after a save that succeeded: where files live in memory, the saved
// state is copied to lasting storage now (in the background). Nothing to do
// where files are on disk.
ZNCORE_API void KeepSavedFiles();
