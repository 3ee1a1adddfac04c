/*
 * Runs the game one frame per Step: the paddle moves, a gem may drop, then all gems fall and those
 * that finish are reported as caught or missed. The level is derived from the number caught, so
 * points, fall speed and drop rate all follow from m_caught. Reset begins a new game.
 */
#include "Playfield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ZnRandom.h"

int Playfield::Points(GemKind kind)
{
    switch (kind) {
    case GemKind::Amber: return 1;
    case GemKind::Emerald: return 2;
    case GemKind::Ruby: return 3;
    case GemKind::Diamond: return 10;
    }
    return 0;
}

void Playfield::Reset()
{
    m_gems.clear();
    m_paddleX = Width / 2.0f;
    m_score = 0;
    m_caught = 0;
    m_lives = Lives;
    m_frame = 0;
    m_serial = 0;
}

void Playfield::DropGem()
{
    // Rarer gems are worth more and fall a little faster.
    const int roll = RandomRange(1, 100);
    Gem g;
    // The limits are cumulative: a roll of 16 gives a ruby, 17 an emerald, 41 an amber.
    g.kind = roll <= 4 ? GemKind::Diamond : roll <= 16 ? GemKind::Ruby : roll <= 40 ? GemKind::Emerald : GemKind::Amber;
    g.x = float(RandomRange(24, Width - 24));
    g.y = -16.0f;
    g.speed = 2.2f + Level() * 0.55f + float(RandomProb()) + (g.kind == GemKind::Diamond ? 1.0f : 0.0f);
    g.serial = m_serial++;
    m_gems.push_back(g);
}

Playfield::Events Playfield::Step(int move)
{
    Events events;
    m_paddleX = std::clamp(m_paddleX + move * 10.0f, float(PaddleHalfWidth), float(Width - PaddleHalfWidth));

    // 47 frames between gems on level 1, 17 on level 7, and 16 from level 8 on.
    const int every = std::max(16, 52 - Level() * 5);
    if (m_frame++ % every == 0)
        DropGem();

    const int levelBefore = Level();
    for (auto it = m_gems.begin(); it != m_gems.end();) {
        const float before = it->y;
        it->y += it->speed;
        // Caught in the frame its lower tip reaches the paddle's top edge.
        const float line = PaddleY - 10 - 14;
        // True in one frame only, as y passes 532. A gem out of reach then can't be caught later
        // and falls on until it counts as missed.
        const bool crossing = before < line && it->y >= line;
        if (crossing && std::abs(it->x - m_paddleX) <= PaddleHalfWidth + 10) {
            // Scored before the count rises, so the tenth gem still earns level 1 points.
            m_score += Points(it->kind) * Level();
            ++m_caught;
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
    events.levelUp = Level() > levelBefore;
    if (Over())
        m_gems.clear();
    return events;
}

float Playfield::AutoPilotTarget() const
{
    // The gem that reaches the paddle first, of those it tries for.
    const Gem* best = nullptr;
    float bestTime = 0;
    for (const Gem& g : m_gems) {
        // The height limit also keeps the time below positive.
        if (g.y > PaddleY - 16 || g.serial % 7 == 6)
            continue;
        const float time = (PaddleY - g.y) / g.speed;
        if (!best || time < bestTime) {
            best = &g;
            bestTime = time;
        }
    }
    return best ? best->x : Width / 2.0f;
}
