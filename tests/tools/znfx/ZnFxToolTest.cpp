// The znfx program itself: exit codes of check, and what render writes for
// the example effects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnTiledOverlay.h"

// Passed to posix_spawn so that znfx runs with the environment of this test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs znfx with `args` (no shell); its exit status, -1 when it did not end normally.
int RunZnFx(std::vector<std::string> args, const std::string& output = "")
{
    // Inserted before any pointer is taken, because inserting moves the strings and would leave
    // earlier pointers stale. The path serves as both the program to start and its argv[0].
    args.insert(args.begin(), ZNFX_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string sink = output.empty() ? "/dev/null" : output;
    // Truncates an existing report, so a test that uses the same name in a loop reads only the
    // latest run. Standard error is thrown away, which means a message looked for in a report must
    // come through standard output.
    posix_spawn_file_actions_addopen(&actions, 1, sink.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With no child there is nothing to wait for. The result is the same -1 as for a child ended
    // by a signal, so it never passes for an exit code.
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path Folder()
{
    fs::path p = fs::path(std::getenv("ZN_BINARY_DIR")) / "testhome" / "znfx";
    fs::create_directories(p);
    return p;
}

std::string Write(const std::string& name, const std::string& text)
{
    const fs::path path = Folder() / name;
    std::ofstream(path) << text;
    return path.string();
}

std::string Example(const std::string& name)
{
    return std::string(std::getenv("ZN_SOURCE_DIR")) + "/tools/znfx/examples/" + name;
}

TEST(ZnFxTool, CheckExitsNonZeroWhenSomethingIsWrong)
{
    const std::string good = Example("fx_sparks.ini");
    // The misspelt key is on the fifth line, which is the number looked for in the report below.
    const std::string bad = Write("fx_typo.ini", "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=t\n[Particle1]\nEmiter=1\n");
    EXPECT_EQ(RunZnFx({"check", good}), 0);
    const std::string report = (Folder() / "report.txt").string();
    // One bad file is enough for 1, even after a good one.
    EXPECT_EQ(RunZnFx({"check", good, bad}, report), 1);
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(bad + ":5: error: unknown key \"Emiter\" (did you mean Emitter?)"), std::string::npos) << text;
    EXPECT_EQ(RunZnFx({"check", (Folder() / "no-such.ini").string()}), 1);
    // 2 means the command line itself is incomplete, as opposed to 1 for a file that is wrong or
    // missing.
    EXPECT_EQ(RunZnFx({"check"}), 2);
    EXPECT_EQ(RunZnFx({"render", good, "--frames", "3"}), 2);  // no --out
}

// Reads a PNG back by drawing it onto a software target.
std::vector<std::uint32_t> PixelsOf(const std::string& png, int& width, int& height)
{
    ZnTiledOverlay image(0);
    EXPECT_TRUE(image.Init(png.c_str(), nullptr, 1, 1, 1)) << image.LoadError();
    width = image.GetWidth();
    height = image.GetHeight();
    std::vector<std::uint32_t> pixels;
    auto target = ZnRenderTarget::CreateOffscreen(width, height, "software");
    if (!target)
        return pixels;
    // Black fills whatever the image leaves transparent, so callers can count any pixel with a
    // colour other than 0 as drawn.
    target->Clear(0xFF000000);
    image.SetScreenPos(0, 0);
    image.DrawTo(target.get());
    target->ReadPixels(pixels);
    return pixels;
}

TEST(ZnFxTool, RenderDrawsEveryExampleIntoOneStrip)
{
    for (const char* name : {"fx_sparks.ini", "fx_smoke.ini", "fx_explosion.ini", "fx_bubbles.ini", "fx_pulse.ini"}) {
        SCOPED_TRACE(name);
        const std::string out = (Folder() / (std::string(name) + ".png")).string();
        // Without this, a picture left by an earlier run could pass for the result of this one.
        fs::remove(out);
        ASSERT_EQ(RunZnFx({"render", Example(name), "--frames", "40", "--every", "8", "--size", "160x120", "--out", out}),
                  0);
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = PixelsOf(out, width, height);
        // 40 frames with every 8th kept make 5 pictures, side by side in one row.
        EXPECT_EQ(width, 5 * 160);
        EXPECT_EQ(height, 120);
        // The first frame holds only the emitters, which have no shape; every
        // later one shows something.
        for (int frame = 1; frame < 5; ++frame) {
            // Counts the pixels that are not black within one picture of the strip: frame 2, for
            // instance, covers columns 320 to 479. `at` throws if no pixels could be read, so the
            // loop cannot run past an empty result.
            int lit = 0;
            for (int y = 0; y < height; ++y)
                for (int x = frame * 160; x < (frame + 1) * 160; ++x)
                    lit += (pixels.at(static_cast<size_t>(y * width + x)) & 0xFFFFFF) != 0;
            EXPECT_GT(lit, 20) << "frame " << frame;
        }
    }
}

TEST(ZnFxTool, RenderRepeatsWithTheSameSeed)
{
    const std::string a = (Folder() / "seed-a.png").string(), b = (Folder() / "seed-b.png").string();
    ASSERT_EQ(RunZnFx({"render", Example("fx_sparks.ini"), "--frames", "10", "--out", a, "--columns", "5"}), 0);
    ASSERT_EQ(RunZnFx({"render", Example("fx_sparks.ini"), "--frames", "10", "--out", b, "--columns", "5"}), 0);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    EXPECT_EQ(PixelsOf(a, w1, h1), PixelsOf(b, w2, h2));
    // Ten frames in 5 columns make 2 rows. With no --size given a picture is 320x240, so the whole
    // is 1600x480.
    EXPECT_EQ(w1, 5 * 320);
    EXPECT_EQ(h1, 2 * 240);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A particle dies when it is drawn off screen: one that leaves the top and
// falls back must die whichever frames the strip keeps.
TEST(ZnFxTool, RenderDrawsTheFramesItDoesNotKeep)
{
    // Starting at height 60, the dot is near 60 - 8n + n*n/8 after n frames. It leaves the top at
    // about frame 9, is some 68 pixels above it at frame 32 and would be back at about frame 55. A
    // render that drew only the kept frames would notice its absence later, or at a different
    // frame for each --every.
    const std::string fx = Write("fx_upanddown.ini",
                                 "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=up\n"
                                 "[Particle1]\nEmitter=1\nLife=NEVER_DIE\nUseDefaultShape=1\nShape=DOT\n"
                                 "XSize=1\nYSize=1\nYVel=-8\nYAccel=0.25\n");
    std::string first;
    for (const char* every : {"1", "2", "3", "7", "20"}) {
        SCOPED_TRACE(every);
        const std::string report = (Folder() / "upanddown.txt").string();
        ASSERT_EQ(RunZnFx({"render", fx, "--frames", "80", "--every", every, "--at", "160,60", "--out",
                           (Folder() / "upanddown.png").string()},
                          report),
                  0);
        const std::string text = ReadText(report);
        const size_t at = text.find("ended at frame ");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string ended = text.substr(at);
        // The run that keeps every frame sets the reference, and the others must end exactly as it
        // did.
        if (first.empty())
            first = ended;
        EXPECT_EQ(ended, first);
    }
}

TEST(ZnFxTool, RenderRefusesAFileThatDoesNotLoad)
{
    // The command line is complete and only the EffectName is missing, so the code is 1 and not 2.
    // No picture may be left behind either.
    const std::string bad = Write("fx_noname.ini", "[EFFECT_PARAMS]\nNumParticles=1\n");
    EXPECT_EQ(RunZnFx({"render", bad, "--frames", "2", "--out", (Folder() / "x.png").string()}), 1);
    EXPECT_FALSE(fs::exists(Folder() / "x.png"));
}

}  // namespace
