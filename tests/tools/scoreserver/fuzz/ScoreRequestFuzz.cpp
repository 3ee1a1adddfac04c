// libFuzzer target for the score server's request parser. Each input is read
// twice: as the whole query, and as the parameter text of a query that carries
// its right signature, so that the fuzzer gets past the signature check to
// the fields. Neither may crash, leak or step into undefined behaviour, and a
// request the parser takes stays within its limits: at most the maximum of
// entries, each time fourteen digits, game and names valid UTF-8.
//
//   ./dev fuzz [SECONDS]    or: fuzz_scoreserver_request -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/scoreserver/ScoreRequest.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        unsigned code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void Parse(std::string_view query, const SignKeys& keys, const RequestLimits& limits)
{
    ScoreSubmission out;
    if (!ParseScoreRequest(query, keys, limits, out).empty())
        return;
    Check(!out.entries.empty() && out.entries.size() <= limits.maxEntries);
    Check(!out.game.empty() && IsUtf8(out.game));
    for (const ScoreEntry& entry : out.entries) {
        Check(IsUtf8(entry.name));
        Check(entry.time.size() == 14 && entry.time.find_first_not_of("0123456789") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SignKeys keys{"fuzzhead", "fuzztail"};
    static const RequestLimits limits;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Parse(bytes, keys, limits);
    Parse("~sig=" + Md5Hex(keys.head + std::string(bytes) + keys.tail) + "&" + std::string(bytes), keys, limits);
    return 0;
}
