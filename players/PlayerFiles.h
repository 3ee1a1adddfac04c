// Player profile files: one INI file per player in the game's data folder,
// "Params"/"Name" the display name, "Progress" the game's own entries. The
// registry value "CurrentPlayerFile" names the current player's file.
#pragma once

#include <vector>

#include "engine/core/ZnSettings.h"
#include "engine/core/ZnString.h"

class ZnInifile;
class ZnReg;

// The default player's file name, also the fallback current player.
inline constexpr const char* DEFAULT_PLAYER_FILE = ZnSettings::CurrentPlayerFile.text;
// The registry value under the game's key naming the current player's file.
inline constexpr const char* CURRENT_PLAYER_VALUE = ZnSettings::CurrentPlayerFile.name;
// The highest number + 1 of "PLAYER%d.PLR".
inline constexpr int PLAYER_FILE_SLOTS = 100;

// True when `name` can only name a file directly inside the data folder: not
// empty, no "/" or "\", no "..", not absolute. Other values of
// "CurrentPlayerFile" are read as the default player's file, so that a stored
// value can never make the library open or delete a file elsewhere.
bool IsPlainPlayerFileName(const ZnString& name);

// "CurrentPlayerFile" read without storing anything; the default player's
// file when missing or not a plain file name.
ZnString ReadCurrentPlayerFile(const ZnReg& gameKey);
// "CurrentPlayerFile" read with GetPut: a missing value is stored as the
// default. A value that is not a plain file name reads as the default (the
// stored value is left as it is).
ZnString GetPutCurrentPlayerFile(ZnReg& gameKey);

// The display name ("Params"/"Name") of the player file, as UTF-8: a name an
// earlier build wrote in single bytes (Windows-1252) reads as the same name.
ZnString PlayerNameIn(const ZnInifile& playerFile);

// The file name (after the last "/" or "\") of `path`.
ZnString PlayerFileNameOf(const ZnString& path);

// The file name of a new player: "PLAYER%d.PLR" with the lowest number from 0
// to 99 that none of `existing` (paths or file names of the player files)
// takes. Empty when all 100 are taken.
ZnString NewPlayerFileName(const std::vector<ZnString>& existing);
