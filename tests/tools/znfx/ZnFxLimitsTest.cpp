// The effect checker's limits, exactly: for each numeric key, the lowest and
// the highest value it takes without an error, and the first value past each
// end that it refuses. Warnings and notes do not count: only errors refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/znfx/ZnFxCheck.h"

namespace {

// An emitter (kind 1, from line 4) that emits kind 2. Each of `lines`
// replaces the line of the same key in kind 1, or comes after its keys;
// `headerLines` replace the header's keys.
std::string EffectWith(const std::vector<std::string>& lines, const std::string& headerLines = "")
{
    std::vector<std::string> kind1 = {"Emitter=1", "EmitRate=2", "ParticleToEmit=2", "ParticlesPerEmission=3", "Life=50"};
    for (const std::string& given : lines) {
        const std::string key = given.substr(0, given.find('=') + 1);
        bool replaced = false;
        for (std::string& line : kind1)
            if (line.compare(0, key.size(), key) == 0) {
                line = given;
                replaced = true;
            }
        if (!replaced)
            kind1.push_back(given);
    }
    std::string text = "[EFFECT_PARAMS]\n" + (headerLines.empty() ? "NumParticles=2\nEffectName=limits\n" : headerLines);
    text += "[Particle1]\n";
    for (const std::string& line : kind1)
        text += line + "\n";
    return text + "[Particle2]\nLife=5\nUseDefaultShape=1\n";
}

std::vector<ZnFxMessage> Errors(const std::string& text, int customShapes)
{
    ZnFxCheckOptions options;
    options.customShapes = customShapes;
    std::vector<ZnFxMessage> errors;
    for (const ZnFxMessage& m : CheckEffectText(text, options))
        if (m.level == ZnFxMessage::Error)
            errors.push_back(m);
    return errors;
}

struct Limit {
    const char* key;       // in [Particle1]; "NumParticles" in the header
    const char* lowest;    // taken without an error
    const char* highest;   // taken without an error
    const char* below;     // the first value below `lowest` that is an error
    const char* above;     // the first value above `highest` that is an error
    const char* extra = "";  // another line of [Particle1] the case needs (or replaces)
    int customShapes = -1;
    bool kindRule = false;   // refusals may be reported on the kind's line
};

constexpr int kKind1Line = 4;  // [Particle1]

constexpr const char* kIntMin = "-2147483648";
constexpr const char* kIntMax = "2147483647";
constexpr const char* kBelowInt = "-2147483649";
constexpr const char* kAboveInt = "2147483648";
constexpr const char* kRealMin = "-1.7976931348623157e308";
constexpr const char* kRealMax = "1.7976931348623157e308";
constexpr const char* kBelowReal = "-1.8e308";
constexpr const char* kAboveReal = "1.8e308";

const Limit kLimits[] = {
    // Numbers of a kind's own: the 32-bit range.
    {"Life", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"FrameRate", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"StartFrame", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"EndFrame", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"SpecificImage", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"EmitSize", kIntMin, kIntMax, kBelowInt, kAboveInt},
    // The rules of an emitter.
    {"EmitRate", "1", kIntMax, "0", kAboveInt, "", -1, true},
    {"ParticlesPerEmission", kIntMin, "10000", kBelowInt, "10001"},
    // (dying before it emits, it does not multiply when it emits itself)
    {"ParticleToEmit", "1", "2", "0", "3", "Life=0", -1, true},
    // Custom shapes: from 0, and below the number the game adds when known.
    {"CustomShape", "0", kIntMax, "-1", kAboveInt, "UseCustomShape=1", -1, true},
    {"CustomShape", "0", "2", "-1", "3", "UseCustomShape=1", 3, true},
    // Colour parts: 0 .. 255 each.
    {"Color", "0,0,0", "255,255,255", "-1,0,0", "256,0,0"},
    {"Color", "0,0,0", "255,255,255", "0,-1,0", "0,256,0"},
    {"Color", "0,0,0", "255,255,255", "0,0,-1", "0,0,256"},
    // The header: at least one kind and at most 4096 (a negative count is
    // only warned about: the effect has no kinds).
    {"NumParticles", "2", "4096", "0", "4097"},
    {"NumParticles", kIntMin, "-1", kBelowInt, "0"},
};

const char* const kRealKeys[] = {
    "Opacity", "VOpacity", "AOpacity", "Rotation", "RVel", "RAccel", "XSize", "YSize", "XSizeVel", "YSizeVel",
    "XSizeAccel", "YSizeAccel", "XVel", "YVel", "XAccel", "YAccel", "Emission_VelocityStart",
    "Emission_VelocityEnd", "Emission_AngleStart", "Emission_AngleEnd", "Emission_RStart", "Emission_REnd",
    "Emission_XSize", "Emission_YSize",
};

// The file for `key`=`value` (with the case's extra line in the same kind),
// and the line the value is on.
std::string FileFor(const Limit& limit, const std::string& value, int& line)
{
    const std::string key = limit.key;
    if (key == "NumParticles") {
        line = 2;
        return EffectWith({}, "NumParticles=" + value + "\nEffectName=limits\n");
    }
    std::vector<std::string> lines = {key + "=" + value};
    if (*limit.extra)
        lines.push_back(limit.extra);
    const std::string text = EffectWith(lines);
    line = 0;
    int n = 0;
    for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
        ++n;
        if (n > kKind1Line && text.compare(start, key.size() + 1, key + "=") == 0) {
            line = n;
            break;
        }
    }
    return text;
}

void ExpectTaken(const Limit& limit, const char* value)
{
    int line = 0;
    const std::string text = FileFor(limit, value, line);
    const std::vector<ZnFxMessage> errors = Errors(text, limit.customShapes);
    EXPECT_TRUE(errors.empty()) << limit.key << "=" << value << " is taken, but:\n"
                                << FormatMessages("fx.ini", errors) << "in:\n" << text;
}

// Refused: an error on the value's line, or for a rule of the kind (what it
// emits, how often, its custom shape) on the kind's section line.
void ExpectRefused(const Limit& limit, const char* value)
{
    int line = 0;
    const std::string text = FileFor(limit, value, line);
    const std::vector<ZnFxMessage> errors = Errors(text, limit.customShapes);
    bool found = false;
    for (const ZnFxMessage& m : errors)
        found = found || m.line == line || (limit.kindRule && m.line == kKind1Line);
    EXPECT_TRUE(found) << limit.key << "=" << value << " is refused (an error on line " << line << "), but:\n"
                       << FormatMessages("fx.ini", errors) << "in:\n" << text;
}

TEST(ZnFxLimits, EachNumericKeyIsTakenUpToItsLimitsAndRefusedPastThem)
{
    ASSERT_TRUE(Errors(EffectWith({}), -1).empty()) << FormatMessages("fx.ini", Errors(EffectWith({}), -1));
    for (const Limit& limit : kLimits) {
        SCOPED_TRACE(std::string(limit.key) + " " + limit.lowest + " .. " + limit.highest);
        ExpectTaken(limit, limit.lowest);
        ExpectTaken(limit, limit.highest);
        ExpectRefused(limit, limit.below);
        ExpectRefused(limit, limit.above);
    }
}

// The highest custom shape number, with the number of shapes unknown: the
// note counts the shapes the game must add, one more than fits in 32 bits.
TEST(ZnFxLimits, TheHighestCustomShapeIsCountedWithoutOverflow)
{
    const std::string text = EffectWith({"UseCustomShape=1", std::string("CustomShape=") + kIntMax});
    bool noted = false;
    for (const ZnFxMessage& m : CheckEffectText(text, {}))
        noted = noted || (m.level == ZnFxMessage::Note && m.text.find("must add 2147483648 custom shapes") != std::string::npos);
    EXPECT_TRUE(noted) << FormatMessages("fx.ini", CheckEffectText(text, {}));
}

TEST(ZnFxLimits, RealKeysTakeEveryFiniteDouble)
{
    for (const char* key : kRealKeys) {
        SCOPED_TRACE(key);
        const Limit limit{key, kRealMin, kRealMax, kBelowReal, kAboveReal};
        ExpectTaken(limit, limit.lowest);
        ExpectTaken(limit, limit.highest);
        ExpectRefused(limit, limit.below);
        ExpectRefused(limit, limit.above);
    }
}

}  // namespace
