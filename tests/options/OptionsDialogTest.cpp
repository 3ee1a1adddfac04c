/*
 * Plays scripts against the options dialog without a screen and compares three places afterwards:
 * the controls, the game's stored settings, and the volume and on/off state of ZnMidi and ZnWave.
 * Switches on OptionsGame (sound, threeD, advanced) decide which controls appear and which entries
 * are written, so they are set before the dialog opens. Stored values and scripts also have to be
 * in place first, because DisplayOptionsDialog reads the former and plays the latter before it
 * returns.
 */
#include "OptionsGame.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "resources/resource.h"

namespace {

class OptionsDialog : public ::testing::Test {
protected:
    // ZnMidi and ZnWave keep their state in statics that outlast a test, so each test starts from
    // the same point: both on, music at 70, sound at 100.
    void SetUp() override
    {
        ZnHeadlessDriver::Get().Reset();
        ZnMidi::Enable(true);
        ZnWave::Enable(true);
        ZnMidi::SetDefaultVolume(70);
        ZnWave::SetDefaultVolume(100);
    }
    void TearDown() override { ExpectNoProblems(); }
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    OptionsGame game{"Options " + TestName()};
};

int Height(const RECT& r) { return r.bottom - r.top; }

// Opening alone writes the defaults, so they are there even after Cancel. The tests take -1000 as
// the answer for an entry that was not written; the two wav_ volumes give it here because they are
// used only when the game runs without the sound library.
TEST_F(OptionsDialog, OpeningStoresEveryDefaultAndCancelNothingElse)
{
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([](const ZnDialogView& v) {
                                     EXPECT_EQ(v.caption, "Options");
                                     EXPECT_EQ(v.Control(IDC_OPT_ENABLE_SOUNDS).check, 1);
                                     EXPECT_EQ(v.Control(IDC_OPT_ENABLE_MUSIC).check, 1);
                                     EXPECT_EQ(v.Control(IDC_OPT_MUSIC_VOLUME).sliderPos, 70);
                                     EXPECT_EQ(v.Control(IDC_OPT_SOUND_VOLUME).sliderPos, 100);
                                     EXPECT_EQ(v.Control(IDC_OPT_SOUND_VOLUME).sliderPage, 10);
                                     EXPECT_EQ(v.Control(IDC_OPT_FULL_SCREEN).check, 1);
                                     EXPECT_FALSE(v.Control(IDC_OPT_ADVANCED).shown);
                                     EXPECT_FALSE(v.Control(IDC_OPT_TECHNOLOGY).shown);
                                     EXPECT_FALSE(v.Control(IDC_OPT_AUTO_3D).shown);
                                     EXPECT_FALSE(v.Control(IDC_OPT_DIRECT_DRAW).shown);
                                 })
                                 .Click(IDCANCEL));
    game.DisplayOptionsDialog();
    const struct {
        const char* name;
        long value;
    } stored[] = {{"EnableSounds", 1}, {"EnableMusic", 1}, {"MusicVolume", 70}, {"FXVolume", 100},
                  {"AutoEnable3D", 1}, {"wav_music_volume", -1000}, {"wav_sound_volume", -1000}};
    for (const auto& s : stored)
        EXPECT_EQ(game.Value(s.name), s.value) << s.name;
    EXPECT_EQ(game.Value("ScreenMode", "Zadido"), 1);
}

// The mirror image of the test above: with sound off, the volumes go to the wav_ entries and the
// four usual ones stay unwritten. The music slider is not touched, so its 70 is stored as it was,
// next to the new 30.
TEST_F(OptionsDialog, WithoutTheSoundLibraryOnlyTheTwoVolumesAreKept)
{
    game.sound = false;
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([](const ZnDialogView& v) {
                                     EXPECT_FALSE(v.Control(IDC_OPT_ENABLE_SOUNDS).shown);
                                     EXPECT_FALSE(v.Control(IDC_OPT_ENABLE_MUSIC).shown);
                                     EXPECT_TRUE(v.Control(IDC_OPT_MUSIC_VOLUME).enabled);
                                     EXPECT_TRUE(v.Control(IDC_OPT_SOUND_VOLUME).enabled);
                                 })
                                 .Slide(IDC_OPT_SOUND_VOLUME, 30)
                                 .Click(IDOK));
    game.DisplayOptionsDialog();
    // OK stores both volumes, not just the slider that moved.
    EXPECT_EQ(game.Value("wav_music_volume"), 70);
    EXPECT_EQ(game.Value("wav_sound_volume"), 30);
    EXPECT_EQ(game.Value("AutoEnable3D"), 1);
    EXPECT_EQ(game.Value("ScreenMode", "Zadido"), 1);
    for (const char* name : {"EnableSounds", "EnableMusic", "MusicVolume", "FXVolume"})
        EXPECT_EQ(game.Value(name), -1000) << name;
}

// The two sliders differ on purpose in what they do before OK. Music follows the drag at once, so
// 90 is already set in ZnMidi and closing has to put 40 back; sound stays at 80 while its slider
// stands at 10.
TEST_F(OptionsDialog, MusicIsHeardWhileDraggingAndCancelPutsItBack)
{
    game.Put("MusicVolume", DWORD{40});
    game.Put("FXVolume", DWORD{80});
    // The library is set to the same figures as the stored entries, so the values checked at the
    // end are right whichever of the two the dialog starts from.
    ZnMidi::SetDefaultVolume(40);
    ZnWave::SetDefaultVolume(80);
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Slide(IDC_OPT_MUSIC_VOLUME, 90)
                                 .Do([](CDialog&) { EXPECT_EQ(ZnMidi::GetDefaultVolume(), 90); })
                                 .Slide(IDC_OPT_SOUND_VOLUME, 10)
                                 .Do([](CDialog&) { EXPECT_EQ(ZnWave::GetDefaultVolume(), 80); })
                                 .Close());
    game.DisplayOptionsDialog();
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 40);
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 80);
    EXPECT_EQ(game.Value("MusicVolume"), 40);
    EXPECT_EQ(game.Value("FXVolume"), 80);
}

// Turning sounds off and on again before sliding shows that the last state of the box counts.
// Music stays unticked, which greys its slider and, after OK, switches ZnMidi off; the sound
// volume of 25 reaches both the settings and ZnWave.
TEST_F(OptionsDialog, OkStoresTheChoicesAndTheSoundLibraryTakesThemUp)
{
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Click(IDC_OPT_WINDOWED)
                                 .Check(IDC_OPT_ENABLE_MUSIC, false)
                                 .Inspect([](const ZnDialogView& v) {
                                     EXPECT_FALSE(v.Control(IDC_OPT_MUSIC_VOLUME).enabled);
                                 })
                                 .Check(IDC_OPT_ENABLE_SOUNDS, false)
                                 .Check(IDC_OPT_ENABLE_SOUNDS, true)
                                 .Slide(IDC_OPT_SOUND_VOLUME, 25)
                                 .Click(IDOK));
    game.DisplayOptionsDialog();
    EXPECT_EQ(game.Value("ScreenMode", "Zadido"), 0);
    EXPECT_EQ(game.Value("EnableMusic"), 0);
    EXPECT_EQ(game.Value("EnableSounds"), 1);
    EXPECT_EQ(game.Value("FXVolume"), 25);
    EXPECT_FALSE(ZnMidi::Enabled());
    EXPECT_TRUE(ZnWave::Enabled());
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 25);
}

// Opens the dialog twice, with and without 3D, and compares positions. The lambdas fill the locals
// by reference, which works because each script is played out before DisplayOptionsDialog returns.
TEST_F(OptionsDialog, WithoutThreeDTheDialogIsShorterByTheTechnologyGroup)
{
    RECT with{}, without{}, technology{}, okWith{}, okWithout{}, graphicsWith{}, graphicsWithout{};
    game.threeD = true;
    // Zero selects the DirectDraw button, and it must still be zero at the end, after OK in a
    // dialog that hides the group.
    game.Put("AutoEnable3D", DWORD{0});
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([&](const ZnDialogView& v) {
                                     with = v.windowRect;
                                     technology = v.Control(IDC_OPT_TECHNOLOGY).rect;
                                     okWith = v.Control(IDOK).rect;
                                     graphicsWith = v.Control(IDC_OPT_GRAPHICS).rect;
                                     EXPECT_EQ(v.Control(IDC_OPT_DIRECT_DRAW).check, 1);
                                 })
                                 .Click(IDCANCEL));
    game.DisplayOptionsDialog();
    game.threeD = false;
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([&](const ZnDialogView& v) {
                                     without = v.windowRect;
                                     okWithout = v.Control(IDOK).rect;
                                     graphicsWithout = v.Control(IDC_OPT_GRAPHICS).rect;
                                 })
                                 .Click(IDOK));
    game.DisplayOptionsDialog();
    const int h = Height(technology);
    // With a height of zero the three comparisons below would also pass for a dialog that did not
    // shrink at all.
    ASSERT_GT(h, 0);
    EXPECT_EQ(Height(with) - Height(without), h);
    // Everything must move by the same amount: if the group is 40 high, the window and the
    // graphics frame lose 40 and the OK button sits 40 higher.
    EXPECT_EQ(okWith.top - okWithout.top, h);
    EXPECT_EQ(Height(graphicsWith) - Height(graphicsWithout), h);
    EXPECT_EQ(game.Value("AutoEnable3D"), 0);  // written back unchanged
}

// A technology the player has not chosen is kept as stored, whatever it is:
// the group is hidden without 3D, and with 3D a value that is neither choice
// checks no button.
struct TechnologyCase {
    bool threeD;
    DWORD stored;
    int click;  // a button of the group, or 0
    // Signed, like the value it is compared with, although the stored one is a DWORD.
    long kept;
};

// GoogleTest finds this function through the type's namespace and uses it to describe a row, for
// example "3D, stored 5, click 0", where it would otherwise print raw bytes.
void PrintTo(const TechnologyCase& c, std::ostream* os)
{
    *os << (c.threeD ? "3D" : "no 3D") << ", stored " << c.stored << ", click " << c.click;
}

// Deriving from OptionsDialog gives each row the fixture's SetUp and TearDown and a game of its
// own; WithParamInterface only adds GetParam.
class OptionsTechnology : public OptionsDialog, public testing::WithParamInterface<TechnologyCase> {};

TEST_P(OptionsTechnology, OkWritesBackWhatThePlayerDidNotChoose)
{
    const TechnologyCase& c = GetParam();
    game.threeD = c.threeD;
    game.Put("AutoEnable3D", c.stored);
    ZnDialogScript script;
    // Zero stands for a player who touches nothing in the group and just presses OK.
    if (c.click)
        script.Click(c.click);
    user.Expect(IDD_OPTIONS, script.Click(IDOK));
    game.DisplayOptionsDialog();
    EXPECT_EQ(game.Value("AutoEnable3D"), c.kept) << c.stored;
}

// Without 3D, whatever was stored comes back, even 0x80000000, which reads as the lowest int,
// -2147483648. With 3D, the odd value 5 survives OK alone but gives way to 1 or 0 once a button is
// clicked.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsTechnology,
    testing::Values(TechnologyCase{false, 0, 0, 0}, TechnologyCase{false, 1, 0, 1},
                    TechnologyCase{false, 2, 0, 2}, TechnologyCase{false, 7, 0, 7},
                    TechnologyCase{false, 0x80000000u, 0, static_cast<int>(0x80000000u)},
                    TechnologyCase{true, 5, 0, 5},
                    TechnologyCase{true, 5, IDC_OPT_AUTO_3D, 1},
                    TechnologyCase{true, 5, IDC_OPT_DIRECT_DRAW, 0},
                    TechnologyCase{true, 1, IDC_OPT_DIRECT_DRAW, 0}));

TEST_F(OptionsDialog, VolumesOutOfRangeAreShownAndStoredAtTheNearerEnd)
{
    game.Put("MusicVolume", DWORD{150});
    // As a DWORD this is 4294967293. It has to be read as signed to end up at 0; taken as
    // unsigned, the nearer end would be 100.
    game.Put("FXVolume", static_cast<DWORD>(-3));
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([](const ZnDialogView& v) {
                                     EXPECT_EQ(v.Control(IDC_OPT_MUSIC_VOLUME).sliderPos, 100);
                                     EXPECT_EQ(v.Control(IDC_OPT_SOUND_VOLUME).sliderPos, 0);
                                 })
                                 .Click(IDOK));
    game.DisplayOptionsDialog();
    EXPECT_EQ(game.Value("MusicVolume"), 100);
    EXPECT_EQ(game.Value("FXVolume"), 0);
}

TEST_F(OptionsDialog, AdvancedIsShownOnRequestAndOpensTheKeyboardSettings)
{
    game.advanced = true;
    user.Expect(IDD_OPTIONS, ZnDialogScript()
                                 .Inspect([](const ZnDialogView& v) { EXPECT_TRUE(v.Control(IDC_OPT_ADVANCED).shown); })
                                 .Click(IDC_OPT_ADVANCED)
                                 .Click(IDCANCEL));
    // Both scripts are queued before the options dialog opens, because the keyboard dialog starts
    // in the middle of the first script, at the click on Advanced. Once it closes, the options
    // script goes on to Cancel.
    user.Expect(IDD_KEYBOARD, ZnDialogScript().Click(IDOK));
    game.DisplayOptionsDialog();
    EXPECT_EQ(game.advancedCalls, 1);
}

// No dialog is involved: the call copies the current state of ZnMidi and ZnWave into the settings.
// SetUp left sounds on, hence the 1 for EnableSounds.
TEST_F(OptionsDialog, SaveCurrSoundOptionsStoresTheSoundLibrarysState)
{
    ZnMidi::Enable(false);
    ZnMidi::SetDefaultVolume(33);
    ZnWave::SetDefaultVolume(44);
    game.SaveCurrSoundOptions();
    EXPECT_EQ(game.Value("EnableMusic"), 0);
    EXPECT_EQ(game.Value("EnableSounds"), 1);
    EXPECT_EQ(game.Value("MusicVolume"), 33);
    EXPECT_EQ(game.Value("FXVolume"), 44);

    // A game under another name is needed, since the first one has EnableMusic stored by now.
    // Without the sound library the call must leave that entry unwritten.
    OptionsGame plain("Options plain " + TestName());
    plain.sound = false;
    plain.SaveCurrSoundOptions();
    EXPECT_EQ(plain.Value("EnableMusic"), -1000);
}

}  // namespace
