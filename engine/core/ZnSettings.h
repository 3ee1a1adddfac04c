// The settings that more than one part of the library and the engine keep
// under the game's registry key: each value's name, type and default, named
// here once, and the sound settings read and stored by one pair of calls.
//
// Numbers are DWORDs. Reading with GetPut stores the default when a value is
// missing; the render kernel only reads (Get) and keeps its own choice then.
#pragma once

#include "engine/core/CoreExport.h"
#include "engine/core/ZnReg.h"

// One registry value under the game's key, or under its subkey `subkey`.
struct ZnSetting {
    const char* subkey;  // "": the game's key itself
    const char* name;
    bool isText;
    DWORD number;        // the default of a number
    const char* text;    // the default of a text (null for a number)
};

namespace ZnSettings {

// The subkey of the game's key that holds the display settings.
inline constexpr const char* DisplayKey = "Zadido";

// Sound when the sound library carries it (UsesSoundLibrary() true): 0 or 1,
// and volumes 0 to 100.
inline constexpr ZnSetting EnableSounds{"", "EnableSounds", false, 1, nullptr};
inline constexpr ZnSetting EnableMusic{"", "EnableMusic", false, 1, nullptr};
inline constexpr ZnSetting MusicVolume{"", "MusicVolume", false, 70, nullptr};
inline constexpr ZnSetting FXVolume{"", "FXVolume", false, 100, nullptr};
// The two volumes of a game that plays its sound itself (UsesSoundLibrary()
// false); it has no switches.
inline constexpr ZnSetting WavMusicVolume{"", "wav_music_volume", false, 70, nullptr};
inline constexpr ZnSetting WavSoundVolume{"", "wav_sound_volume", false, 100, nullptr};

// 1: the render kernel picks 3D by itself; 0: DirectDraw only. The options
// dialog creates it with 1. The start dialog creates it with the game's
// choice instead, AutoEnable3DDefault() (1 for true). The render kernel
// reads it without creating it and keeps its current choice when missing.
inline constexpr ZnSetting AutoEnable3D{"", "AutoEnable3D", false, 1, nullptr};
// 1: full screen; 0: a window. Created by the options dialog.
inline constexpr ZnSetting ScreenMode{DisplayKey, "ScreenMode", false, 1, nullptr};
// The render kernel's own: 0 turns waiting for the display's refresh off.
inline constexpr ZnSetting VSync{DisplayKey, "VSync", false, 1, nullptr};
// Deleted by the start dialog when it applies "AutoEnable3D"; never read.
inline constexpr ZnSetting Is3D{DisplayKey, "Is3D", false, 0, nullptr};

// The current player's file in the data folder.
inline constexpr ZnSetting CurrentPlayerFile{"", "CurrentPlayerFile", true, 0, "Default Player.plr"};
// Nonzero marks a game of the maker's own in score submissions; read only.
inline constexpr ZnSetting Quillmar{"", "Quillmar", false, 0, nullptr};

// Every value above, for whatever lists or checks them all.
inline constexpr ZnSetting All[] = {
    EnableSounds, EnableMusic, MusicVolume, FXVolume, WavMusicVolume, WavSoundVolume,
    AutoEnable3D, ScreenMode,  VSync,       Is3D,     CurrentPlayerFile, Quillmar,
};

}  // namespace ZnSettings

// The sound settings as stored: for a game that plays its sound itself only
// the two volumes are kept, and both switches read as on.
struct ZnSoundSettings {
    int effectsEnabled = static_cast<int>(ZnSettings::EnableSounds.number);
    int musicEnabled = static_cast<int>(ZnSettings::EnableMusic.number);
    int musicVolume = static_cast<int>(ZnSettings::MusicVolume.number);
    int effectsVolume = static_cast<int>(ZnSettings::FXVolume.number);

    bool operator==(const ZnSoundSettings&) const = default;
};

namespace ZnSettings {

// Reads the sound settings from the game's key, storing the default of each
// missing one: "EnableSounds", "EnableMusic", "MusicVolume", "FXVolume" in
// this order when `soundLibrary`, else "wav_music_volume", "wav_sound_volume".
// Volumes come as stored, also outside 0 to 100.
ZNCORE_API ZnSoundSettings LoadSound(ZnReg& gameKey, bool soundLibrary);
// Stores them in the same order, the volumes brought into 0 to 100; only the
// two volumes when not `soundLibrary`.
ZNCORE_API void SaveSound(ZnReg& gameKey, const ZnSoundSettings& sound, bool soundLibrary);

}  // namespace ZnSettings
