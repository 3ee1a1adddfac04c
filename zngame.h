// zngame: the one header a game includes.
//
// It gives the application class every game derives from (ZnGameApp, with
// its hooks, states, particle calls, high scores and players), the maker's
// small dialogs, the game's configurable keys (KEYDEF), and what nearly every
// game touches beside them: INI files, its registry key, sprites and sounds.
//
//     #include "zngame.h"
//
//     class MyGame : public ZnGameApp { ... };
//     MyGame theGame;  // its constructor passes the name: ZnGameApp("My Game")
//
// A game that wants more includes the few headers for it by their folder:
//   engine/render/ZnTiledOverlay.h   backgrounds from tiles
//   engine/sound/ZnMidi.h            music from MIDI files
//   particles/MyParticle.h           particles of the game's own kind
//   engine/core/LIST.h, ZnThread.h, GenericHTTPClient.h, ZnRandom.h
//                                    lists, threads, HTTP, random numbers
#pragma once

#include "app/ZnGameApp.h"
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnReg.h"
#include "engine/core/ZnString.h"
#include "engine/render/ZnSprite.h"
#include "engine/sound/ZnWave.h"
#include "options/KEYDEF.h"
#include "particles/ZnEffect.h"
#include "ui/ZnGameDialogs.h"
