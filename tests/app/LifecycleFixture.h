// A plain game, and its stored sound settings, for the life cycle tests.
#pragma once

#include <gtest/gtest.h>

#include "app/ZnGameApp.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "platform/system/Registry.h"

class PlainGame : public ZnGameApp {
public:
    explicit PlainGame(const char* name = "Lifecycle Test") : ZnGameApp(name) { SetScreenSize(32, 24); }
    ~PlainGame() override { Uninit(); }
};

// The stored sound settings of a game, written as the options dialog keeps them.
inline void StoreSoundSettings(const PlainGame& game, DWORD sounds, DWORD music, DWORD musicVolume, DWORD effectsVolume)
{
    ZnReg key(HKEY_CURRENT_USER, game.RegistryPath().c_str());
    key.Put("EnableSounds", sounds);
    key.Put("EnableMusic", music);
    key.Put("MusicVolume", musicVolume);
    key.Put("FXVolume", effectsVolume);
}

inline void ResetSound()
{
    ZnWave::Enable(true);
    ZnMidi::Enable(true);
    ZnWave::SetDefaultVolume(100);
    ZnMidi::SetDefaultVolume(70);
}
