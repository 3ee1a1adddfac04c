// A logo path naming a FIFO or a device reads as a missing picture, at once.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/CDIBStatic.h"
#include "tests/engine/core/FifoGuard.h"
#include "tests/platform/dialogs/BmpBytes.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(CDib, FifoOrDeviceLoadsAsNoPictureAtOnce)
{
    TempFolder dir("cdib-not-files");
    ASSERT_TRUE(MakeFifo(dir / "fifo.bmp"));
    WriteBmp(dir / "logo.bmp", Bmp(2, 2, 24, {}, std::vector<unsigned char>(16, 9)));
    CDib dib;
    for (const std::string& path : {dir / "fifo.bmp", std::string("/dev/null")}) {
        ASSERT_TRUE(dib.Load((dir / "logo.bmp").c_str()));
        ExpectReturnsAtOnce(dir / "fifo.bmp", [&] { EXPECT_FALSE(dib.Load(path.c_str())) << path; });
        EXPECT_FALSE(dib.IsValid()) << path;
        EXPECT_TRUE(dib.Pixels().empty()) << path;
    }
}

}  // namespace
