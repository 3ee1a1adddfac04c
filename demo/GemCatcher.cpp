// Gem Catcher: the demo game. Catch the falling gems with the paddle; three
// missed gems end the game.
//
// Keys: Left and Right move the paddle, P pauses, Esc quits.
// With ZN_DEMO_AUTOPLAY=1 the computer plays (for tests and screenshots).
#include <cstdlib>

#include "Playfield.h"
#include "app/ZnGameApp.h"
#include "engine/core/ZnRandom.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnTiledOverlay.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"

namespace {

enum GameState : unsigned { Title, Play, Paused, GameOver };

constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_RIGHT = 0x27;

class GemCatcher : public ZnGameApp {
public:
    GemCatcher() : ZnGameApp("Gem Catcher") {}

    int Init() override
    {
        SetScreenSize(Playfield::Width, Playfield::Height);
        if (!ZnGameApp::Init())
            return 0;
        const char* autoplay = std::getenv("ZN_DEMO_AUTOPLAY");
        m_autoplay = autoplay && *autoplay == '1';

        m_background.Init("background.png", nullptr, 1, 1, 1);
        m_background.SetScale(float(Playfield::Width) / 8.0f, 1.0f);
        m_background.SetScreenPosCenter(Playfield::Width / 2, Playfield::Height / 2);
        m_paddle.Init("paddle.png", nullptr, 1, 1, 1);
        m_gem.Init("gem.png", nullptr, 1, 1, 1);
        m_digits.Init("digits.png", nullptr, 10, 1, 10);
        m_catch.Load("catch.wav");
        m_miss.Load("miss.wav");
        ZnMidi::Play("music.wav", true);

        ChangeState(Title);
        return 1;
    }

    void OnEnterState(unsigned next) override
    {
        m_stateFrames = 0;
        if (next == Play && CurrentState != Paused)
            m_field.Reset();
    }

    void OnKeyDown(unsigned vk) override
    {
        if (vk == VK_LEFT)
            m_left = true;
        else if (vk == VK_RIGHT)
            m_right = true;
        else if (vk == 'P' && CurrentState == Play)
            ChangeState(Paused);
        else if (vk == 'P' && CurrentState == Paused)
            ChangeState(Play);
        else if (CurrentState == Title || (CurrentState == GameOver && m_stateFrames > 60))
            ChangeState(Play);
    }

    void OnKeyUp(unsigned vk) override
    {
        if (vk == VK_LEFT)
            m_left = false;
        else if (vk == VK_RIGHT)
            m_right = false;
    }

    void OnUpdate() override
    {
        ZnGameApp::OnUpdate();
        ++m_stateFrames;
        switch (CurrentState) {
        case Title:
            if (m_autoplay && m_stateFrames > 30)
                ChangeState(Play);
            break;
        case Play:
            PlayFrame();
            break;
        case GameOver:
            if (m_autoplay && m_stateFrames > 90)
                ChangeState(Play);
            break;
        default:
            break;
        }
        m_paddle.SetScreenPosCenter(int(m_field.PaddleX()), Playfield::PaddleY);
    }

    void OnRender(void* target) override
    {
        for (const Gem& g : m_field.Gems()) {
            m_gem.SetScreenPosCenter(int(g.x), int(g.y));
            m_gem.DrawTo(target);
        }
        DrawNumber(target, m_field.Score(), 16, 16);
        DrawNumber(target, m_field.LivesLeft(), Playfield::Width - 32, 16);
    }

private:
    void PlayFrame()
    {
        int move = (m_right ? 1 : 0) - (m_left ? 1 : 0);
        if (m_autoplay) {
            const float dx = m_field.AutoPilotTarget() - m_field.PaddleX();
            move = dx > 6 ? 1 : dx < -6 ? -1 : 0;
        }
        const Playfield::Events events = m_field.Step(move);
        if (!events.caught.empty())
            m_catch.Play();
        if (!events.missed.empty())
            m_miss.Play();
        if (m_field.Over())
            ChangeState(GameOver);
    }

    void DrawNumber(void* target, int value, int x, int y)
    {
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%d", value);
        for (int i = 0; i < n; ++i) {
            m_digits.SetCurrentImage(unsigned(text[i] - '0'));
            m_digits.SetScreenPos(x + i * 18, y);
            m_digits.DrawTo(target);
        }
    }

    Playfield m_field;
    ZnSprite m_background{0, true};
    ZnSprite m_paddle{10, true};
    ZnTiledOverlay m_gem{20};
    ZnTiledOverlay m_digits{30};
    ZnWave m_catch;
    ZnWave m_miss;
    bool m_left = false;
    bool m_right = false;
    bool m_autoplay = false;
    long m_stateFrames = 0;
};

GemCatcher theGame;

}  // namespace
