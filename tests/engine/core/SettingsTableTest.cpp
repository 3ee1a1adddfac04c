// The shared settings table on an empty registry, and the sound settings
// stored and read back through their one pair of calls.
#include "engine/core/ZnSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/ZnReg.h"
#include "tests/support/ScratchRegistry.h"

namespace {

class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_registry.Ready()); }

    zntest::ScratchRegistry m_registry;  // before the key opened in it
    // The game's key, as the library opens it.
    ZnReg m_game{HKEY_CURRENT_USER, "Software\\Quillmar\\Zoë's Ωmega 日本"};
};

bool Stored(const ZnReg& key, const ZnSetting& setting)
{
    DWORD number = 0;
    ZnString text;
    ZnConstReg where(key.Key(), setting.subkey);
    return setting.isText ? where.Get(setting.name, text) : where.Get(setting.name, number);
}

TEST_F(SettingsTable, EveryValueReadsItsDefaultFromAnEmptyKeyAndStoresIt)
{
    std::set<std::string> seen;
    for (const ZnSetting& setting : ZnSettings::All) {
        SCOPED_TRACE(setting.name);
        // One name per key: the registry compares names without case.
        ZnString where = ZnString(setting.subkey) + "\\" + setting.name;
        EXPECT_TRUE(seen.insert(where.toupper().c_str()).second);
        EXPECT_EQ(setting.isText, setting.text != nullptr);

        ZnReg key(m_game, setting.subkey);
        ASSERT_FALSE(Stored(m_game, setting));
        if (setting.isText) {
            ZnString value;
            EXPECT_FALSE(key.GetPut(setting.name, value, setting.text));
            EXPECT_EQ(value, setting.text);
        } else {
            DWORD value = setting.number + 7;
            EXPECT_FALSE(key.GetPut(setting.name, value, setting.number));
            EXPECT_EQ(value, setting.number);
        }
        EXPECT_TRUE(Stored(m_game, setting));
    }
}

TEST_F(SettingsTable, LoadingSoundFromAnEmptyKeyStoresOnlyItsOwnGroup)
{
    const ZnSetting library[] = {ZnSettings::EnableSounds, ZnSettings::EnableMusic, ZnSettings::MusicVolume,
                                 ZnSettings::FXVolume};
    const ZnSetting ownSound[] = {ZnSettings::WavMusicVolume, ZnSettings::WavSoundVolume};
    for (const bool soundLibrary : {true, false}) {
        SCOPED_TRACE(soundLibrary ? "sound library" : "game's own sound");
        ZnReg game(m_game, soundLibrary ? "Library" : "Own");
        EXPECT_EQ(ZnSettings::LoadSound(game, soundLibrary), ZnSoundSettings{});
        for (const ZnSetting& s : library)
            EXPECT_EQ(Stored(game, s), soundLibrary) << s.name;
        for (const ZnSetting& s : ownSound)
            EXPECT_EQ(Stored(game, s), !soundLibrary) << s.name;
    }
}

TEST_F(SettingsTable, SoundSettingsRoundTrip)
{
    struct Case {
        bool soundLibrary;
        ZnSoundSettings saved;
        ZnSoundSettings loaded;
    };
    const Case cases[] = {
        {true, {0, 1, 40, 25}, {0, 1, 40, 25}},
        {true, {1, 0, 0, 100}, {1, 0, 0, 100}},
        // Volumes are stored within 0 to 100.
        {true, {1, 1, 150, -5}, {1, 1, 100, 0}},
        // A game that plays its sound itself keeps no switches: they read as on.
        {false, {0, 0, 30, 60}, {1, 1, 30, 60}},
        {false, {1, 1, -1, 101}, {1, 1, 0, 100}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ZnReg game(m_game, std::to_string(n++).c_str());
        ZnSettings::SaveSound(game, c.saved, c.soundLibrary);
        EXPECT_EQ(ZnSettings::LoadSound(game, c.soundLibrary), c.loaded);
        // The other group is left alone.
        EXPECT_FALSE(Stored(game, c.soundLibrary ? ZnSettings::WavMusicVolume : ZnSettings::MusicVolume));
    }
}

}  // namespace
