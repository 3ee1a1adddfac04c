// Reading effect files: the conversions of every key type, the header rules,
// the cross references between kinds, and files that are damaged or hostile.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "EffectFiles.h"
#include "tests/support/Environment.h"
#include "engine/core/ZnInifile.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"

namespace {

// Turns small effect texts into files, loads them through the INI reader and checks the kinds that
// come out. Most tests call ReadKind, which puts a valid one-kind header before some key lines, or
// Read with a whole text; both give an effect, from which KindOf fetches a kind to inspect. A load
// that fails gives a null pointer, so the tests assert the effect before they look inside. Custom
// shapes are static state shared by the process, which is why the tests that use them have a
// fixture of their own. The last test loads through a ZnParticleSystem object to check what it
// keeps.
std::unique_ptr<ZnGenericEffect> Read(const std::string& text, ZnEffectLoadError* why = nullptr)
{
    // Counts over the whole run, so each call writes a file of its own (fx_read1.ini, fx_read2.ini
    // and so on) and no test reads what another left.
    static int n = 0;
    std::string path = testfiles::Write("fx_read" + std::to_string(++n) + ".ini", text);
    ZnInifile ini(path.c_str());
    // The caller owns the result. The INI reader goes out of scope here, so the tests look at the
    // effect only after its file object is gone.
    return std::unique_ptr<ZnGenericEffect>(ZnParticleSystem::ReadEffect(ini, why));
}

// A file with one kind whose section holds `keys`.
std::unique_ptr<ZnGenericEffect> ReadKind(const std::string& keys)
{
    return Read("[EFFECT_PARAMS]\nNumParticles=1\nEffectName=test\n[Particle1]\n" + keys);
}

// The index counts from 0 but the sections count from 1: [Particle2] is index 1. The reference
// points into the effect, so the effect must outlive its use.
ZnGenericParticle& KindOf(ZnGenericEffect& effect, int index)
{
    ZnGenericParticle* kind = ZnGenericParticle::From(effect.Kind(index));
    EXPECT_NE(kind, nullptr);
    return *kind;
}

TEST(EffectFile, IntegerLikeKeys)
{
    // An empty line leaves the key out, which reads as 0. Numbers beyond the int range stop at its
    // ends, and text after the digits is dropped, so "12abc" gives 12. Shape takes names only, in
    // either letter case: "explosion" gives 6, while "3" and the unknown "STAR" both give 0.
    struct Case {
        const char* line;
        unsigned int id;
        int value;
    } cases[] = {
        {"Life=NEVER_DIE", ZnParticleInt::Life, -1},
        {"Life=DIE_RIGHT_AWAY", ZnParticleInt::Life, 1},
        {"Life=25", ZnParticleInt::Life, 25},
        {"", ZnParticleInt::Life, 0},
        {"Life=never_die", ZnParticleInt::Life, 0},  // the literals are case-sensitive
        {"Shape=SPARKLE", ZnParticleInt::Shape, 3},
        {"Shape=explosion", ZnParticleInt::Shape, 6},
        {"Shape=STAR", ZnParticleInt::Shape, 0},
        {"Shape=3", ZnParticleInt::Shape, 0},
        {"", ZnParticleInt::Shape, 0},
        {"AlphaFunc=3", ZnParticleInt::AlphaFunc, 0},
        {"EmitRate=-4", ZnParticleInt::EmitRate, -4},
        {"EmitSize=99999999999999", ZnParticleInt::EmitSize, INT_MAX},
        {"ParticlesPerEmission=-99999999999999", ZnParticleInt::ParticlesPerEmission, INT_MIN},
        {"FrameRate=12abc", ZnParticleInt::FrameRate, 12},
        {"EndFrame=x12", ZnParticleInt::EndFrame, 0},
    };
    for (const Case& c : cases) {
        auto effect = ReadKind(std::string(c.line) + "\n");
        ASSERT_TRUE(effect) << c.line;
        // No case expects 12345, so a GetInt that leaves the value untouched fails the comparison.
        int value = 12345;
        KindOf(*effect, 0).GetInt(c.id, value);
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(EffectFile, Colors)
{
    // Red goes into the low byte, green into the next, blue into the third: 255,128,0 becomes 255
    // + 128 * 256 = 0x80FF. Each part keeps only its low byte, so -1 gives 0xFF, and parts left
    // out count as 0.
    struct Case {
        const char* value;
        unsigned color;
    } cases[] = {
        {"255,128,0", 0x000080FF},
        {"300,0,0", 0x0000002C},  // the low byte of 300
        {"1,2", 0x00000201},
        {"0,0,255", 0x00FF0000},
        {"-1,0,0", 0x000000FF},
        {"", 0},
    };
    for (const Case& c : cases) {
        auto effect = ReadKind(std::string("Color=") + c.value + "\n");
        ASSERT_TRUE(effect);
        EXPECT_EQ(KindOf(*effect, 0).Color, c.color) << c.value;
    }
}

TEST(EffectFile, Flags)
{
    // A flag is read as a number and is set when that is not 0. Words have no digits and read as
    // 0, so even "true" leaves it unset.
    struct Case {
        const char* value;
        bool set;
    } cases[] = {{"1", true}, {"2", true}, {"-1", true}, {"0", false}, {"yes", false}, {"true", false}, {"", false}};
    for (const Case& c : cases) {
        auto effect = ReadKind(std::string("Emitter=") + c.value + "\nEmitRate=1\n");
        ASSERT_TRUE(effect);
        EXPECT_EQ(KindOf(*effect, 0).Emitter, c.set) << c.value;
    }
}

TEST(EffectFile, EveryKeyReachesItsField)
{
    // The numbers differ from key to key, so a value that lands in the wrong field shows up. The
    // flags can only be 1, so a swap between two of them would go unnoticed.
    auto effect = ReadKind(
        "UseColor=1\nAdditiveBlending=1\nAlphaBlending=1\nUseDefaultShape=1\nEmitOnDeath=1\nUseRandomImage=1\n"
        "AnimateOverLifeOfParticle=1\nLoopAnimation=1\nFriction=1\nUseAlphaFunctions=1\nUseSpecificImage=1\n"
        "FrameRate=7\nStartFrame=8\nEndFrame=10\nParticleToEmit=11\nParticlesPerEmission=2\nCustomShape=4\n"
        "SpecificImage=6\nEmitSize=12\nOpacity=0.5\nVOpacity=1.5\nAOpacity=2.5\nRotation=3.5\nRVel=4.5\n"
        "RAccel=5.5\nXSize=6.5\nYSize=7.5\nXSizeVel=8.5\nYSizeVel=9.5\nXSizeAccel=10.5\nYSizeAccel=11.5\n"
        "XVel=14.5\nYVel=15.5\nXAccel=16.5\nYAccel=17.5\nEmission_AngleStart=18.5\nEmission_AngleEnd=19.5\n"
        "Emission_VelocityStart=20.5\nEmission_VelocityEnd=21.5\nEmission_RStart=22.5\nEmission_REnd=23.5\n"
        "Emission_XSize=24.5\nEmission_YSize=25.5\n");
    ASSERT_TRUE(effect);
    ZnGenericParticle& k = KindOf(*effect, 0);
    EXPECT_TRUE(k.UseColor && k.AdditiveBlending && k.AlphaBlending && k.UseDefaultShape && k.EmitOnDeath &&
                k.UseRandomImage && k.AnimateOverLifeOfParticle && k.LoopAnimation && k.Friction &&
                k.UseAlphaFunctions && k.UseSpecificImage);
    // These flags are not named in the text and must stay unset, which also shows that setting
    // their neighbours does not spill over.
    EXPECT_FALSE(k.Emitter || k.UseCustomShape || k.Dead);
    EXPECT_EQ(k.FrameRate, 7);
    EXPECT_EQ(k.StartFrame, 8);
    EXPECT_EQ(k.EndFrame, 10);
    // There is only one kind, so 11 refers to nothing, yet the number itself is kept as it was
    // written.
    EXPECT_EQ(k.ParticleToEmit, 11);
    EXPECT_EQ(k.ParticlesPerEmission, 2);
    EXPECT_EQ(k.CustomShape, 4);
    EXPECT_EQ(k.SpecificImage, 6);
    EXPECT_EQ(k.EmitSize, 12);
    // Every real but X and Y (never read) carries its id + 0.5.
    for (unsigned id = 0; id < 26; ++id) {
        double v = 0;
        k.GetDouble(id, v);
        EXPECT_EQ(v, id == 12 || id == 13 ? 0.0 : id + 0.5) << "real " << id;
    }
    // Neither field has a key in the text above; a kind just read starts both at 0.
    EXPECT_EQ(k.Age, 0);
    EXPECT_EQ(k.RandomImage, 0);
}

// A game that sets a German locale (comma as the decimal mark) reads the
// same numbers: Opacity=0.5 once read as 0 there, and every particle was
// invisible.
TEST(EffectFile, RealsReadTheSameUnderAGermanLocale)
{
    // Has to be made before the file is read and stay in scope meanwhile, or the numbers would be
    // converted under the usual locale and the test would prove nothing.
    const zntest::GermanLocale german;
    if (!german.Name())
        GTEST_SKIP() << "no German locale here (./dev test makes de_DE.UTF-8)";
    auto effect = ReadKind("Opacity=0.5\nXVel=-1.25\nYSize=2e-1\n");
    ASSERT_TRUE(effect);
    ZnGenericParticle& k = KindOf(*effect, 0);
    // The comparisons are exact on purpose. 0.5 and -1.25 have exact binary forms; 0.2 has none,
    // so "2e-1" must round to the same double as the literal does.
    EXPECT_EQ(k.Opacity, 0.5);
    EXPECT_EQ(k.XVel, -1.25);
    EXPECT_EQ(k.YSize, 0.2);
}

TEST(EffectFile, HeaderRules)
{
    // The count is checked before the name: the empty text lacks both and reports NoKinds. A
    // negative count is no error and gives an effect without kinds, while 0 or a missing count is
    // refused. 4096 kinds are still accepted, and the count decides, not the sections: three kinds
    // come from two sections.
    struct Case {
        const char* text;
        ZnEffectLoadError error;
        int kinds;
    } cases[] = {
        {"[EFFECT_PARAMS]\nNumParticles=2\n", ZnEffectLoadError::NoName, 0},
        {"[EFFECT_PARAMS]\nNumParticles=2\nEffectName=\n", ZnEffectLoadError::NoName, 0},
        {"[EFFECT_PARAMS]\nEffectName=a\n", ZnEffectLoadError::NoKinds, 0},
        {"[EFFECT_PARAMS]\nNumParticles=0\nEffectName=a\n", ZnEffectLoadError::NoKinds, 0},
        {"[EFFECT_PARAMS]\nNumParticles=2000000000\nEffectName=a\n", ZnEffectLoadError::TooManyKinds, 0},
        {"[EFFECT_PARAMS]\nNumParticles=-3\nEffectName=a\n", ZnEffectLoadError::None, 0},
        {"[EFFECT_PARAMS]\nNumParticles=3\nEffectName=a\n[Particle1]\nLife=5\n[Particle2]\nLife=6\n",
         ZnEffectLoadError::None, 3},
        {"[EFFECT_PARAMS]\nNumParticles=4096\nEffectName=a\n", ZnEffectLoadError::None, 4096},
        {"", ZnEffectLoadError::NoKinds, 0},
    };
    for (const Case& c : cases) {
        // Starts at an error that no case expects, so a successful load must really write None.
        ZnEffectLoadError why = ZnEffectLoadError::NoFile;
        auto effect = Read(c.text, &why);
        EXPECT_EQ(why, c.error) << c.text;
        EXPECT_EQ(effect != nullptr, c.error == ZnEffectLoadError::None) << c.text;
        if (effect) {
            EXPECT_EQ(effect->KindCount(), c.kinds) << c.text;
        }
    }
}

TEST(EffectFile, AbsentSectionGivesAKindWithDefaults)
{
    auto effect = Read("[EFFECT_PARAMS]\nNumParticles=3\nEffectName=a\n[Particle1]\nLife=5\n[Particle2]\nLife=6\n");
    ASSERT_TRUE(effect);
    // The header promises three kinds but the file describes two, so index 2 has no section to
    // read from.
    ZnGenericParticle& third = KindOf(*effect, 2);
    EXPECT_EQ(third.Life, 0);
    EXPECT_EQ(third.ShapeOverlay, nullptr);
    EXPECT_EQ(third.EmitKind, nullptr);
    EXPECT_EQ(effect->GetName(), "a");
}

TEST(EffectFile, EmittedKindsAreResolvedByNumber)
{
    // ParticleToEmit counts from 1, like the sections: 2 in the first kind means index 1. With
    // five kinds, 0 and 6 are both out of range and leave the reference null. A kind needs Emitter
    // or EmitOnDeath for its number to be looked up at all.
    auto effect = Read(
        "[EFFECT_PARAMS]\nNumParticles=5\nEffectName=refs\n"
        "[Particle1]\nEmitter=1\nEmitRate=1\nParticleToEmit=2\n"
        "[Particle2]\nEmitOnDeath=1\nParticleToEmit=2\n"  // itself
        "[Particle3]\nEmitter=1\nEmitRate=1\nParticleToEmit=6\n"  // beyond the kinds
        "[Particle4]\nParticleToEmit=1\n"                        // neither emits: no reference
        "[Particle5]\nEmitOnDeath=1\nParticleToEmit=0\n");
    ASSERT_TRUE(effect);
    EXPECT_EQ(KindOf(*effect, 0).EmitKind, &KindOf(*effect, 1));
    // A kind may emit itself, so code that follows EmitKind from kind to kind must not expect the
    // chain to end.
    EXPECT_EQ(KindOf(*effect, 1).EmitKind, &KindOf(*effect, 1));
    EXPECT_EQ(KindOf(*effect, 2).EmitKind, nullptr);
    EXPECT_EQ(KindOf(*effect, 3).EmitKind, nullptr);
    EXPECT_EQ(KindOf(*effect, 4).EmitKind, nullptr);
}

class EffectFileShapes : public ::testing::Test {
protected:
    // Custom shapes are numbered in the order they are added. Clearing them first makes the
    // numbers start at 0 whatever ran before, and clearing them afterwards keeps them from later
    // tests.
    void SetUp() override { ZnParticleShapes::RemoveCustomShapes(); }
    void TearDown() override { ZnParticleShapes::RemoveCustomShapes(); }
};

TEST_F(EffectFileShapes, ShapesAreResolvedCustomFirst)
{
    // The order matters: dot becomes custom shape 0 and sparkle 1, so CustomShape=1 below means
    // sparkle and 2 is the first number out of range.
    ASSERT_TRUE(ZnParticleShapes::AddCustomShape(testfiles::Source("particles/basic/dot.png").c_str(), 1, 1, 1));
    ASSERT_TRUE(ZnParticleShapes::AddCustomShape(testfiles::Source("particles/basic/sparkle.png").c_str(), 4, 2, 8));
    auto effect = Read(
        "[EFFECT_PARAMS]\nNumParticles=5\nEffectName=shapes\n"
        "[Particle1]\nUseCustomShape=1\nCustomShape=1\nUseDefaultShape=1\nShape=SMOKE\n"
        "[Particle2]\nUseDefaultShape=1\nShape=FLARE\n"
        "[Particle3]\nUseCustomShape=1\nCustomShape=2\n"  // beyond the custom shapes: no shape
        "[Particle4]\nShape=FLARE\n"                      // UseDefaultShape not set
        "[Particle5]\nUseCustomShape=1\nCustomShape=-1\nUseDefaultShape=1\n");
    ASSERT_TRUE(effect);
    // The first kind asks for both a custom and a built-in shape, and the custom one wins.
    EXPECT_EQ(KindOf(*effect, 0).ShapeOverlay, ZnParticleShapes::CustomShape(1));
    EXPECT_EQ(KindOf(*effect, 1).ShapeOverlay, ZnParticleShapes::BuiltinShape(5));
    EXPECT_EQ(KindOf(*effect, 2).ShapeOverlay, nullptr);
    EXPECT_EQ(KindOf(*effect, 3).ShapeOverlay, nullptr);
    // A custom number out of range is not replaced by the built-in shape, although UseDefaultShape
    // is set too.
    EXPECT_EQ(KindOf(*effect, 4).ShapeOverlay, nullptr);
}

TEST(EffectFile, DamagedAndHostileFilesLoadOrFailAsTheRulesSay)
{
    using namespace std::string_literals;
    // The bytes are the same on every run. As 7919 is odd, 256 steps pass through every byte value
    // once, so the 4096 bytes hold each one 16 times, line ends, brackets and NUL included.
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    const std::string header = "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=h\n";
    // The header alone decides whether a file loads; damage below it costs values, not the effect.
    // The texts with NUL bytes need the s suffix, or they would end at the first NUL, and "\0"
    // stands apart from "5" because "\05" would be a single character. Keys before any section do
    // not count as header keys.
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"binary garbage", garbage, false},
        {"garbage after a header", header + garbage, true},
        {"NUL bytes", "[EFFECT_PARAMS]\nNumParticles=1\0\nEffectName=n\n[Particle1]\nLife=\0" "5\n"s, true},
        {"a name that is empty as text", "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=\0n\n"s, false},
        {"a megabyte line", header + "[Particle1]\nLife=" + std::string(1 << 20, '9') + "\n", true},
        {"a megabyte key", header + "[Particle1]\n" + std::string(1 << 20, 'K') + "=1\n", true},
        {"NaN and infinite reals", header + "[Particle1]\nXVel=nan\nYVel=inf\nOpacity=-inf\nRotation=1e999\n", true},
        {"huge counts", "[EFFECT_PARAMS]\nNumParticles=99999999999999999999\nEffectName=h\n", false},
        {"self and mutual emission",
         header + "[Particle1]\nEmitter=1\nEmitRate=1\nParticleToEmit=2\nEmitOnDeath=1\n"
                  "[Particle2]\nEmitter=1\nEmitRate=1\nParticleToEmit=1\nEmitOnDeath=1\n",
         true},
        {"no sections at all", "NumParticles=1\nEffectName=x\n", false},
        {"CR LF lines", "[EFFECT_PARAMS]\r\nNumParticles=1\r\nEffectName=crlf\r\n[Particle1]\r\nLife=3\r\n", true},
    };
    for (const Case& c : cases) {
        auto effect = Read(c.text);
        // Only the outcome is compared, not the values read; beyond that, a case passes by getting
        // through the load without a crash.
        EXPECT_EQ(effect != nullptr, c.loads) << c.what;
    }
}

// Only the keys a section has are read, matched as the INI reader matches
// them: letter case ignored, the first of a name counts.
TEST(EffectFile, KeysAreFoundWhateverTheirLetterCase)
{
    auto effect = Read("[effect_params]\nnumparticles=2\neffectname=c\n"
                       "[PARTICLE1]\nLIFE=5\nemitter=1\nemission_xsize=2.5\nlife=7\nNoSuchKey=3\n[Particle2]\n");
    ASSERT_TRUE(effect);
    // LIFE=5 comes before life=7 in the section, so 5 stays. The unknown NoSuchKey is passed over
    // and does not fail the load.
    EXPECT_EQ(KindOf(*effect, 0).Life, 5);
    EXPECT_TRUE(KindOf(*effect, 0).Emitter);
    EXPECT_EQ(KindOf(*effect, 0).Emission_XSize, 2.5);
    EXPECT_EQ(KindOf(*effect, 1).Life, 0);
}

// The kinds whose sections are absent cost no lookups: the whole file was
// walked 50 times for each of them (4096 absent kinds behind a few thousand
// blank lines took half a second, behind 4 MiB of them more than two minutes).
TEST(EffectFile, AbsentKindsBehindManyLinesLoadQuickly)
{
    // No time is measured here: a slow reader shows only as a long run. The four million blank
    // lines lie between the first and the last section, so the reader must pass them to reach
    // [Particle4096].
    auto effect = Read("[EFFECT_PARAMS]\nNumParticles=4096\nEffectName=far\n[Particle1]\nEmitter=1\n" +
                       std::string(4000000, '\n') + "[Particle4096]\nLife=9\n");
    ASSERT_TRUE(effect);
    // Asserted rather than expected, because index 4095 below exists only if all the kinds were
    // made.
    ASSERT_EQ(effect->KindCount(), 4096);
    EXPECT_TRUE(KindOf(*effect, 0).Emitter);
    EXPECT_EQ(KindOf(*effect, 4095).Life, 9);
    EXPECT_EQ(KindOf(*effect, 17).Life, 0);
}

TEST(EffectFile, CrLfValuesReadAsTheyWouldWithLf)
{
    // Life=NEVER_DIE is used because the literal must match exactly: with a CR left on the end it
    // would read as 0 instead of -1. A plain number would hide the CR, as text after the digits is
    // ignored.
    auto effect = Read("[EFFECT_PARAMS]\r\nNumParticles=1\r\nEffectName=crlf\r\n[Particle1]\r\nLife=NEVER_DIE\r\n");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetName(), "crlf");
    EXPECT_EQ(KindOf(*effect, 0).Life, -1);
}

TEST(EffectFile, SystemKeepsEveryLoadedDefinitionAndFindsTheFirst)
{
    // Both good files name their effect "same" but hold one and two emitting kinds, so the
    // particle count tells which definition was started. The third has no name and must be
    // refused.
    std::string one = testfiles::Write("fx_one.ini",
                                       "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=same\n"
                                       "[Particle1]\nEmitter=1\nEmitRate=1\nLife=-1\n");
    std::string two = testfiles::Write("fx_two.ini",
                                       "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=same\n"
                                       "[Particle1]\nEmitter=1\nEmitRate=1\nLife=-1\n"
                                       "[Particle2]\nEmitter=1\nEmitRate=1\nLife=-1\n");
    std::string bad = testfiles::Write("fx_bad.ini", "[EFFECT_PARAMS]\nNumParticles=1\n");
    ZnParticleSystem system;
    EXPECT_TRUE(system.ReadEffectFile(one.c_str()));
    EXPECT_TRUE(system.ReadEffectFile(two.c_str()));
    EXPECT_FALSE(system.ReadEffectFile(bad.c_str()));
    EXPECT_EQ(system.DefinitionCount(), 2);  // a failed file leaves nothing behind
    ZnEffect* effect = system.DoEffect("same", 0, 0);
    ASSERT_NE(effect, nullptr);
    // One particle means the first file's single emitter was used: a later definition of the same
    // name is kept and counted, but does not replace the earlier one.
    EXPECT_EQ(effect->ParticleCount(), 1);
}

}  // namespace
