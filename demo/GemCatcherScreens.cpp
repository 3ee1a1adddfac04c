// What Gem Catcher draws over its sprites in each state (OnRender).
#include <cstdio>

#include "GemCatcher.h"

namespace {

// Colours hold alpha, red, green and blue from the top byte down; FF in the top byte is opaque.
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Gold = 0xFFFFD060;
constexpr std::uint32_t Pale = 0xFFB8C4FF;
constexpr std::uint32_t Red = 0xFFFF6070;
constexpr std::uint32_t Green = 0xFF80FF9A;
constexpr int Centre = Playfield::Width / 2;

// Blinks once a second.
bool BlinkOn(long frames) { return frames % 60 < 40; }

}  // namespace

// All gems are drawn with the one overlay m_gems, so image, scale and position are set again on
// each call. Without the scale call, gems in play would keep the 1.5 left by the title screen.
void GemCatcher::DrawGem(void* target, GemKind kind, int x, int y, float scale)
{
    m_gems.SetCurrentImage(unsigned(kind));
    m_gems.SetScale(scale, scale);
    m_gems.SetScreenPosCenter(x, y);
    m_gems.DrawTo(target);
}

void GemCatcher::DrawTitle(void* target)
{
    m_font.DrawCentred(target, "GEM CATCHER", Centre, 90, 5.0f, Gold);
    m_font.DrawCentred(target, "Catch the falling gems before they hit the ground.", Centre, 190, 1.0f, Pale);

    const GemKind kinds[] = {GemKind::Amber, GemKind::Emerald, GemKind::Ruby, GemKind::Diamond};
    for (int i = 0; i < 4; ++i) {
        // Four columns 150 pixels apart, centred on 400: x is 175, 325, 475 and 625.
        const int x = Centre - 225 + i * 150;
        DrawGem(target, kinds[i], x, 250, 1.5f);
        char points[16];
        std::snprintf(points, sizeof points, "%d %s", Playfield::Points(kinds[i]), i == 0 ? "point" : "points");
        m_font.DrawCentred(target, points, x, 280, 1.0f, White);
    }

    char line[96];
    // snprintf cuts a long player name to fit the buffer, so the line ends after at most 95
    // characters.
    std::snprintf(line, sizeof line, "Player: %s", m_playerName.c_str());
    m_font.DrawCentred(target, line, Centre, 322, 1.5f, White);
    // Level 0 stands for no stored progress; the welcome of a first run gives way once a level has
    // been recorded.
    if (m_bestLevel > 0)
        std::snprintf(line, sizeof line, "Highest level reached: %d", m_bestLevel);
    else
        std::snprintf(line, sizeof line, "%s", m_firstRun ? "Welcome! Your first game is waiting." : "No level reached yet.");
    m_font.DrawCentred(target, line, Centre, 350, 1.0f, Pale);

    if (BlinkOn(m_stateFrames))
        m_font.DrawCentred(target, "Press Enter to play", Centre, 388, 2.0f, Gold);
    // The keys as the player has set them (Options, "Advanced ...").
    std::snprintf(line, sizeof line, "Move  %s / %s      Pause  %s", KeyLabel(m_keys.left).c_str(),
                  KeyLabel(m_keys.right).c_str(), KeyLabel(m_keys.pause).c_str());
    m_font.DrawCentred(target, line, Centre, 436, 1.0f, Pale);
    m_font.DrawCentred(target, "O  Options      H  High scores      Esc  Quit", Centre, 464, 1.0f, White);
    m_font.DrawCentred(target, "R  Rate this game      G  More games", Centre, 486, 1.0f, Pale);
}

void GemCatcher::DrawHud(void* target)
{
    char text[64];
    std::snprintf(text, sizeof text, "SCORE %06d", m_field.Score());
    m_font.Draw(target, text, 16, 12, 1.5f, White);
    std::snprintf(text, sizeof text, "LEVEL %d", m_field.Level());
    m_font.DrawCentred(target, text, Centre, 12, 1.5f, Gold);
    // One element more than the lives, all zero, so the text ends right after the last gem
    // written. The second loop condition keeps that last zero in place.
    char lives[Playfield::Lives + 1] = {};
    for (int i = 0; i < m_field.LivesLeft() && i < Playfield::Lives; ++i)
        lives[i] = '\x7f';  // the font's gem
    // The left edge is reckoned for three gems however many are left, so the remaining ones stay
    // put and the rightmost disappears first.
    m_font.Draw(target, lives, Playfield::Width - 16 - BitmapFont::TextWidth("\x7f\x7f\x7f", 2.0f), 8, 2.0f, Red);
}

void GemCatcher::DrawPlay(void* target)
{
    for (const Gem& g : m_field.Gems())
        DrawGem(target, g.kind, int(g.x), int(g.y));
    for (const Popup& p : m_popups) {
        char text[16];
        std::snprintf(text, sizeof text, "+%d", p.points);
        // PlayFrame ages a popup in the frame that creates it and removes it past 45, so the ages
        // drawn run from 1 to 45 and the alpha from 250 down to 30. A longer life than 51 frames
        // would make this negative and spoil the shift below. The age also lifts the text one
        // pixel per frame.
        const int fade = 255 - p.age * 5;
        m_font.DrawCentred(target, text, p.x, p.y - p.age, 1.5f, (std::uint32_t(fade) << 24) | 0xFFE080);
    }
    DrawHud(target);

    // Left out during a pause, when "PAUSED" takes nearly the same place. The count stands still
    // meanwhile, since only PlayFrame lowers it, and the banner then shows for its remaining
    // frames.
    if (CurrentState == Play && m_bannerFrames > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "LEVEL %d", m_field.Level());
        m_font.DrawCentred(target, text, Centre, 250, 4.0f, Gold);
    }
    if (CurrentState == Paused) {
        m_font.DrawCentred(target, "PAUSED", Centre, 240, 4.0f, White);
        char text[80];
        std::snprintf(text, sizeof text, "Press %s to go on, T for the title.", KeyLabel(m_keys.pause).c_str());
        m_font.DrawCentred(target, text, Centre, 320, 1.0f, Pale);
    }
}

// Drawn on top of DrawPlay, which OnRender calls first. Step has emptied the gem list by then, so
// the score line and any last popups, no longer ageing, are what remains beneath.
void GemCatcher::DrawGameOver(void* target)
{
    m_font.DrawCentred(target, "GAME OVER", Centre, 200, 4.0f, Red);
    char text[64];
    std::snprintf(text, sizeof text, "%s scored %d on level %d", m_playerName.c_str(), m_field.Score(),
                  m_field.Level());
    m_font.DrawCentred(target, text, Centre, 280, 1.5f, White);
    int y = 320;
    // 0xFFFFFFFF means the game won no place. Ranks count from 0, so rank 0 is shown as place 1.
    if (m_newRank != 0xFFFFFFFF) {
        std::snprintf(text, sizeof text, "A new high score: place %u!", m_newRank + 1);
        m_font.DrawCentred(target, text, Centre, y, 1.5f, Gold);
        // Moves the next message to 350; without a new high score it takes this line's place at
        // 320.
        y += 30;
    }
    if (m_newBestLevel)
        m_font.DrawCentred(target, "Your highest level yet!", Centre, y, 1.5f, Green);
}

// Shows m_table as OnEnterState loaded it on the way into this state; nothing is read from storage
// here.
void GemCatcher::DrawHighScores(void* target)
{
    m_font.DrawCentred(target, "HIGH SCORES", Centre, 50, 4.0f, Gold);
    char text[96];
    int y = 140;
    for (unsigned i = 0; i < TableSize; ++i, y += 30) {
        const HIGHSCORE& e = m_table[i];
        // A score of 0 marks the end of the filled rows, so drawing stops there; in the first row
        // it means the table is empty.
        if (e.score == 0) {
            if (i == 0)
                m_font.DrawCentred(target, "No scores yet: play a game!", Centre, y, 1.5f, Pale);
            break;
        }
        // The last game's row alternates between gold and green, the others are white. With no new
        // rank, 0xFFFFFFFF equals no row number and every row stays white.
        const std::uint32_t colour = i == m_newRank && BlinkOn(m_stateFrames) ? Gold : i == m_newRank ? Green : White;
        std::snprintf(text, sizeof text, "%2u.", i + 1);
        m_font.Draw(target, text, 120, y, 1.5f, colour);
        // At most 20 bytes of the name are drawn, which limits how far it runs towards the score
        // column.
        std::snprintf(text, sizeof text, "%.20s", e.name.c_str());
        m_font.Draw(target, text, 190, y, 1.5f, colour);
        std::snprintf(text, sizeof text, "%7d", e.score);
        m_font.Draw(target, text, 500, y, 1.5f, colour);
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", e.time.wYear, e.time.wMonth, e.time.wDay);
        m_font.Draw(target, text, 640, y + 4, 1.0f, Pale);
    }
    m_font.DrawCentred(target, "Enter  Play again     U  Send to the Internet", Centre, 470, 1.0f, White);
    m_font.DrawCentred(target, "O  Options     T  Title     Esc  Quit", Centre, 500, 1.0f, White);
}
