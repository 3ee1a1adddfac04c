// The rules of Gem Catcher, apart from drawing and sound: gems fall, the
// paddle catches them, three missed gems end the game.
#pragma once

#include <vector>

struct Gem {
    float x = 0, y = 0;  // centre, screen pixels
    float speed = 0;     // pixels per frame
};

class Playfield {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;
    static constexpr int PaddleY = 560;
    static constexpr int PaddleHalfWidth = 48;
    static constexpr int Lives = 3;

    struct Events {
        std::vector<Gem> caught;  // where gems were caught this frame
        std::vector<Gem> missed;  // where gems left the screen
    };

    void Reset();
    // One frame: `move` is -1 (left), 0 or 1 (right).
    Events Step(int move);

    // The x the paddle should steer to when the computer plays.
    float AutoPilotTarget() const;

    const std::vector<Gem>& Gems() const { return m_gems; }
    float PaddleX() const { return m_paddleX; }
    int Score() const { return m_score; }
    int Level() const { return 1 + m_score / 10; }
    int LivesLeft() const { return m_lives; }
    bool Over() const { return m_lives <= 0; }

private:
    std::vector<Gem> m_gems;
    float m_paddleX = Width / 2.0f;
    int m_score = 0;
    int m_lives = Lives;
    int m_frame = 0;
};
