#include "GemCatcher.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/Utf8Path.h"
#include "engine/core/ZnInifile.h"
#include "engine/sound/ZnMidi.h"
#include "particles/ZnEffect.h"
#include "ui/ZnGameDialogs.h"

namespace {

constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;

bool EnvFlag(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '1';
}

// With ZN_DEMO_TRACE naming a file, the game notes there each state it
// enters and the gems caught so far, so that a test driving it from outside
// knows where it is.
void Trace(const char* what, const char* detail)
{
    static std::ofstream file = [] {
        const char* path = std::getenv("ZN_DEMO_TRACE");
        return path && *path ? std::ofstream(PathFromUtf8(path), std::ios::app) : std::ofstream();
    }();
    if (!file.is_open())
        return;
    file << what << ' ' << detail << std::endl;
}

const char* StateName(unsigned state)
{
    static const char* const names[] = {"Title", "Play", "Paused", "GameOver", "HighScores"};
    return state < 5 ? names[state] : "?";
}

ZnString Number(long value)
{
    ZnString text;
    text.appendf("%ld", value);
    return text;
}

}  // namespace

GemCatcher::GemCatcher() : ZnSinglePlayerGameApp("Gem Catcher") {}

int GemCatcher::Init()
{
    SetScreenSize(Playfield::Width, Playfield::Height);
    SetVersion("1.0");
    m_autoplay = EnvFlag("ZN_DEMO_AUTOPLAY");

    // The player's keys live in the player's data folder, not beside the
    // game, which may be read-only. They are loaded before the launcher,
    // whose options lead to the keyboard settings too.
    InitializeKeyboardLayout(m_keys.All(), ZnInifile(DatDir() + "keys.ini"), "Keys");

    // The launcher comes before the window: its options choose the screen
    // mode and the 3D setting that the window opens with.
    if (DisplayStartDialog(EnvFlag("ZN_DEMO_NO_START_DIALOG")) == 2)
        return 0;  // "Quit"
    if (!ZnGameApp::Init())
        return 0;
    if (!LoadGame()) {
        std::fprintf(stderr, "Gem Catcher: the game's files are missing or damaged in %s\n", RootDir().c_str());
        return 0;
    }
    // The music plays at the stored volume; ZnGameApp::Init loaded it.
    ZnMidi::Play("music.wav", true);
    ReadPlayer();
    ChangeState(Title);
    return 1;
}

void GemCatcher::Uninit()
{
    // The window goes first, so that the offer is not hidden behind a
    // full-screen game; the offer is made only to a player who chose to quit.
    ZnSinglePlayerGameApp::Uninit();
    if (m_playerQuit)
        ZnShowNewsletterOffer(*this);
}

bool GemCatcher::LoadGame()
{
    bool ok = m_background.Init("background.png", nullptr, 1, 1, 1) && m_paddle.Init("paddle.png", nullptr, 1, 1, 1) &&
              m_gems.Init("gems.png", nullptr, 4, 1, 4) && m_font.Load("font.png");
    m_background.SetScreenPos(0, 0);
    m_paddle.SetScreenPosCenter(Playfield::Width / 2, Playfield::PaddleY);

    // Sounds are welcome but not needed: without them the game is silent.
    m_catch.Load("catch.wav");
    m_precious.Load("precious.wav");
    m_miss.Load("miss.wav");
    m_levelUp.Load("levelup.wav");
    m_gameOver.Load("gameover.wav");

    // Particles: custom shapes first, so that the effect files find them.
    EnableParticleSystem();
    ok = AddCustomParticleShape("star.png", 1, 1, 1) && ok;  // custom shape 0
    ok = AddCustomParticleShape("ring.png", 1, 1, 1) && ok;  // custom shape 1
    for (const char* effect : {"catch", "miss", "levelup", "gameover", "glow"})
        ok = LoadEffect(effect) && ok;
    return ok;
}

void GemCatcher::OnFirstExecution()
{
    // The installer leaves a marker for the first start: greet the player once.
    m_firstRun = true;
    SetFirstExecutionMarker(GameName() + "firstexec", false);
}

void GemCatcher::ReadPlayer()
{
    m_playerName = PlayerName();
    if (m_playerName.IsEmpty())
        m_playerName = "Default Player";
    m_bestLevel = int(GetProgressString("BestLevel").atol());
}

void GemCatcher::OnLeaveState(unsigned previous, unsigned next)
{
    // ChangeState stops every effect after this hook.
    m_glow = nullptr;
    m_left = m_right = false;
}

void GemCatcher::OnEnterState(unsigned next)
{
    Trace("enter", StateName(next));
    m_stateFrames = 0;
    m_paddle.Show(next != HighScores);
    switch (next) {
    case Play:
        if (CurrentState != Paused) {  // a new game, not the end of a pause
            m_field.Reset();
            m_popups.clear();
            m_bannerFrames = 120;
        }
        // Started here, the glow survives the change of state.
        m_glow = DoEffect("PaddleGlow", int(m_field.PaddleX()), Playfield::PaddleY + 4);
        break;
    case GameOver:
        RecordGame();
        m_gameOver.Play();
        DoEffect("GameOver", int(m_field.PaddleX()), Playfield::PaddleY);
        break;
    case HighScores:
        for (HIGHSCORE& entry : m_table)
            entry = HIGHSCORE();
        LoadHighScoreTable(TableName, m_table, TableSize);
        break;
    case Title:
        ReadPlayer();
        break;
    default:
        break;
    }
}

void GemCatcher::RecordGame()
{
    // The local table, under the current player's name.
    HIGHSCORE entry;
    entry.name = m_playerName;
    entry.score = m_field.Score();
    m_newRank = AddHighscore(TableName, entry, m_table, TableSize, true);
    Trace("score", Number(m_field.Score()));
    Trace("level", Number(m_field.Level()));

    // The player's progress: the highest level reached and games played.
    const int level = m_field.Level();
    m_newBestLevel = level > int(GetProgressString("BestLevel").atol());
    if (m_newBestLevel)
        SetProgressString("BestLevel", Number(level));
    SetProgressString("GamesPlayed", Number(GetProgressString("GamesPlayed").atol() + 1));
    if (m_field.Score() > GetProgressString("BestScore").atol())
        SetProgressString("BestScore", Number(m_field.Score()));
    ReadPlayer();
}

void GemCatcher::OnUpdate()
{
    ZnGameApp::OnUpdate();  // advances the particle effects
    ++m_stateFrames;
    switch (CurrentState) {
    case Play:
        PlayFrame();
        break;
    case GameOver:
        if (m_stateFrames > 240)
            ChangeState(HighScores);
        break;
    default:
        AutoMenuFrame();
        break;
    }
    m_paddle.SetScreenPosCenter(int(m_field.PaddleX()), Playfield::PaddleY);
}

void GemCatcher::AutoMenuFrame()
{
    // The computer starts a game from the title; the high-score screen
    // waits for the player.
    if (m_autoplay && CurrentState == Title && m_stateFrames > 60)
        ChangeState(Play);
}

void GemCatcher::PlayFrame()
{
    int move = (m_right ? 1 : 0) - (m_left ? 1 : 0);
    if (m_autoplay) {
        const float dx = m_field.AutoPilotTarget() - m_field.PaddleX();
        move = dx > 6 ? 1 : dx < -6 ? -1 : 0;
    }
    const Playfield::Events events = m_field.Step(move);
    if (m_glow)
        m_glow->MoveTo(int(m_field.PaddleX()), Playfield::PaddleY + 4);

    for (const Gem& g : events.caught) {
        const bool precious = g.kind == GemKind::Diamond;
        // The catch burst draws with the star, or the ring for a diamond.
        DoEffectSetShape("Catch", int(g.x), Playfield::PaddleY - 16, precious ? 1 : 0);
        (precious || g.kind == GemKind::Ruby ? m_precious : m_catch).Play();
        m_popups.push_back({int(g.x), Playfield::PaddleY - 40, Playfield::Points(g.kind) * m_field.Level(), 0});
    }
    if (!events.caught.empty())
        Trace("caught", Number(m_field.Caught()));
    for (const Gem& g : events.missed) {
        DoEffect("Miss", int(g.x), Playfield::Height - 8);
        m_miss.Play();
    }
    if (events.levelUp) {
        DoEffect("LevelUp", Playfield::Width / 2, Playfield::PaddleY);
        m_levelUp.Play();
        m_bannerFrames = 120;
    }
    for (Popup& p : m_popups)
        ++p.age;
    std::erase_if(m_popups, [](const Popup& p) { return p.age > 45; });
    if (m_bannerFrames > 0)
        --m_bannerFrames;
    if (m_field.Over())
        ChangeState(GameOver);
}

void GemCatcher::ShowOptions()
{
    // Sound, music, screen mode, 3D, players and ("Advanced ...") the keys.
    // The dialog stores and applies the sound settings itself.
    DisplayOptionsDialog();
    ReadPlayer();
    m_left = m_right = false;
}

void GemCatcher::RateGame()
{
    // The rating form; the mail goes to the maker ([Maker] FeedbackMail of game.ini).
    ZnRateGame(*this);
    m_left = m_right = false;
}

void GemCatcher::ShowOtherTitles()
{
    // logoad.bmp and [OtherGames] of game.ini; "Click here to try" opens its URL.
    ZnShowOtherTitles(*this);
    m_left = m_right = false;
}

void GemCatcher::SendScores()
{
    WWW_SendHighScoreTable(TableName);
    m_left = m_right = false;
}

void GemCatcher::OnKeyDown(unsigned vk)
{
    const bool held = KeyMatchesVirtualKey(m_keys.left, vk) || KeyMatchesVirtualKey(m_keys.right, vk);
    if (KeyMatchesVirtualKey(m_keys.left, vk))
        m_left = true;
    if (KeyMatchesVirtualKey(m_keys.right, vk))
        m_right = true;
    const bool pause = KeyMatchesVirtualKey(m_keys.pause, vk);
    if (vk == VK_ESCAPE)
        m_playerQuit = true;  // the render kernel ends the game loop next

    switch (CurrentState) {
    case Title:
        if (vk == VK_RETURN || vk == VK_SPACE)
            ChangeState(Play);
        else if (vk == 'O')
            ShowOptions();
        else if (vk == 'H')
            ChangeState(HighScores);
        else if (vk == 'R')
            RateGame();
        else if (vk == 'G')
            ShowOtherTitles();
        break;
    case Play:
        if (pause) {
            SetReturnState(Play);
            ChangeState(Paused);
        }
        break;
    case Paused:
        if (pause)
            StateReturn();
        else if (vk == 'T')
            ChangeState(Title);
        break;
    case GameOver:
        if (m_stateFrames > 60 && !held)
            ChangeState(HighScores);
        break;
    case HighScores:
        if (vk == VK_RETURN || vk == VK_SPACE)
            ChangeState(Play);
        else if (vk == 'U')
            SendScores();
        else if (vk == 'O')
            ShowOptions();
        else if (vk == 'T')
            ChangeState(Title);
        break;
    default:
        break;
    }
}

void GemCatcher::OnKeyUp(unsigned vk)
{
    if (KeyMatchesVirtualKey(m_keys.left, vk))
        m_left = false;
    if (KeyMatchesVirtualKey(m_keys.right, vk))
        m_right = false;
}

void GemCatcher::OnChar(unsigned ch)
{
    if (!KeyMatchesCharacter(m_keys.pause, ch))
        return;
    if (CurrentState == Play) {
        SetReturnState(Play);
        ChangeState(Paused);
    } else if (CurrentState == Paused) {
        StateReturn();
    }
}

void GemCatcher::OnRender(void* target)
{
    switch (CurrentState) {
    case Title:
        DrawTitle(target);
        break;
    case Play:
    case Paused:
        DrawPlay(target);
        break;
    case GameOver:
        DrawPlay(target);
        DrawGameOver(target);
        break;
    case HighScores:
        DrawHighScores(target);
        break;
    default:
        break;
    }
}

GemCatcher theGame;  // the one application object
