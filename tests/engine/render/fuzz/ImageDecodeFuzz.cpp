// libFuzzer target for the game's image reader: the header check and the
// decoder the SDL back end runs on every picture file. Each input is the
// bytes of a file; reading it must never crash, leak, step into undefined
// behaviour or allocate for more than a game shows, and a picture it takes
// is within the limits with one pixel for each of its width times height.
//
//   ./dev fuzz [SECONDS]    or: fuzz_render_image -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sdl/SdlImageDecode.h"
#include "platform/dialogs/PictureLimits.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    std::string why;
    if (!DecodeImageBytes(data, size, argb, width, height, why)) {
        Check(!why.empty());
        return 0;
    }
    Check(PictureSizeAllowed(width, height));
    Check(argb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return 0;
}
