// Every reader of the library from a game installed in a folder with a
// non-ASCII name, "Spiele für Zoë\日本": the build number, pictures (BMP and
// PNG), sounds (both back ends), effect files, INI files, player files and
// key layouts. Through the ANSI code page the build number read "N/A", the
// pictures were blank and sounds failed to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ZnGameApp.h"
#include "engine/core/ZnInifile.h"
#include "engine/render/ZnImage.h"
#include "engine/sound/ZnWave.h"
#include "engine/sound/null/NullBackend.h"
#include "engine/sound/winmm/WaveOutBackend.h"
#include "options/KEYDEF.h"
#include "platform/dialogs/CDIBStatic.h"
#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A path from UTF-8, as the library takes it (never the ANSI code page).
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class FolderGame : public ZnSinglePlayerGameApp {
public:
    // The tests never call Init, so the registry key is opened here, before any of them uses the
    // game's settings.
    FolderGame() : ZnSinglePlayerGameApp("Unicode Folder Test") { Open(HKEY_CURRENT_USER, RegistryPath()); }
    ~FolderGame() override { Uninit(); }
    // Calls OnAbort directly to get the text a fatal error would show, without ending the test
    // program.
    ZnString Report()
    {
        ZnString text;
        OnAbort(text);
        return text;
    }
};

// A 2 x 1 picture, 24 bits, bottom-up.
std::string TinyBmp()
{
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0,
                                 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    // The size is passed because the picture contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// A short PCM wave: 8 bits, mono, 8000 Hz.
std::string TinyWav()
{
    // 0x80 is the middle of unsigned 8-bit samples, so this is silence: 800 samples at 8000 a
    // second last 0.1 s.
    std::string pcm(800, '\x80');
    // Writes the lowest n bytes of v, least significant first, as RIFF wants them whatever the
    // host's byte order. 8000 is 0x1F40, so le(8000, 4) gives 40 1F 00 00.
    auto le = [](unsigned v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    // The first size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples. Here that is 36 + 800 = 836.
    return "RIFF" + le(36 + static_cast<unsigned>(pcm.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(static_cast<unsigned>(pcm.size()), 4) + pcm;
}

// Builds the non-ASCII game folder anew for each test and points the library at it through the
// environment. Tests create their game and readers in their own bodies, so after SetUp has set the
// variables.
class UnicodeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty base would make root a relative path, and the folders would land in the current
        // directory. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(base.Path().empty());
        // Ends in a slash, since file names are appended to root directly.
        root = base.Path() + "Spiele f\xC3\xBCr Zo\xC3\xAB/\xE6\x97\xA5\xE6\x9C\xAC/";
        fs::create_directories(PathOf(root + "Sounds"));
        fs::create_directories(PathOf(root + "Daten"));
        zntest::SetEnvironment("ZN_ROOT_DIR", root.c_str());
        zntest::SetEnvironment("ZN_DATA_DIR", (root + "Daten").c_str());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so later tests must not inherit this
        // folder.
        zntest::SetEnvironment("ZN_ROOT_DIR", nullptr);
        zntest::SetEnvironment("ZN_DATA_DIR", nullptr);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are written out
        // before a caller opens the returned path. Folders inside name must already exist.
        std::ofstream(PathOf(root + name), std::ios::binary) << bytes;
        return root + name;
    }
    std::string CopySource(const std::string& relative, const std::string& name)
    {
        // Without the variable, relative is looked up from the current directory.
        const char* source = std::getenv("ZN_SOURCE_DIR");
        fs::copy_file(fs::path(source ? source : ".") / relative, PathOf(root + name),
                      fs::copy_options::overwrite_existing);
        return root + name;
    }

    TempFolder base{"unicode-folder"};
    std::string root;
};

TEST_F(UnicodeFolder, BuildNumberAndPictures)
{
    // The report must show 4711 directly followed by a newline, so the carriage return may not end
    // up in it.
    Write("version.dat", "4711\r\n");
    FolderGame game;
    EXPECT_NE(game.Report().Find("Build Number: 4711\n"), -1) << game.Report().c_str();

    CDib dib;
    EXPECT_TRUE(dib.Load(Write("logodlg.bmp", TinyBmp()).c_str()));
    std::string why;
    const auto png = ZnImage::Load(CopySource("particles/basic/dot.png", "dot.png").c_str(), nullptr, why);
    ASSERT_TRUE(png) << why;
    EXPECT_GT(png->Width(), 0);
}

TEST_F(UnicodeFolder, Sounds)
{
    const std::string wav = Write("Sounds/ping.wav", TinyWav());
    std::string why;
    EXPECT_TRUE(NullBackend().LoadClip(wav, why)) << why;
    // The same path with a suffix must fail, which shows that the success above depends on the
    // file.
    EXPECT_FALSE(NullBackend().LoadClip(wav + ".missing", why));
    WaveOutBackend device;
    if (device.Open(why)) {  // Wine without a sound card has no wave output
        EXPECT_TRUE(device.LoadClip(wav, why)) << why;
    }
    ZnWave wave;
    EXPECT_TRUE(wave.Load(wav.c_str()));
}

TEST_F(UnicodeFolder, EffectsIniPlayersAndKeys)
{
    // The pictures have to be in place before EnableParticleSystem is called below. Creating the
    // folder again on each round does no harm.
    for (const char* shape : {"dot", "bigdot", "smoke", "sparkle", "pulse", "flare", "explode", "bubbles"}) {
        fs::create_directories(PathOf(root + "particles/basic"));
        CopySource(std::string("particles/basic/") + shape + ".png", std::string("particles/basic/") + shape + ".png");
    }
    // LoadEffect gets only "sparks"; the fx_ prefix and the .ini ending belong to the file name.
    Write("fx_sparks.ini", "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=Funken\n"
                           "[Particle1]\nLife=3\nUseDefaultShape=1\nShape=SPARKLE\nOpacity=0.5\n");
    Write("game.ini", "[URLS]\nHighscores=http://example.invalid/\n[Keys]\nFire=65\n");
    // The name is stored with the single byte EB, while PlayerName must give the two UTF-8 bytes
    // C3 AB, so reading includes a conversion.
    Write("Daten/PLAYER0.PLR", "[Params]\nName=Zo\xEB\n[Progress]\nLevel=7\n");

    FolderGame game;
    game.EnableParticleSystem();
    EXPECT_TRUE(game.LoadEffect("sparks"));
    ZnInifile ini((root + "game.ini").c_str());
    EXPECT_STREQ(ini.GetValue("URLS", "Highscores"), "http://example.invalid/");
    ini.PutValue("URLS", "Zo\xC3\xAB", "\xE6\x97\xA5\xE6\x9C\xAC");
    // A second ZnInifile reads the entry back from the file rather than from the object that wrote
    // it.
    EXPECT_STREQ(ZnInifile((root + "game.ini").c_str()).GetValue("URLS", "Zo\xC3\xAB"), "\xE6\x97\xA5\xE6\x9C\xAC");

    // Selects the player file in the Daten folder; the name and progress calls below depend on it.
    game.Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game.PlayerName(), "Zo\xC3\xAB");
    EXPECT_STREQ(game.GetProgressString("Level"), "7");
    game.SetProgressString("Level", "8");
    EXPECT_STREQ(game.GetProgressString("Level"), "8");

    // The file has Fire=65, which must replace the 32 here. It has no Jump entry, so 38 stays and
    // is written to the file as the default.
    KEYDEF fire{"Fire", 32}, jump{"Jump", 38};
    LIST<KEYDEF*> keys;
    keys.AddTail(&fire);
    keys.AddTail(&jump);
    game.InitializeKeyboardLayout(keys, ini, "Keys");
    EXPECT_EQ(fire.key, 65);
    EXPECT_STREQ(ZnInifile((root + "game.ini").c_str()).GetValue("Keys", "Jump"), "38");
}

}  // namespace
