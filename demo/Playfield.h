// The rules of Gem Catcher, apart from drawing and sound: gems fall, the
// paddle catches them, three missed gems end the game. Every ten gems caught
// the level rises and the gems fall faster and more often.
#pragma once

#include <vector>

// Gem kinds, also their tile in gems.png.
enum class GemKind { Amber, Emerald, Ruby, Diamond };

struct Gem {
    GemKind kind = GemKind::Amber;
    float x = 0, y = 0;  // centre, screen pixels
    float speed = 0;     // pixels per frame
    int serial = 0;      // counts the gems of one game from 0
};

class Playfield {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;
    static constexpr int PaddleY = 556;
    static constexpr int PaddleHalfWidth = 56;
    static constexpr int Lives = 3;
    static constexpr int GemsPerLevel = 10;

    // What happened in one frame, for sounds, effects and the score display.
    struct Events {
        std::vector<Gem> caught;  // where gems were caught
        std::vector<Gem> missed;  // where gems left the screen
        bool levelUp = false;     // the level rose this frame
    };

    // Points a gem of `kind` is worth on level 1; higher levels multiply them.
    static int Points(GemKind kind);

    void Reset();
    // One frame: `move` is -1 (left), 0 or 1 (right).
    Events Step(int move);

    // The x the paddle should steer to when the computer plays. The computer
    // is a fair player, not a perfect one: it lets every seventh gem go, so
    // that its games end.
    float AutoPilotTarget() const;

    const std::vector<Gem>& Gems() const { return m_gems; }
    float PaddleX() const { return m_paddleX; }
    int Score() const { return m_score; }
    int Caught() const { return m_caught; }
    int Level() const { return 1 + m_caught / GemsPerLevel; }
    int LivesLeft() const { return m_lives; }
    bool Over() const { return m_lives <= 0; }

private:
    void DropGem();

    std::vector<Gem> m_gems;
    float m_paddleX = Width / 2.0f;
    int m_score = 0;
    int m_caught = 0;
    int m_lives = Lives;
    int m_frame = 0;
    int m_serial = 0;
};
