#include "platform/dialogs/fltk/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Utf8Text.h"

namespace {

struct CharSetFree {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetFree>;
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The font fontconfig picks for `request` (configured and defaulted as a
// program opening it would), or null.
Pattern Match(FcPattern* request)
{
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, request, &result));
}

Pattern MatchFamily(const std::string& family, FcCharSet* wanted)
{
    Pattern request(FcPatternCreate());
    if (!request)
        return nullptr;
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (wanted) {
        FcPatternAddCharSet(request.get(), FC_CHARSET, wanted);
        FcPatternAddBool(request.get(), FC_COLOR, FcFalse);
        FcPatternAddBool(request.get(), FC_OUTLINE, FcTrue);
    }
    return Match(request.get());
}

// The characters of the font picked for `family`, kept for the program's
// life: the dialog's family is asked about at every change of a text.
const FcCharSet* CharactersOf(const std::string& family)
{
    static std::map<std::string, CharSet> known;
    auto found = known.find(family);
    if (found == known.end()) {
        CharSet characters;
        if (Pattern font = MatchFamily(family, nullptr)) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &set) == FcResultMatch && set)
                characters.reset(FcCharSetCopy(set));
        }
        found = known.emplace(family, std::move(characters)).first;
    }
    return found->second.get();
}

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

size_t Covered(const FcCharSet* set, const std::vector<char32_t>& characters)
{
    size_t n = 0;
    for (char32_t c : characters)
        n += set && FcCharSetHasChar(set, c) ? 1 : 0;
    return n;
}

}  // namespace

bool FamilyCovers(const std::string& family, char32_t c)
{
    std::lock_guard<std::mutex> hold(Lock());
    const FcCharSet* set = CharactersOf(family);
    return set && FcCharSetHasChar(set, c);
}

std::string FamilyShowing(const std::string& family, std::string_view text)
{
    std::vector<char32_t> characters;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        if (c >= 0x20 && c != 0x7F)  // controls draw as nothing in any font
            characters.push_back(c);
    }
    std::lock_guard<std::mutex> hold(Lock());
    const FcCharSet* own = CharactersOf(family);
    const size_t ownCount = Covered(own, characters);
    if (ownCount == characters.size())
        return {};
    // Fontconfig ranks the characters a font has above its family's name.
    CharSet wanted(FcCharSetCreate());
    if (!wanted)
        return {};
    for (char32_t c : characters)
        FcCharSetAddChar(wanted.get(), c);
    Pattern font = MatchFamily(family, wanted.get());
    FcChar8* name = nullptr;
    FcCharSet* set = nullptr;
    if (!font || FcPatternGetString(font.get(), FC_FAMILY, 0, &name) != FcResultMatch || !name ||
        FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &set) != FcResultMatch)
        return {};
    if (Covered(set, characters) <= ownCount)
        return {};
    return reinterpret_cast<const char*>(name);
}
