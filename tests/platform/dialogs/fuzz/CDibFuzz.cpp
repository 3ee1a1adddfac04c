// libFuzzer target for the BMP reader of picture controls. Each input is the
// bytes of a file; reading it must never crash, leak or step into undefined
// behaviour, and a picture it takes has one pixel for each of its width times
// height, while a refused one is left empty.
//
//   ./dev fuzz [SECONDS]    or: fuzz_dialogs_bmp -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>

#include "platform/dialogs/CDIBStatic.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDib dib;
    if (!dib.LoadFromMemory(data, size)) {
        Check(!dib.IsValid() && dib.Pixels().empty());
        return 0;
    }
    Check(dib.IsValid());
    Check(dib.Pixels().size() == static_cast<std::size_t>(dib.Width()) * static_cast<std::size_t>(dib.Height()));
    return 0;
}
