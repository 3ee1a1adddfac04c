#include "Playfield.h"

#include <algorithm>

#include "engine/core/ZnRandom.h"

void Playfield::Reset()
{
    m_gems.clear();
    m_paddleX = Width / 2.0f;
    m_score = 0;
    m_lives = Lives;
    m_frame = 0;
}

Playfield::Events Playfield::Step(int move)
{
    Events events;
    m_paddleX = std::clamp(m_paddleX + move * 9.0f, float(PaddleHalfWidth), float(Width - PaddleHalfWidth));

    // A new gem every so often; faster and more often as the level rises.
    const int every = std::max(18, 60 - Level() * 6);
    if (m_frame++ % every == 0)
        m_gems.push_back({float(RandomRange(24, Width - 24)), -16.0f, 2.0f + Level() * 0.6f + float(RandomProb())});

    for (auto it = m_gems.begin(); it != m_gems.end();) {
        it->y += it->speed;
        const bool atPaddle = it->y >= PaddleY - 16 && it->y <= PaddleY + 4;
        if (atPaddle && std::abs(it->x - m_paddleX) <= PaddleHalfWidth + 8) {
            ++m_score;
            events.caught.push_back(*it);
            it = m_gems.erase(it);
        } else if (it->y > Height + 16) {
            --m_lives;
            events.missed.push_back(*it);
            it = m_gems.erase(it);
        } else {
            ++it;
        }
    }
    return events;
}

float Playfield::AutoPilotTarget() const
{
    // The lowest gem still above the paddle.
    const Gem* best = nullptr;
    for (const Gem& g : m_gems)
        if (g.y < PaddleY && (!best || g.y > best->y))
            best = &g;
    return best ? best->x : Width / 2.0f;
}
