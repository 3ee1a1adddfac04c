// The effect-file checker: what it reports, on which line, and how grave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <memory>

#include "engine/core/ZnInifile.h"
#include "particles/ZnEffectLimits.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnParticle.h"
#include "particles/ZnParticleSystem.h"
#include "tools/znfx/ZnFxCheck.h"

namespace {

const std::string kHeader = "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=test\n";  // lines 1-3

// A clean two-kind effect: an emitter (line 4) and what it emits (line 8).
const std::string kClean = kHeader +
                           "[Particle1]\nEmitter=1\nEmitRate=2\nParticleToEmit=2\nParticlesPerEmission=3\n"
                           "[Particle2]\nLife=20\nUseDefaultShape=1\nShape=SPARKLE\n";

// A line of 0 stands for a message about the file as a whole, such as a missing [EFFECT_PARAMS]
// section or a file that is too large. A key missing from a section is reported on the line of
// that section's heading.
struct Expect {
    ZnFxMessage::Level level;
    int line;
    // A borrowed pointer: a string whose c_str() is put here must outlive the check.
    const char* text;  // a part of the message
};

// The file name is only a label for the printout; nothing is read from disk.
std::string Dump(const std::vector<ZnFxMessage>& messages) { return FormatMessages("fx.ini", messages); }

// Passes as soon as one message has the level, the line and the wording. Further messages are
// ignored, so a text may hold other mistakes than the one it is there for. On failure the whole
// list is printed, which shows whether the line, the level or the words were off.
void ExpectFound(const std::vector<ZnFxMessage>& messages, const Expect& e)
{
    for (const ZnFxMessage& m : messages)
        if (m.level == e.level && m.line == e.line && m.text.find(e.text) != std::string::npos)
            return;
    ADD_FAILURE() << "no message on line " << e.line << " with \"" << e.text << "\" in:\n" << Dump(messages);
}

TEST(ZnFxCheck, CleanFileHasNoErrorsOrWarnings)
{
    // Notes are allowed here; a warning or an error fails the test. The empty braces stand for
    // default options.
    const auto messages = CheckEffectText(kClean, {});
    for (const ZnFxMessage& m : messages)
        EXPECT_EQ(m.level, ZnFxMessage::Note) << Dump(messages);
}

TEST(ZnFxCheck, Findings)
{
    using L = ZnFxMessage;
    // Some numbers in the messages can be worked out. Color=300 keeps its low 8 bits, 300 - 256 =
    // 44. A speed of 200 crosses 800 pixels in 800 / 200 = 4 frames, and one of 1000 needs less
    // than a frame, given as 1. The 510 000 particles are 5000 per emission times 102, which is
    // Life=100 and two more.
    struct Case {
        std::string text;
        Expect expect;
        // How many custom shapes the program is said to have; -1 leaves it unsaid. Shapes count
        // from 0, so with 2 of them CustomShape=2 is an error, as only 0 and 1 exist. With the
        // number unsaid, CustomShape=1 gives just a note that 2 shapes must be added.
        int customShapes = -1;
    } cases[] = {
        {kHeader + "[Particle1]\nEmiter=1\n", {L::Error, 5, "unknown key \"Emiter\" (did you mean Emitter?)"}},
        {kHeader + "[Particle1]\nEmissionVelocityStart=2\n", {L::Error, 5, "did you mean Emission_VelocityStart?"}},
        {kHeader + "[Particle1]\nSparkle=2\n", {L::Error, 5, "unknown key \"Sparkle\""}},
        {"[EFFECT_PARAMS]\nNumParticle=2\nEffectName=x\n", {L::Error, 2, "did you mean NumParticles?"}},
        {kHeader + "[Particle1]\nLife=never_die\n", {L::Error, 5, "the literals are written NEVER_DIE"}},
        {kHeader + "[Particle1]\nLife=ten\n", {L::Error, 5, "it reads as 0"}},
        {kHeader + "[Particle1]\nLife=-7\n", {L::Warning, 5, "dies at its first update"}},
        {kHeader + "[Particle1]\nShape=SPARKEL\n", {L::Error, 5, "did you mean SPARKLE?"}},
        {kHeader + "[Particle1]\nShape=3\n", {L::Error, 5, "is not a built-in shape: it reads as DOT"}},
        {kHeader + "[Particle1]\nEmitter=yes\n", {L::Error, 5, "reads as false (write 1 or 0)"}},
        {kHeader + "[Particle1]\nEmitSize=12px\n", {L::Error, 5, "it reads as 12"}},
        {kHeader + "[Particle1]\nEmitSize=99999999999\n", {L::Error, 5, "beyond the 32-bit range"}},
        {kHeader + "[Particle1]\nXVel=nan\n", {L::Error, 5, "not a finite number"}},
        {kHeader + "[Particle1]\nXVel=1,5\n", {L::Error, 5, "is not a number"}},
        {kHeader + "[Particle1]\nColor=300,0,0\n", {L::Error, 5, "only its low 8 bits (44) are used"}},
        {kHeader + "[Particle1]\nColor=255,128\n", {L::Error, 5, "it has 2 (the missing ones read as 0)"}},
        {kHeader + "[Particle1]\nAlphaFunc=2\n", {L::Warning, 5, "AlphaFunc is ignored"}},
        {kHeader + "[Particle1]\nLife=3\nLife=4\n", {L::Error, 6, "was already given"}},
        {kHeader + "[Particle1]\n[particle1]\n", {L::Error, 5, "was already given on line 4"}},
        {kHeader + "[Particle1]\nno equals sign\n", {L::Error, 5, "the line is ignored"}},
        {"Life=3\n" + kHeader, {L::Error, 1, "comes before the first section"}},
        {kHeader + "[Particle3]\n", {L::Warning, 4, "[Particle3] is never read: NumParticles is 2"}},
        {kHeader + "[Particle01]\n", {L::Warning, 4, "without leading zeros"}},
        {kHeader + "[EFFECT_PARAM]\n", {L::Warning, 4, "did you mean [EFFECT_PARAMS]?"}},
        {kHeader, {L::Warning, 1, "there is no section [Particle2]"}},
        {"[EFFECT_PARAMS]\nEffectName=x\n", {L::Error, 1, "NumParticles is missing or 0"}},
        {"[EFFECT_PARAMS]\nNumParticles=5000\nEffectName=x\n", {L::Error, 2, "is above 4096"}},
        {"[EFFECT_PARAMS]\nNumParticles=1\n", {L::Error, 1, "EffectName is missing or empty"}},
        {"[Particle1]\nLife=3\n", {L::Error, 0, "there is no [EFFECT_PARAMS] section"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nParticleToEmit=3\n",
         {L::Error, 4, "ParticleToEmit=3 names no kind (1 .. 2)"}},
        {kHeader + "[Particle1]\nEmitOnDeath=1\nParticlesPerEmission=1\n", {L::Error, 4, "ParticleToEmit=0 names no kind"}},
        {kHeader + "[Particle1]\nEmitter=1\nParticleToEmit=2\n", {L::Error, 4, "EmitRate must be at least 1"}},
        {kHeader + "[Particle1]\nUseCustomShape=1\nCustomShape=2\n", {L::Error, 4, "it is never drawn"}, 2},
        {kHeader + "[Particle1]\nUseCustomShape=1\nCustomShape=1\n", {L::Note, 4, "must add 2 custom shapes"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\n", {L::Warning, 4, "ParticlesPerEmission is 0"}},
        {kHeader + "[Particle1]\nLife=5\n", {L::Warning, 1, "no kind has Emitter=1"}},
        // Growth: an emitter that never dies, feeding particles that never die;
        // a kind that bursts into two of itself; a pair that replaces itself.
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=5\nLife=NEVER_DIE\nParticleToEmit=2\nParticlesPerEmission=1\n"
                   "[Particle2]\nLife=NEVER_DIE\n",
         {L::Warning, 4, "grow without bound: [Particle1] emits forever, and [Particle2]"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=100\nLife=10\nEmitOnDeath=1\nParticleToEmit=1\n"
                   "ParticlesPerEmission=2\n",
         {L::Error, 4, "multiplies by 2 each generation: the effect soon holds 100 000 particles"}},
        // What one emission and one effect may hold.
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nParticleToEmit=2\nParticlesPerEmission=2000000000\n",
         {L::Error, 8, "ParticlesPerEmission=2000000000 is above 10 000, the most one emission makes"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=2\nParticlesPerEmission=5000\n"
                   "[Particle2]\nLife=100\n",
         {L::Error, 9, "[Particle1] makes about 510 000 [Particle2] particles alive at once, more than the 100 000"}},
        // Fed for ever by a kind that never dies: a bound, not a number cast out of range.
        {kHeader + "[Particle1]\nEmitter=1\nLife=NEVER_DIE\nEmitRate=2\nParticlesPerEmission=1\nParticleToEmit=2\n"
                   "[Particle2]\nLife=NEVER_DIE\n",
         {L::Error, 8, "[Particle1] makes more than 1 000 000 000 000 000 [Particle2] particles alive at once"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=100\nLife=10\nEmitOnDeath=1\nParticleToEmit=1\n"
                   "ParticlesPerEmission=10000\n[Particle2]\n[Particle3]\n[Particle4]\n[Particle5]\n",
         {L::Error, 4, "multiplies by 10000 each generation"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=1\n"
                   "ParticlesPerEmission=2147483647\n",
         {L::Error, 9, "is above 10 000"}},
        // The commonest reasons for seeing nothing.
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nParticleToEmit=2\nParticlesPerEmission=1\n"
                   "[Particle2]\nUseDefaultShape=1\nXSize=1.5\nYSize=1.5\n",
         {L::Warning, 11, "starts at size 0 and cannot be seen. Write Emission_XSize=1.5 and Emission_YSize=1.5"}},
        {kHeader + "[Particle1]\nUseDefaultShape=1\nAlphaBlending=1\nXSize=1\n",
         {L::Warning, 6, "AlphaBlending=1 and Opacity 0, and nothing raises it"}},
        {kHeader + "[Particle1]\nEmission_VelocityStart=0\nEmission_VelocityEnd=3\n",
         {L::Warning, 5, "write Emission_VelocityStart=0.001"}},
        {kHeader + "[Particle1]\nEmission_VelocityEnd=3\n", {L::Warning, 5, "switches the launch off"}},
        // A speed meant in thousandths: gone from the screen in its first frame.
        {kHeader + "[Particle1]\nEmission_VelocityStart=1000\nEmission_VelocityEnd=2\n",
         {L::Warning, 5, "Emission_VelocityStart=1000 in [Particle1] is 1000 pixels per frame (speeds are in pixels "
                         "per frame, drawn in steps of 0.001): its particles cross an 800-pixel screen in 1 frame"}},
        {kHeader + "[Particle1]\nEmission_VelocityStart=1\nEmission_VelocityEnd=-2500\n",
         {L::Warning, 6, "(2.5 if 2500 was meant in thousandths)"}},
        {kHeader + "[Particle1]\nYVel=200\n", {L::Warning, 5, "cross an 800-pixel screen in 4 frames"}},
        {"[EFFECT_PARAMS]\nNumParticles=1\nEffectName=sparks ; the big one\n",
         {L::Warning, 3, "EffectName=sparks ; the big one: a \";\" after a value is part of it"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=100\nLife=10\nEmitOnDeath=1\nParticleToEmit=2\n"
                   "ParticlesPerEmission=1\n[Particle2]\nEmitOnDeath=1\nLife=3\nParticleToEmit=1\nParticlesPerEmission=1\n",
         {L::Note, 4, "replaces every particle by one"}},
        {kHeader + "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=1\nParticlesPerEmission=1\n",
         {L::Warning, 4, "emits forever into a cycle"}},
    };
    // Each row is checked by itself with fresh options, and SCOPED_TRACE prints the row's text
    // with a failure, because the rows have no names. ExpectFound does not stop the loop, so one
    // run shows all the failing rows.
    for (const Case& c : cases) {
        ZnFxCheckOptions options;
        options.customShapes = c.customShapes;
        SCOPED_TRACE(c.text);
        ExpectFound(CheckEffectText(c.text, options), c.expect);
    }
}

// Each mistake above is reported only where it applies.
TEST(ZnFxCheck, VisibleKindsAreNotWarnedAbout)
{
    // Values that stay just on the right side of the warnings in the table. With Life=100, 900
    // particles per emission make 900 x 102 = 91 800 by the same sum as above, under the limit of
    // 100 000. [Particle2] starts at opacity 0, but VOpacity raises it, and Emission_XSize gives
    // it a size from the start. Its launch speed begins at 0.001 and not at 0, which would switch
    // the launch off. Speeds of 100 take 8 frames to cross 800 pixels.
    const std::string text = kHeader +
                             "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=2\n"
                             "ParticlesPerEmission=900\nXSize=1\nUseDefaultShape=1\nAlphaBlending=1\nOpacity=1\n"
                             "[Particle2]\nLife=100\nUseDefaultShape=1\nXSize=1\nEmission_XSize=1\n"
                             "AlphaBlending=1\nVOpacity=0.1\nEmission_VelocityStart=0.001\nEmission_VelocityEnd=100\nYVel=-100\n";
    const auto messages = CheckEffectText(text, {});
    for (const ZnFxMessage& m : messages)
        EXPECT_EQ(m.level, ZnFxMessage::Note) << Dump(messages);
}

TEST(ZnFxCheck, BoundedEffectsAreNotCalledUnbounded)
{
    // Two things that look like endless growth and are not. [Particle1] emits for ever, but what
    // it makes dies after Life=30. [Particle2] names itself as the kind to emit on death, but with
    // ParticlesPerEmission=0, so the cycle adds nothing.
    const std::string text = kHeader +
                             "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=2\n"
                             "ParticlesPerEmission=50\n"
                             "[Particle2]\nLife=30\nEmitOnDeath=1\nParticleToEmit=2\nParticlesPerEmission=0\n";
    // Looks only for the wording of the growth warning; other messages about this text are
    // allowed.
    for (const ZnFxMessage& m : CheckEffectText(text, {}))
        EXPECT_EQ(m.text.find("without bound"), std::string::npos) << m.text;
}

// One limit and one reason for the size of a file, in the loader and in check.
TEST(ZnFxCheck, TheLoaderAndCheckRefuseALargeFileForOneReason)
{
    // ZN_BINARY_DIR must be set in the environment: a path cannot be built from the null that
    // getenv returns otherwise.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("ZN_BINARY_DIR")) / "testhome" / "znfxcheck";
    std::filesystem::create_directories(folder);
    // The limit itself, which must still load, one byte more, which must not, and a size well past
    // it.
    for (const long long size : {kMaxEffectFileBytes, kMaxEffectFileBytes + 1, 6600000ll}) {
        SCOPED_TRACE(size);
        // The filling is comment lines placed after the clean effect, so neither its meaning nor
        // its line numbers change and size alone decides the outcome. A full line is 80 bytes: ";
        // ", 77 dashes and the newline. The last line is cut to the room that is left.
        std::string text = kClean;
        while (static_cast<long long>(text.size()) < size)
            text += "; " + std::string(static_cast<size_t>(std::min<long long>(77, size - static_cast<long long>(text.size()) - 3)), '-') + "\n";
        text.resize(static_cast<size_t>(size), '-');
        const std::string path = (folder / ("fx_size" + std::to_string(size) + ".ini")).string();
        // Binary mode keeps each newline at one byte, which the exact size depends on. The unnamed
        // stream is closed, and so flushed, before the size is read in the next statement.
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(static_cast<long long>(std::filesystem::file_size(path)), size);

        ZnParticleSystem system;
        // Starts with a different reason, so that TooLarge below can only have come from the
        // loader.
        ZnEffectLoadError why = ZnEffectLoadError::NoFile;
        const bool loaded = system.ReadEffectFile(path.c_str(), &why);
        // The checker is asked twice, by path and by text, since the limit must hold whichever way
        // the effect reaches it.
        const std::vector<ZnFxMessage> fromFile = CheckEffectFile(path, {});
        const std::vector<ZnFxMessage> fromText = CheckEffectText(text, {});
        // The limit is inclusive: a file of exactly this size loads and has no errors. The checks
        // after `continue` are for refused sizes only.
        if (size <= kMaxEffectFileBytes) {
            EXPECT_TRUE(loaded) << DescribeLoadError(why);
            EXPECT_FALSE(HasErrors(fromFile)) << Dump(fromFile);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(why, ZnEffectLoadError::TooLarge);
        // Kept in a variable because Expect holds only a pointer to the characters. Both checker
        // results must contain this very text, so a new wording in one place alone fails the test.
        const std::string reason = DescribeLoadError(why);
        EXPECT_NE(reason.find("larger than 4 MiB"), std::string::npos) << reason;
        ExpectFound(fromFile, {ZnFxMessage::Error, 0, reason.c_str()});
        ExpectFound(fromText, {ZnFxMessage::Error, 0, reason.c_str()});
    }
}

TEST(ZnFxCheck, GarbageIsReportedNotFatal)
{
    std::string garbage;
    // The bytes are the same on each run: 7, 138, 13 and so on. As 131 is odd, any 256 steps in a
    // row give every byte value once, NUL and line ends included.
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    const auto messages = CheckEffectText(garbage, {});
    EXPECT_TRUE(HasErrors(messages));
    EXPECT_FALSE(HasErrors(CheckEffectText("\xEF\xBB\xBF" + kClean, {})));  // a byte order mark is fine
    // A first line ending in CR LF must not upset the reading of the lines after it, which end in
    // LF alone.
    EXPECT_FALSE(HasErrors(CheckEffectText("; comment\r\n" + kClean, {})));
}

// A value between quotes reads as the game reads it: ZnInifile takes the
// quotes off the form it writes for values with blanks at their ends, and the
// checker judges what is left (it once judged the quotes too, and called
// XVel=" 500" no number, though the game moves at 500).
TEST(ZnFxCheck, QuotedValuesReadAsTheGameReadsThem)
{
    using L = ZnFxMessage;
    struct Case {
        std::string kind;     // [Particle1]'s keys, from line 5
        // Chooses between GetBool and GetDouble, and with that which set of ids `id` belongs to.
        bool flag;            // the property the game reads: a flag or a real
        unsigned int id;
        double gameReads;     // its value
        Expect expect;        // what the checker says of it
        // Guards against the checker judging the quotes as part of the value. In the second row
        // the trailing blank is still an error, but the value counts as true, so the checker may
        // not go on to say that no kind is an emitter.
        const char* notSaid;  // a message the old reading gave
    } cases[] = {
        {"XVel=\" 500\"\n", false, ZnParticleReal::XVel, 500,
         {L::Warning, 5, "XVel=500 in [Particle1] is 500 pixels per frame"}, "is not a number"},
        {"Emitter=\"1 \"\nEmitRate=1\nParticleToEmit=2\nParticlesPerEmission=1\n", true, ZnParticleFlag::Emitter, 1,
         {L::Error, 5, "Emitter=\"1 \" is not a number: it reads as true"}, "no kind has Emitter=1"},
    };
    const std::filesystem::path folder = std::filesystem::path(std::getenv("ZN_BINARY_DIR")) / "testhome" / "znfxquoted";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        const std::string text = kHeader + "[Particle1]\n" + c.kind;
        SCOPED_TRACE(text);
        const std::string path = (folder / "fx_quoted.ini").string();
        // The same file is used for each row; opening it for writing empties it first.
        std::ofstream(path, std::ios::binary) << text;

        // Reads the effect the way the game does. The result is the caller's to delete, hence the
        // unique_ptr, while the ZnInifile is gone once this statement ends.
        const std::unique_ptr<ZnGenericEffect> effect(ZnParticleSystem::ReadEffect(ZnInifile(path.c_str())));
        ASSERT_TRUE(effect);
        // Kinds count from 0 here, while the sections in the file count from 1: Kind(0) is
        // [Particle1].
        ZnParticle* kind = effect->Kind(0);
        ASSERT_TRUE(kind);
        double value = 0;
        bool flag = false;
        // The getter's result tells whether the property could be read at all; the value comes
        // back through the second argument.
        ASSERT_TRUE(c.flag ? kind->GetBool(c.id, flag) : kind->GetDouble(c.id, value));
        // True becomes 1, so flags and reals share the one comparison below.
        if (c.flag)
            value = flag;
        EXPECT_EQ(value, c.gameReads);

        const std::vector<ZnFxMessage> messages = CheckEffectText(text, {});
        // The text was written to the file unchanged, so the checker judges the very bytes the
        // game has just read.
        ExpectFound(messages, c.expect);
        for (const ZnFxMessage& m : messages)
            EXPECT_EQ(m.text.find(c.notSaid), std::string::npos) << Dump(messages);
    }
}

// The names tried are one letter short, or differ only in case, which does not count as a
// difference. "Velocity" is too far from each known name, and the answer is then an empty string
// rather than a poor guess.
TEST(ZnFxCheck, NearestName)
{
    const std::vector<std::string> known = {"Emitter", "EmitRate", "EmitSize", "Opacity"};
    EXPECT_EQ(NearestName("Emiter", known), "Emitter");
    EXPECT_EQ(NearestName("emitrate", known), "EmitRate");
    EXPECT_EQ(NearestName("Opacty", known), "Opacity");
    EXPECT_EQ(NearestName("Velocity", known), "");
}

}  // namespace
