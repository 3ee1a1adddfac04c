/*
 * Checks the text of an effect file and reports, with line numbers, what the game would ignore,
 * misread or never show. The bytes are first split into sections and entries, keeping the first of
 * each name. The header then gives the number of kinds, each kind's values are checked and applied
 * to a particle record, and rules run over the finished records. The growth check must come before
 * the peak and visibility checks, because it fills in the emission fields they read. Messages
 * gather in one list that is sorted by line at the end, and a file that cannot load at all ends
 * the work early.
 */
#include "tools/znfx/ZnFxCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnInifileLines.h"
#include "engine/core/ZnString.h"
#include "particles/ZnEffectKeys.h"
#include "particles/ZnParticleRecord.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"

namespace {

// ---------------------------------------------------------------------------
// The file as the library's INI reader sees it: lines, sections and entries.
// Names are matched without regard to case; the first section or key of a
// name counts; values are read as the reader reads them (a quoted value
// loses its quotes where ZnInifile would take them off).

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes off spaces and tabs only. On a text of nothing but blanks the first loop runs up to the
// end, the second has nothing left to do, and the result is empty.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Changes only the ASCII letters, whatever the locale; other bytes pass through. Names must go
// through it on both sides of a comparison, when stored as a map key and when looked up.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Shown in messages: printable ASCII as it is, anything else escaped, and
// long texts cut.
std::string Shown(const std::string& s)
{
    std::string out;
    // The bytes are taken as unsigned so that those from 0x80 up give a valid index into the hex
    // digits: 0xE9 becomes \xE9, from 14 and 9.
    for (unsigned char c : s) {
        // The length is tested before a byte is added, so a text of 61 plain characters is shown
        // whole and a 62nd brings the dots. An escape adds four characters at a time, so the cut
        // can fall at up to 64.
        if (out.size() > 60) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// One key=value line. The key keeps the spelling of the file, so comparisons have to lower it
// first; the messages quote it as written.
struct Entry {
    std::string key;
    std::string value;    // as the game reads it
    std::string written;  // as the file spells it, for messages
    int line;
};

// Only the first section of each name gets one of these. Its name and line are those of the
// "[...]" line.
struct Section {
    std::string name;
    int line;
    std::vector<Entry> entries;  // the first of each key only
};

class Messages {
public:
    void Add(ZnFxMessage::Level level, int line, std::string text) { m_list.push_back({level, line, std::move(text)}); }
    void Error(int line, std::string text) { Add(ZnFxMessage::Error, line, std::move(text)); }
    void Warning(int line, std::string text) { Add(ZnFxMessage::Warning, line, std::move(text)); }
    void Note(int line, std::string text) { Add(ZnFxMessage::Note, line, std::move(text)); }
    std::vector<ZnFxMessage> Sorted()
    {
        std::stable_sort(m_list.begin(), m_list.end(),
                         [](const ZnFxMessage& a, const ZnFxMessage& b) { return a.line < b.line; });
        // The list is moved out, so this is the last call on the object: what was collected is
        // gone from it afterwards.
        return std::move(m_list);
    }

private:
    std::vector<ZnFxMessage> m_list;
};

// Splits the file into sections with the INI reader's own scanner, reporting
// lines it ignores and names given twice.
std::vector<Section> Scan(const std::string& bytes, Messages& out)
{
    std::vector<Section> sections;
    std::map<std::string, size_t> byName;  // lower-case name -> index in sections
    Section* current = nullptr;            // null before the first section, or in a repeated one
    bool inRepeated = false;
    std::set<std::string> keysSeen;

    // The scanner works on the bytes it is given, so they must stay in place while the loop runs.
    // What is kept from a line is copied into strings.
    ZnInifileScanner scanner(bytes);
    while (scanner.Next()) {
        const int lineNo = scanner.Number();
        const ZnInifileLine::Kind kind = scanner.Line().kind;
        if (kind == ZnInifileLine::Blank || kind == ZnInifileLine::Comment)
            continue;
        // Tested before the kinds are told apart, so a line that is then ignored as broken gets
        // this warning as well. Blank lines and comments have already been passed over.
        if (scanner.Text().find('\0') != std::string_view::npos)
            out.Warning(lineNo, "the line holds a NUL byte");
        switch (kind) {
        case ZnInifileLine::Unclosed:
            out.Error(lineNo, "\"[\" without \"]\": the line is ignored");
            continue;
        case ZnInifileLine::Other:
            out.Error(lineNo, "neither a section, a key=value entry nor a comment: the line is ignored");
            continue;
        case ZnInifileLine::NoKey:
            out.Error(lineNo, "an entry without a key: the line is ignored");
            continue;
        default:
            break;
        }
        const std::string name(scanner.Name());
        if (kind == ZnInifileLine::Section) {
            // For a section line the written value is whatever follows the "]".
            if (!scanner.WrittenValue().empty())
                out.Warning(lineNo, "text after \"]\" is ignored");
            auto found = byName.find(Lower(name));
            if (found != byName.end()) {
                out.Error(lineNo, "section [" + Shown(name) + "] was already given on line " +
                                      std::to_string(sections[found->second].line) +
                                      ": this one is never read");
                // With no current section the entries below are dropped, and the flag tells the
                // test further down that they need no error each: the one for the section line
                // covers them all.
                current = nullptr;
                inRepeated = true;
                continue;
            }
            // The index is noted before the push, when the size is still the position the new
            // section will get.
            byName[Lower(name)] = sections.size();
            sections.push_back({name, lineNo, {}});
            // The pointer is taken anew after each push, because the push may move the sections to
            // other memory. Nothing is added to the vector while an older pointer is still in use.
            current = &sections.back();
            inRepeated = false;
            // Keys need to be unique within one section only: the same key may stand in
            // [Particle1] and [Particle2].
            keysSeen.clear();
            continue;
        }
        if (!current) {
            if (!inRepeated)
                out.Error(lineNo, "\"" + Shown(name) + "\" comes before the first section: it is never read");
            continue;
        }
        // The insert fails when the key, in any mix of cases, is already in the set. So the first
        // entry wins and the later one is reported and dropped.
        if (!keysSeen.insert(Lower(name)).second) {
            out.Error(lineNo, "\"" + Shown(name) + "\" was already given in [" + Shown(current->name) +
                                  "]: this one is never read");
            continue;
        }
        current->entries.push_back({name, scanner.Value(), std::string(scanner.WrittenValue()), lineNo});
    }
    return sections;
}

// Scan has dropped repeated keys, so at most one entry can match. The result is null when the key
// is absent, and it points into the section, which must stay unchanged while it is used.
const Entry* FindEntry(const Section& section, const char* key)
{
    const std::string lower = Lower(key);
    for (const Entry& e : section.entries)
        if (Lower(e.key) == lower)
            return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Values.

std::vector<std::string> KnownParticleKeys()
{
    // Serves only to suggest a near name for an unknown key. The names come from the same table
    // the keys are matched against, so a key added there is suggested too.
    std::vector<std::string> names;
    for (int i = 0; i < kParticleKeyCount; ++i)
        names.push_back(kParticleKeys[i].name);
    return names;
}

std::vector<std::string> KnownShapes()
{
    // Taken from the table of built-in shapes, for the suggestion on an unknown Shape.
    std::vector<std::string> names;
    for (const auto& shape : ZnParticleShapes::kBuiltins)
        names.push_back(shape.name);
    return names;
}

// How a text reads as a whole number: false when it is not one exactly.
bool ExactInteger(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    // strtoll sets errno when a number overflows but does not clear it on success, so an old value
    // would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up, so "12x" and "12 " fail. strtoll skips blanks in front by
    // itself, so " 12" has to be refused by the last test. A sign is accepted: "-1" and "+5" are
    // whole numbers.
    return end && *end == '\0' && errno == 0 && !IsBlank(text[0]);
}

// Reports two separate cases: a text that is not a number, and a number that does not fit in 32
// bits. An empty value passes without a message. Callers with literals of their own pass a wider
// wording in `what`.
void CheckInteger(const Entry& e, Messages& out, const char* what = "a whole number")
{
    if (e.value.empty())
        return;
    long long v = 0;
    // This is the number quoted in both messages, read with ZnString's own conversion rather than
    // with the strict one used for the test.
    const long reads = ZnString(e.value.c_str()).atol();
    if (!ExactInteger(e.value, v)) {
        out.Error(e.line, e.key + "=" + Shown(e.written) + " is not " + what + ": it reads as " + std::to_string(reads));
        return;
    }
    if (v < INT32_MIN || v > INT32_MAX)
        out.Error(e.line, e.key + "=" + Shown(e.written) + " is beyond the 32-bit range: it reads as " +
                              std::to_string(reads));
}

// Reports what is wrong with one value and changes nothing. The caller applies the value to the
// record afterwards, with or without a message here. Empty values pass for every type.
void CheckValue(const ZnEffectKey& key, const Entry& e, Messages& out)
{
    switch (key.type) {
    case ZnKeyType::Flag: {
        long long v = 0;
        // Any whole number is accepted here, not only 0 and 1, so 2 brings no message.
        if (!e.value.empty() && !ExactInteger(e.value, v))
            out.Error(e.line, e.key + "=" + Shown(e.written) + " is not a number: it reads as " +
                                  (ParseFlag(e.value.c_str()) ? "true" : "false") + " (write 1 or 0)");
        break;
    }
    case ZnKeyType::Integer:
        CheckInteger(e, out);
        break;
    case ZnKeyType::Real: {
        if (e.value.empty())
            break;
        const ZnString text(e.value.c_str());  // `end` points into it
        const char* end = nullptr;
        const double v = text.atof(&end);
        // Text left over after the number, as in "1.5x", is reported first; only a text that was
        // read to its end is tested for infinity or not-a-number.
        if (!end || *end != '\0')
            out.Error(e.line, e.key + "=" + Shown(e.written) + " is not a number: it reads as " +
                                  std::to_string(ParseReal(e.value.c_str())));
        else if (!std::isfinite(v))
            out.Error(e.line, e.key + "=" + Shown(e.written) + " is not a finite number");
        break;
    }
    case ZnKeyType::Color: {
        if (e.value.empty())
            break;
        // The colour is taken apart from the front: each strtok call hands out the part before the
        // next comma and leaves the remainder in `rest`. The loop is over when nothing remains.
        ZnString rest(e.value.c_str());
        int parts = 0;
        while (!rest.IsEmpty()) {
            ZnString part = rest.strtok(",");
            if (part.IsEmpty() && rest.IsEmpty())
                break;
            ++parts;
            // Blanks around a part are allowed, as in "10, 20, 30". They have to go first because
            // ExactInteger refuses a blank in front.
            std::string text = Trim(part.c_str());
            long long v = 0;
            // Only the low 8 bits count: 300 is 256 + 44 and is reported as 44, and -1 is reported
            // as 255. A part that is no number is quoted with the value it reads as, masked the
            // same way.
            if (!ExactInteger(text, v))
                out.Error(e.line, "Color part \"" + Shown(text) + "\" is not a whole number: it reads as " +
                                      std::to_string(static_cast<unsigned>(part.atol()) & 0xFF));
            else if (v < 0 || v > 255)
                out.Error(e.line, "Color part " + text + " is outside 0 .. 255: only its low 8 bits (" +
                                      std::to_string(static_cast<unsigned>(part.atol()) & 0xFF) + ") are used");
        }
        // The parts are counted even when their values are bad, so "10,20" brings the message
        // about two parts and "1,2,3,4" the one about four.
        if (parts != 3)
            out.Error(e.line, "Color needs three parts, red,green,blue; it has " + std::to_string(parts) +
                                  (parts < 3 ? " (the missing ones read as 0)" : " (the rest is ignored)"));
        break;
    }
    case ZnKeyType::Life: {
        // The literals match only in capitals. Another mix of cases, such as Never_Die, gets past
        // this test and is caught by the next one, which names the right spelling instead of just
        // calling it no number.
        if (e.value == "NEVER_DIE" || e.value == "DIE_RIGHT_AWAY" || e.value.empty())
            break;
        const std::string lower = Lower(e.value);
        if (lower == "never_die" || lower == "die_right_away") {
            out.Error(e.line, "Life=" + Shown(e.written) + " reads as 0: the literals are written NEVER_DIE and "
                                                         "DIE_RIGHT_AWAY");
            break;
        }
        CheckInteger(e, out, "a whole number, NEVER_DIE or DIE_RIGHT_AWAY");
        long long v = 0;
        // A value such as -5 is a proper whole number and so passes CheckInteger, but of the
        // negative values only -1 has the meaning "never".
        if (ExactInteger(e.value, v) && v < -1)
            out.Warning(e.line, "Life=" + Shown(e.written) + " dies at its first update (only -1 means never)");
        break;
    }
    case ZnKeyType::Shape:
        // A negative index means the name is no built-in shape. The message suggests the nearest
        // name or, when none is near enough, lists them all.
        if (!e.value.empty() && ZnParticleShapes::FindBuiltin(e.value.c_str()) < 0) {
            std::string near = NearestName(e.value, KnownShapes());
            out.Error(e.line, "Shape=" + Shown(e.written) + " is not a built-in shape: it reads as DOT" +
                                  (near.empty() ? std::string(" (the shapes are DOT, BIGDOT, SMOKE, SPARKLE, "
                                                              "PULSE, FLARE, EXPLOSION, BUBBLE)")
                                                : " (did you mean " + near + "?)"));
        }
        break;
    case ZnKeyType::AlphaFunc:
        // Only a value that reads as something other than 0 is worth a warning, since 0 is what is
        // used anyway.
        if (!e.value.empty() && ZnString(e.value.c_str()).atol() != 0)
            out.Warning(e.line, "AlphaFunc is ignored: kinds from effect files always use alpha function 0");
        break;
    }
}

// ---------------------------------------------------------------------------
// Growth: each kind emits one kind (EmitKind), so the kinds form chains that
// end in a kind that emits nothing or in a cycle.

struct Kind {
    ZnParticleRecord record;
    int line = 0;  // its section's line, 0 when the section is missing
    // The keys are addresses of entries in the key table, so a lookup finds a line only with the
    // pointer of the very same table entry, which LineOf and Has get from FindParticleKey.
    std::map<const ZnEffectKey*, int> keyLines;  // the line of each key given
    // This and the three fields below are derived from the record by CheckGrowth. Until it has run
    // they hold their defaults, and CheckPeak and CheckInvisible would find no kind that emits.
    bool emits = false;
    int target = -1;          // index of the kind emitted, -1 for none
    bool immortal = false;    // never dies of age, and emits all the time
    double perLife = 0;       // particles emitted over one life (when mortal)

    // The line of the key called `name`, or of the section when it is not given.
    int LineOf(const char* name) const
    {
        auto found = keyLines.find(FindParticleKey(name));
        return found != keyLines.end() ? found->second : line;
    }
    bool Has(const char* name) const { return keyLines.count(FindParticleKey(name)) > 0; }
};

// ParticlesPerEmission as the library emits it: at most kMaxParticlesPerEmission.
double Burst(const ZnParticleRecord& r)
{
    // Only the upper end is limited. Zero and negative counts pass through, so callers must have
    // made sure that the kind emits before they use the result.
    return r.ParticlesPerEmission < kMaxParticlesPerEmission ? r.ParticlesPerEmission : kMaxParticlesPerEmission;
}

// %g gives six significant digits without trailing zeros, so 0.5 shows as 0.5 and not as 0.500000.
// Very large or small values come out with an exponent, and 32 characters hold them all.
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Thousands(long long n)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes before a digit when the digits still to come, itself included, are a
        // multiple of three. For 1234567 that is at index 1 with six left and at index 4 with
        // three left, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

// An estimated count in words: "about 510 000". Estimates beyond what a whole
// number holds (a kind fed for ever) are said as a bound, not converted.
constexpr double kMostCounted = 1e15;

std::string AboutCount(double n)
{
    // Written as "not below" so that a value that is not a number also takes this way: converting
    // it, or one too large, to a whole number would be undefined.
    if (!(n < kMostCounted))
        return "more than " + Thousands(static_cast<long long>(kMostCounted));
    return "about " + Thousands(static_cast<long long>(n));
}

// Indexes count from 0 and sections from 1, so index 0 is [Particle1].
std::string KindName(int index) { return "[Particle" + std::to_string(index + 1) + "]"; }

// Works in two passes. The first derives from each record whom it emits and how many particles one
// of its lives brings forth; the second follows the chain from each emitter and looks for growth
// without end. Both need the full list of kinds, since a target may stand later in the file.
void CheckGrowth(std::vector<Kind>& kinds, Messages& out)
{
    const int n = static_cast<int>(kinds.size());
    for (Kind& k : kinds) {
        const ZnParticleRecord& r = k.record;
        // A kind can emit in two ways, at intervals while it lives and once when it dies, and each
        // has its own conditions. The EmitRate test also keeps the division below from dividing by
        // 0.
        const bool emitsAlive = r.Emitter && r.EmitRate >= 1 && r.ParticlesPerEmission > 0;
        const bool emitsDying = r.EmitOnDeath && r.ParticlesPerEmission > 0;
        // ParticleToEmit counts from 1, so with three kinds the values 1 to 3 become the indexes 0
        // to 2. Anything else gives -1, which makes the kind the end of its chain.
        k.target = (emitsAlive || emitsDying) && r.ParticleToEmit >= 1 && r.ParticleToEmit <= n ? r.ParticleToEmit - 1
                                                                                               : -1;
        k.emits = k.target >= 0;
        if (r.Life == -1) {
            k.immortal = emitsAlive && k.emits;
            k.perLife = 0;  // never dies: no death burst
        } else {
            // A particle gets Life + 1 updates, and one update for a negative Life other than -1.
            // With Life=9, EmitRate=3 and 4 per emission, ten updates give three emissions, so 12
            // particles; with EmitOnDeath the last burst makes it 16.
            const double updates = r.Life >= 0 ? static_cast<double>(r.Life) + 1 : 1;
            k.perLife = (emitsAlive ? std::floor(updates / r.EmitRate) * Burst(r) : 0) + (emitsDying ? Burst(r) : 0);
        }
    }
    std::set<int> reported;
    for (int start = 0; start < n; ++start) {
        // Only emitters are started with the effect, so a chain that no emitter leads into never
        // comes to life and is not judged.
        if (!kinds[start].record.Emitter)
            continue;
        // Walk the chain from a started kind.
        std::vector<int> chain;
        // Holds each kind's place in the chain, or -1 while it has not been met. As a kind has at
        // most one target, the walk either runs out at -1 or comes back to a kind already placed,
        // after at most n steps.
        std::vector<int> position(static_cast<size_t>(n), -1);
        int at = start;
        while (at >= 0 && position[static_cast<size_t>(at)] < 0) {
            position[static_cast<size_t>(at)] = static_cast<int>(chain.size());
            chain.push_back(at);
            at = kinds[static_cast<size_t>(at)].emits ? kinds[static_cast<size_t>(at)].target : -1;
        }
        // Where the cycle begins within the chain, or -1 without one. For 1 -> 2 -> 3 -> 2 the
        // chain holds three kinds and the walk stops at kind 2 again, so the cycle starts at place
        // 1 and kind 1 merely leads into it.
        const int cycleStart = at >= 0 ? position[static_cast<size_t>(at)] : -1;
        std::string why;
        // A kind that emits forever feeding a kind that lives forever, or a
        // cycle, adds particles without end.
        for (size_t i = 0; i < chain.size() && why.empty(); ++i) {
            const Kind& k = kinds[static_cast<size_t>(chain[i])];
            if (!k.immortal)
                continue;
            // Only kinds further down the chain are looked at, for these are the ones the immortal
            // emitter feeds, directly or through others. The kinds between may be mortal: they
            // still pass the stream on.
            for (size_t j = i + 1; j < chain.size() && why.empty(); ++j)
                if (kinds[static_cast<size_t>(chain[j])].record.Life == -1)
                    why = KindName(chain[i]) + " emits forever, and " + KindName(chain[j]) + " that it leads to never dies";
            if (why.empty() && cycleStart >= 0)
                why = KindName(chain[i]) + " emits forever into a cycle of kinds that keeps itself going";
        }
        if (why.empty() && cycleStart >= 0) {
            // The product of the particles per life around the cycle tells how many successors one
            // particle has after a full round. Two kinds with 2 and 3 give 6, so the effect grows;
            // exactly 1 keeps the number level and brings a note; below 1 it dies out and nothing
            // is said.
            double product = 1;
            bool forever = false;
            std::string names;
            for (size_t i = static_cast<size_t>(cycleStart); i < chain.size(); ++i) {
                const Kind& k = kinds[static_cast<size_t>(chain[i])];
                forever = forever || k.immortal;
                product *= k.perLife;
                names += (names.empty() ? "" : " -> ") + KindName(chain[i]);
            }
            if (product > 1 && !forever) {
                // Each generation multiplies: the effect reaches its limit
                // within a few generations.
                if (reported.insert(start).second)
                    out.Error(kinds[static_cast<size_t>(start)].line,
                              "the cycle " + names + " -> " + KindName(chain[static_cast<size_t>(cycleStart)]) +
                                  " multiplies by " +
                                  (product < kMostCounted ? std::to_string(static_cast<long long>(product))
                                                          : "more than " + Thousands(static_cast<long long>(kMostCounted))) +
                                  " each generation: the effect soon holds " + Thousands(kMaxLiveParticlesPerEffect) +
                                  " particles, the most one effect may hold, and then makes no more until some die."
                                  " Let fewer particles come out of each generation than go into it");
                continue;
            }
            if (forever)
                why = "the cycle " + names + " -> " + KindName(chain[static_cast<size_t>(cycleStart)]) +
                      " makes more particles than it loses (each generation emits forever)";
            else if (product == 1 && reported.insert(-1 - start).second)
                out.Note(kinds[static_cast<size_t>(start)].line,
                         "the cycle " + names + " replaces every particle by one: it runs until stopped");
        }
        if (!why.empty() && reported.insert(start).second)
            out.Warning(kinds[static_cast<size_t>(start)].line,
                        "the particles grow without bound: " + why + " (the effect makes no more once it holds " +
                            Thousands(kMaxLiveParticlesPerEffect) + ")");
    }
}

// The most particles of each kind alive at one time, estimated from above
// along the chains that start at the emitters (kinds in or behind a cycle are
// left to CheckGrowth). An error when one kind alone would pass what one
// effect may hold.
void CheckPeak(const std::vector<Kind>& kinds, Messages& out)
{
    // Handles the kinds in an order where each one comes after all that feed it, because its
    // figures are sums over its feeders. CheckGrowth must have run, as the targets and the
    // particles per life come from there.
    const size_t n = kinds.size();
    // Stands for "without end". The sums are capped at this value, so they stay ordinary numbers
    // that can be compared and do not run into infinity.
    constexpr double kForever = 1e300;
    // For each kind, `live` is the number alive at once, `rate` the number born per frame and
    // `total` the number ever born, all estimated from above.
    std::vector<double> live(n, 0), rate(n, 0), total(n, 0);
    std::vector<int> parents(n, 0);
    // Counts how many kinds feed each kind. The count falls as the feeders are dealt with, and a
    // kind becomes ready at 0. In a cycle it never gets there, so such kinds and those behind them
    // stay out of the estimate.
    for (const Kind& k : kinds)
        if (k.emits)
            ++parents[static_cast<size_t>(k.target)];
    std::vector<size_t> ready;
    for (size_t i = 0; i < n; ++i) {
        if (kinds[i].record.Emitter)
            live[i] = rate[i] = total[i] = 1;  // started with the effect
        if (parents[i] == 0)
            ready.push_back(i);
    }
    std::vector<int> from(n, -1);  // the kind that feeds it most, for the message
    while (!ready.empty()) {
        const size_t i = ready.back();
        ready.pop_back();
        const Kind& k = kinds[i];
        const ZnParticleRecord& r = k.record;
        // Frames one particle stays in the effect: Life + 1 updates, removed at the next.
        const double frames = r.Life == -1 ? kForever : r.Life >= 0 ? static_cast<double>(r.Life) + 2 : 2;
        // Births per frame times the frames each one stays would be the number alive, but there
        // can be no more than were ever born. That bound keeps a started particle at 1, though its
        // rate of 1 times a long life would give far more, and it also brings the product of two
        // endless figures back to a finite number.
        live[i] = std::min(total[i], rate[i] * frames);
        if (!k.emits)
            continue;
        const size_t t = static_cast<size_t>(k.target);
        const bool emitsAlive = r.Emitter && r.EmitRate >= 1 && r.ParticlesPerEmission > 0;
        // Born per frame: each living emitter adds its burst spread over EmitRate frames, and as
        // many die per frame as are born. One emitter with EmitRate=2 and 10 per emission gives 5
        // per frame; particles of Life=98 stay 100 frames, so up to 500 live at once.
        const double born = (emitsAlive ? live[i] * Burst(r) / r.EmitRate : 0) +
                            (r.EmitOnDeath && r.Life != -1 ? rate[i] * Burst(r) : 0);
        rate[t] = std::min(kForever, rate[t] + born);
        // The total bounds that estimate. If the emitter in that example has Life=19, its 20
        // updates make 10 emissions, so 100 particles are ever born and the number alive is 100,
        // not 500. An emitter that never dies sets no such bound.
        total[t] = std::min(kForever, total[t] + (r.Life == -1 ? (emitsAlive ? kForever : 0) : total[i] * k.perLife));
        if (from[t] < 0 || born > 0)
            from[t] = static_cast<int>(i);
        // The target's sums are complete only when its last feeder has been added, so it must not
        // be queued sooner.
        if (--parents[t] == 0)
            ready.push_back(t);
    }
    for (size_t i = 0; i < n; ++i) {
        // Figures without end are left to CheckGrowth, and a kind without a feeder has nobody to
        // blame. Kinds in a cycle were never worked out, so they still hold at most the 1 they
        // began with and pass here.
        if (live[i] <= kMaxLiveParticlesPerEffect || live[i] >= kForever || from[i] < 0)
            continue;
        const Kind& feeder = kinds[static_cast<size_t>(from[i])];
        // The message goes to the kind that emits, at its ParticlesPerEmission line, since that is
        // where the number can be brought down.
        out.Error(feeder.LineOf("ParticlesPerEmission"),
                  KindName(from[i]) + " makes " + AboutCount(live[i]) + " " +
                      KindName(static_cast<int>(i)) + " particles alive at once, more than the " +
                      Thousands(kMaxLiveParticlesPerEffect) + " one effect may hold: the effect stops making them "
                      "at that number. Emit fewer, or less often, or let them live shorter");
    }
}

// The mistakes that make a kind draw nothing, though every key reads as meant.
void CheckInvisible(const std::vector<Kind>& kinds, Messages& out)
{
    // Marks the kinds that are the target of another kind or of themselves. Only these start with
    // the Emission_ sizes.
    std::vector<bool> emitted(kinds.size(), false);
    for (const Kind& k : kinds)
        if (k.emits)
            emitted[static_cast<size_t>(k.target)] = true;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind& k = kinds[i];
        const ZnParticleRecord& r = k.record;
        const std::string self = KindName(static_cast<int>(i));
        const bool drawn = r.UseDefaultShape || r.UseCustomShape;
        // Each axis is judged by itself: a size that is set while its Emission_ counterpart is 0
        // is enough. When both are wrong there is one warning, placed at XSize.
        if (emitted[i] && ((r.XSize != 0 && r.Emission_XSize == 0) || (r.YSize != 0 && r.Emission_YSize == 0))) {
            const bool x = r.XSize != 0 && r.Emission_XSize == 0;
            out.Warning(k.LineOf(x ? "XSize" : "YSize"),
                        self + " is emitted, and an emitted particle starts with Emission_XSize and Emission_YSize, "
                               "not XSize and YSize: it starts at size 0 and cannot be seen. Write Emission_XSize=" +
                            Number(r.XSize) + " and Emission_YSize=" + Number(r.YSize) + " in " + self);
        }
        // All three must be 0 or less, for a positive speed or acceleration could still raise the
        // opacity from 0. Kinds without a shape are left out, since they are not drawn whatever
        // their opacity.
        if (drawn && r.AlphaBlending && !r.UseAlphaFunctions && r.Opacity <= 0 && r.VOpacity <= 0 && r.AOpacity <= 0)
            out.Warning(k.LineOf("AlphaBlending"),
                        self + " has AlphaBlending=1 and Opacity 0, and nothing raises it (VOpacity and AOpacity are "
                               "0 or less): it is drawn fully transparent. Give it Opacity=1, a VOpacity above 0, "
                               "or UseAlphaFunctions=1");
        // The warning stands at the start speed when the file gives it, and otherwise at the end
        // speed, the line that shows what was wanted.
        if (r.Emission_VelocityStart == 0 && r.Emission_VelocityEnd != 0)
            out.Warning(k.Has("Emission_VelocityStart") ? k.LineOf("Emission_VelocityStart")
                                                        : k.LineOf("Emission_VelocityEnd"),
                        self + " has Emission_VelocityStart 0, which switches the launch off: its particles keep "
                               "their own XVel and YVel, whatever Emission_VelocityEnd says. For speeds from 0 up, "
                               "write Emission_VelocityStart=0.001");
    }
}

// Speeds are pixels per frame. One far beyond what a screen holds is most
// likely meant in thousandths (the step the speed is drawn in): the particle
// leaves the screen in its first frames, and the effect shows nothing.
void CheckSpeeds(const std::vector<Kind>& kinds, Messages& out)
{
    static const char* const kSpeeds[] = {"XVel", "YVel", "Emission_VelocityStart", "Emission_VelocityEnd"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind& k = kinds[i];
        for (const char* name : kSpeeds) {
            const ZnEffectKey* key = FindParticleKey(name);
            // Only speeds written in the file are judged, so a warning has a line of its own to
            // point to.
            if (!k.Has(name) || !key)
                continue;
            // `real` is a pointer to a member of the record, set for keys that hold a real number.
            // Without it the speed counts as 0 and brings no warning.
            const double speed = key->real ? k.record.*(key->real) : 0;
            if (!(std::fabs(speed) > kZnFxFastestSpeed))
                continue;
            // Rounded up to whole frames: at 300 pixels per frame, 800 pixels take 2.67 frames, so
            // the message says 3. The division is sound because the speed has just been found
            // above the limit.
            const double frames = std::ceil(kZnFxScreenWidth / std::fabs(speed));
            out.Warning(k.LineOf(name),
                        std::string(name) + "=" + Number(speed) + " in " + KindName(static_cast<int>(i)) + " is " +
                            Number(std::fabs(speed)) + " pixels per frame (speeds are in pixels per frame, drawn " +
                            "in steps of 0.001): its particles cross an 800-pixel screen in " + Number(frames) +
                            (frames == 1 ? " frame" : " frames") + " and are gone. Usual speeds are a few pixels " +
                            "per frame (" + Number(std::fabs(speed) / 1000) + " if " + Number(std::fabs(speed)) +
                            " was meant in thousandths)");
        }
    }
}

// Accepts the prefix in any case followed by a plain number: [particle7] gives 7. [Particle07] is
// refused, because kinds are looked up by the prefix and the number without zeros, so that name
// would never be found. When the result is false, `k` keeps its old value.
bool CanonicalKindNumber(const std::string& name, int& k)
{
    const std::string prefix = Lower(kParticleSectionPrefix);
    if (Lower(name).compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within an int, as 999999999 still fits. The test for
    // digits also refuses signs and blanks, which atoi would take.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    k = std::atoi(digits.c_str());
    return true;
}

}  // namespace

// Finds the known name that takes the fewest single-letter changes to reach, without regard to
// case. The result is empty when none is near enough, which callers take as having no suggestion
// to make.
std::string NearestName(const std::string& name, const std::vector<std::string>& known)
{
    const std::string a = Lower(name);
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const std::string& candidate : known) {
        const std::string b = Lower(candidate);
        // Each letter of difference in length costs at least one change, so names more than three
        // apart are dropped before the table is worked out.
        if (a.size() > b.size() + 3 || b.size() > a.size() + 3)
            continue;
        // Edit distance, one row at a time.
        std::vector<size_t> row(b.size() + 1);
        // The first row: making the first j letters of the candidate out of nothing takes j
        // insertions.
        for (size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t up = row[j];
                // At this point row[j] is still the value of the row above, row[j - 1] is already
                // new, and `diagonal` is the old value to the left. They stand for leaving out a
                // letter, adding one, and keeping or replacing one. `up` saves the old value
                // before it is overwritten, as the next column needs it for its diagonal.
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = up;
            }
        }
        // Only a strictly smaller distance replaces the best, so among equals the name that comes
        // first in the list wins.
        if (row[b.size()] < bestDistance) {
            bestDistance = row[b.size()];
            best = candidate;
        }
    }
    // Two changes are allowed for names of up to 8 letters, three from 9 and four from 12.
    // "Opacty" is one change from "Opacity" and so is matched. Without any candidate the distance
    // is still the largest size_t and the result is empty.
    const size_t allowed = std::max<size_t>(2, a.size() / 3);
    return bestDistance <= allowed ? best : std::string();
}

// The one message for a file over the size limit, shared by the check of a text and the check of a
// file so that both say the same.
static std::vector<ZnFxMessage> TooLarge()
{
    return {{ZnFxMessage::Error, 0, std::string(DescribeLoadError(ZnEffectLoadError::TooLarge)) + ": the file does not load"}};
}

// Runs all the checks on the bytes of one file. When the file is too large or has no header
// section the result comes back at once, since nothing else in it would be read; other faults are
// collected and the checks go on.
std::vector<ZnFxMessage> CheckEffectText(const std::string& bytes, const ZnFxCheckOptions& options)
{
    if (bytes.size() > static_cast<size_t>(kMaxEffectFileBytes))
        return TooLarge();
    Messages out;
    std::vector<Section> sections = Scan(bytes, out);

    // Scan keeps one section per name, so at most one can match. The pointer stays good because
    // `sections` is not changed from here on.
    const Section* header = nullptr;
    for (const Section& s : sections)
        if (Lower(s.name) == Lower(kEffectSection))
            header = &s;
    if (!header) {
        out.Error(0, std::string("there is no [") + kEffectSection + "] section: the file does not load");
        return out.Sorted();
    }

    for (const Entry& e : header->entries) {
        // These two are the only keys the header knows. Their values are checked further down, so
        // here only the other names are of interest.
        if (Lower(e.key) == Lower(kNumParticlesKey) || Lower(e.key) == Lower(kEffectNameKey))
            continue;
        std::string near = NearestName(e.key, {kNumParticlesKey, kEffectNameKey});
        out.Error(e.line, "unknown key \"" + Shown(e.key) + "\" in [" + kEffectSection + "]" +
                              (near.empty() ? "" : " (did you mean " + near + "?)"));
    }

    const Entry* count = FindEntry(*header, kNumParticlesKey);
    const Entry* name = FindEntry(*header, kEffectNameKey);
    long long n = 0;
    // A text that is no number reads as 0 and so lands here together with a missing entry. The
    // message then goes to the header's line when there is no entry to point to.
    if (!count || ZnString(count->value.c_str()).atol() == 0) {
        out.Error(count ? count->line : header->line,
                  std::string(kNumParticlesKey) + " is missing or 0: the file does not load");
    } else {
        CheckInteger(*count, out);
        n = ZnString(count->value.c_str()).atol();
        if (n > kMaxParticleKinds) {
            out.Error(count->line, std::string(kNumParticlesKey) + "=" + Shown(count->written) + " is above " +
                                       std::to_string(kMaxParticleKinds) + ": the file does not load");
            // The count sizes the list of kinds below, so one that is refused must not get there;
            // with 0 the rules for kinds simply have nothing to do. A negative count is set to 0
            // for the same reason, as it would turn into a huge size.
            n = 0;
        } else if (n < 0) {
            out.Warning(count->line, std::string(kNumParticlesKey) + " is negative: the effect has no kinds");
            n = 0;
        }
    }
    if (!name || name->value.c_str()[0] == '\0')  // the game's name ends at a NUL byte
        out.Error(name ? name->line : header->line, std::string(kEffectNameKey) + " is missing or empty: the file does not load");
    else if (name->value.find(';') != std::string::npos)
        out.Warning(name->line, std::string(kEffectNameKey) + "=" + Shown(name->written) +
                                    ": a \";\" after a value is part of it (only a line that starts with \";\" is a "
                                    "comment), so the game must fire the effect by all of that text. Put the comment "
                                    "on a line of its own");

    // Sections that are never read.
    for (const Section& s : sections) {
        // Compared by address: the header is an element of this same list.
        if (&s == header)
            continue;
        int k = 0;
        // A kind number has no leading zero, so it is at least 1, and up to `n` the section is
        // read by the loop below.
        if (CanonicalKindNumber(s.name, k) && k <= n)
            continue;
        std::string text = "section [" + Shown(s.name) + "] is never read";
        // Asked again to choose the reason: a proper number is simply beyond the count, the prefix
        // with anything else after it is a misspelt number, and for other names a likeness to the
        // header's name is tried.
        if (CanonicalKindNumber(s.name, k))
            text += ": " + std::string(kNumParticlesKey) + " is " + std::to_string(n);
        else if (Lower(s.name).rfind(Lower(kParticleSectionPrefix), 0) == 0)
            text += " (kinds are numbered [Particle1], [Particle2] ... without leading zeros)";
        else if (std::string near = NearestName(s.name, {kEffectSection}); !near.empty())
            text += " (did you mean [" + near + "]?)";
        out.Warning(s.line, text);
    }

    // The kinds: their keys and values, then the rules.
    const std::vector<std::string> known = KnownParticleKeys();
    // The records start with their defaults, so a kind without a section, or a key that is not
    // given, is judged by the value it would really have.
    std::vector<Kind> kinds(static_cast<size_t>(n));
    // Holds pointers into `sections` under lower-case names, so [PARTICLE3] is found for kind 3.
    std::map<std::string, const Section*> byName;
    for (const Section& s : sections)
        byName[Lower(s.name)] = &s;
    int missing = 0;
    for (int k = 1; k <= n; ++k) {
        Kind& kind = kinds[static_cast<size_t>(k - 1)];
        auto found = byName.find(Lower(kParticleSectionPrefix + std::to_string(k)));
        if (found == byName.end()) {
            // The first five missing sections are named one by one and the others summed up after
            // the loop: with eight missing there are five warnings and then one for "3 more". A
            // wrong count would otherwise fill the whole output.
            if (++missing <= 5)
                out.Warning(header->line, "there is no section [Particle" + std::to_string(k) +
                                              "]: that kind has every default and never shows");
            continue;
        }
        const Section& s = *found->second;
        kind.line = s.line;
        for (const Entry& e : s.entries) {
            const ZnEffectKey* key = nullptr;
            for (int i = 0; i < kParticleKeyCount && !key; ++i)
                if (Lower(kParticleKeys[i].name) == Lower(e.key))
                    key = &kParticleKeys[i];
            if (!key) {
                std::string near = NearestName(e.key, known);
                out.Error(e.line, "unknown key \"" + Shown(e.key) + "\"" + (near.empty() ? "" : " (did you mean " + near + "?)"));
                continue;
            }
            // The value is applied even when the check found fault with it, so that the rules
            // further down judge the record as the value reads and not as it was meant.
            CheckValue(*key, e, out);
            ApplyParticleKey(*key, ZnString(e.value), kind.record);
            kind.keyLines[key] = e.line;
        }
    }
    if (missing > 5)
        out.Warning(header->line, std::to_string(missing - 5) + " more kinds have no section");

    // Rules for each kind that need its whole record, and therefore wait until all of its keys
    // have been applied, whatever their order in the file.
    bool anyEmitter = false;
    for (int k = 1; k <= n; ++k) {
        const Kind& kind = kinds[static_cast<size_t>(k - 1)];
        const ZnParticleRecord& r = kind.record;
        const int line = kind.line;
        const std::string self = KindName(k - 1);
        anyEmitter = anyEmitter || r.Emitter;
        // Emitting on death needs a target just as emitting while alive does, so either flag
        // brings the check.
        if ((r.Emitter || r.EmitOnDeath) && (r.ParticleToEmit < 1 || r.ParticleToEmit > n))
            out.Error(line, self + " emits, but ParticleToEmit=" + std::to_string(r.ParticleToEmit) +
                                " names no kind (1 .. " + std::to_string(n) + "): it emits nothing");
        if (r.Emitter && r.EmitRate < 1)
            out.Error(line, self + " is an emitter, so EmitRate must be at least 1: it does not emit while alive");
        // The line of the key itself is used here, since a count this high must have been written
        // in the file.
        if (r.ParticlesPerEmission > kMaxParticlesPerEmission)
            out.Error(kind.LineOf("ParticlesPerEmission"),
                      "ParticlesPerEmission=" + std::to_string(r.ParticlesPerEmission) + " is above " +
                          Thousands(kMaxParticlesPerEmission) + ", the most one emission makes (about what a game "
                          "can draw in one frame): each emission of " + self + " makes " +
                          Thousands(kMaxParticlesPerEmission));
        if ((r.Emitter || r.EmitOnDeath) && r.ParticlesPerEmission <= 0)
            out.Warning(line, self + " emits, but ParticlesPerEmission is " + std::to_string(r.ParticlesPerEmission) +
                                  ": it emits nothing");
        if (r.UseCustomShape) {
            // `customShapes` is the number of shapes the caller has, so 4 allows 0 to 3. A
            // negative value means the number is not known: then only a negative shape is an
            // error, and any other becomes a note on how many shapes the game must add.
            if (r.CustomShape < 0 || (options.customShapes >= 0 && r.CustomShape >= options.customShapes))
                out.Error(line, self + " uses CustomShape=" + std::to_string(r.CustomShape) + ", but the custom shapes are " +
                                    (options.customShapes >= 0 ? "0 .. " + std::to_string(options.customShapes - 1)
                                                               : std::string("numbered from 0")) +
                                    ": it is never drawn");
            else if (options.customShapes < 0)
                out.Note(line, self + " uses custom shape " + std::to_string(r.CustomShape) + ": the game must add " +
                                   std::to_string(static_cast<long long>(r.CustomShape) + 1) +  // 2^31 for the last one
                                   " custom shapes before it loads this file");
        } else if (!r.UseDefaultShape && !r.Emitter && line) {
            // An emitter without a shape is the usual invisible source; an
            // emitted kind without one is likely a slip.
            out.Note(line, self + " has no shape (neither UseDefaultShape nor UseCustomShape): it is never drawn");
        }
        if (r.UseRandomImage && !r.UseCustomShape && !r.UseDefaultShape && line)
            out.Warning(line, self + " picks a random image but has no shape");
    }
    // Only emitters are started with the effect, so without one the other kinds never get their
    // first particle.
    if (n > 0 && !anyEmitter)
        out.Warning(header->line, "no kind has Emitter=1: starting the effect shows nothing");
    // This has to come first: it takes the kinds by reference and sets the fields that the next
    // two read.
    CheckGrowth(kinds, out);
    CheckPeak(kinds, out);
    CheckInvisible(kinds, out);
    CheckSpeeds(kinds, out);
    return out.Sorted();
}

std::vector<ZnFxMessage> CheckEffectFile(const std::string& path, const ZnFxCheckOptions& options)
{
    // The loader's own test first, so that both give one reason.
    if (CheckEffectFileSize(path.c_str()) == ZnEffectLoadError::TooLarge)
        return TooLarge();
    std::string bytes;
    // The size limit is passed on as well, so that no more than the largest allowed file is taken
    // in. A read that fails for any reason is reported in the same words as a missing file.
    if (!ReadWholeFile(path.c_str(), bytes, static_cast<std::size_t>(kMaxEffectFileBytes)))
        return {{ZnFxMessage::Error, 0, std::string(DescribeLoadError(ZnEffectLoadError::NoFile))}};
    return CheckEffectText(bytes, options);
}

// Makes one line per message in the form compilers use, such as "fire.ini:12: error: text", which
// many editors can jump to. The order of the list is kept, and an empty list gives an empty text.
std::string FormatMessages(const std::string& path, const std::vector<ZnFxMessage>& messages)
{
    // Indexed by the level of the message, so the order of these names has to match the order of
    // the levels in ZnFxMessage.
    static const char* levels[] = {"error", "warning", "note"};
    std::string text;
    for (const ZnFxMessage& m : messages) {
        text += path;
        if (m.line > 0)
            text += ":" + std::to_string(m.line);
        text += ": ";
        text += levels[m.level];
        text += ": " + m.text + "\n";
    }
    return text;
}

// Warnings and notes do not count, so a file that has only those passes.
bool HasErrors(const std::vector<ZnFxMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const ZnFxMessage& m) { return m.level == ZnFxMessage::Error; });
}
