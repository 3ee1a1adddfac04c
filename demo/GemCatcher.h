// Gem Catcher, the demo game: catch the falling gems with the paddle; three
// missed gems end the game. It is written against the library's public
// headers only, as a game of one's own would be.
//
// States: Title -> Play <-> Paused; Play -> GameOver -> HighScores -> Play.
// Keys: the configurable Left, Right and Pause (Options, "Advanced ...");
// Enter plays, O opens the options, H shows the high scores, U sends them
// to the score server, T goes back to the title, R asks the player to rate
// the game, G shows the maker's other titles, Esc quits (the render
// kernel's rule, which also lets closing the window end the game) and then
// offers the maker's newsletter.
//
// Environment: ZN_DEMO_AUTOPLAY=1 lets the computer play (tests, pictures);
// ZN_DEMO_NO_START_DIALOG=1 skips the start dialog.
#pragma once

#include <vector>

#include "BitmapFont.h"
#include "GameKeys.h"
#include "Playfield.h"
#include "app/ZnGameApp.h"
#include "engine/render/ZnSprite.h"
#include "engine/sound/ZnWave.h"

enum GameState : unsigned { Title, Play, Paused, GameOver, HighScores };

class GemCatcher : public ZnSinglePlayerGameApp {
public:
    static constexpr unsigned TableSize = 10;
    static constexpr const char* TableName = "Normal";

    GemCatcher();

    int Init() override;
    void Uninit() override;
    void OnUpdate() override;
    void OnRender(void* target) override;
    void OnKeyDown(unsigned vk) override;
    void OnKeyUp(unsigned vk) override;
    void OnChar(unsigned ch) override;

    // The library's dialogs, tailored.
    bool Supports3D() override { return true; }
    bool HasAdvancedOptions() override { return true; }  // "Advanced ..." opens the keyboard settings
    void OnFirstExecution() override;

    void OnLeaveState(unsigned previous, unsigned next) override;
    void OnEnterState(unsigned next) override;

private:
    // A score that floats up from where a gem was caught.
    struct Popup {
        int x, y, points, age;
    };

    bool LoadGame();
    void PlayFrame();
    void AutoMenuFrame();
    void ShowOptions();
    void RateGame();
    void ShowOtherTitles();
    void SendScores();
    void ReadPlayer();
    void RecordGame();

    // Drawing, per state (GemCatcherScreens.cpp).
    void DrawTitle(void* target);
    void DrawPlay(void* target);
    void DrawGameOver(void* target);
    void DrawHighScores(void* target);
    void DrawHud(void* target);
    void DrawGem(void* target, GemKind kind, int x, int y, float scale = 1.0f);

    Playfield m_field;
    GameKeys m_keys;
    BitmapFont m_font;
    ZnSprite m_background{0, true};
    ZnSprite m_paddle{10, true};
    ZnTiledOverlay m_gems{20};
    ZnWave m_catch, m_precious, m_miss, m_levelUp, m_gameOver;

    ZnEffect* m_glow = nullptr;  // follows the paddle while playing; null when stopped
    std::vector<Popup> m_popups;
    HIGHSCORE m_table[TableSize];
    unsigned m_newRank = 0xFFFFFFFF;  // where the last game entered the table
    ZnString m_playerName;
    int m_bestLevel = 0;
    bool m_newBestLevel = false;
    bool m_firstRun = false;

    bool m_left = false;
    bool m_right = false;
    bool m_autoplay = false;
    bool m_playerQuit = false;  // Esc ended the game (not the window's close box, nor a test's frame limit)
    long m_stateFrames = 0;
    long m_bannerFrames = 0;  // the "LEVEL n" banner shows while positive
};
