// Pictures: reading BMP files and showing them in picture controls.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/BmpBytes.h"
#include "tests/platform/dialogs/TestDialogs.h"
#include "tests/support/TempFolder.h"

namespace {


// Builds BMP files byte by byte and checks what CDib makes of them, first from memory, then from
// disk, and last through a picture control in a dialog run by the headless driver. A loaded
// picture is compared as 0xRRGGBB pixels with the top row first, whichever way the file stores its
// rows. A load that fails must return false and leave the object invalid. One CDib often serves
// several loads in a row, so a result must not depend on what was loaded before.
TEST(CDib, ReadsUncompressedBitmaps)
{
    // 24 bits, 2 x 2, bottom row first: blue, green / red, white; rows padded to 8 bytes.
    const auto rgb = Bmp(2, 2, 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});
    // This object takes four pictures one after another, so each load must replace the size and
    // pixels of the one before.
    CDib dib;
    ASSERT_TRUE(dib.LoadFromMemory(rgb.data(), rgb.size()));
    EXPECT_EQ(dib.Width(), 2);
    // The second stored row (red, white) comes out first because a positive height means bottom-up
    // rows. The stored bytes 0, 0, 255 are blue, green, red and so read as 0xFF0000.
    EXPECT_EQ(dib.Pixels(), (std::vector<std::uint32_t>{0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}));

    // 8 bits with a palette, 3 x 1 (padded to 4 bytes).
    const auto indexed = Bmp(3, 1, 8, {0x000000, 0x123456}, {1, 0, 1, 0});
    ASSERT_TRUE(dib.LoadFromMemory(indexed.data(), indexed.size()));
    // The row bytes 1, 0, 1 are palette indexes; the fourth byte only pads the row and must not
    // become a pixel.
    EXPECT_EQ(dib.Pixels(), (std::vector<std::uint32_t>{0x123456, 0x000000, 0x123456}));

    // 1 bit: 8 pixels in one byte, most significant first.
    const auto mono = Bmp(8, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0});
    ASSERT_TRUE(dib.LoadFromMemory(mono.data(), mono.size()));
    // 0xA0 is 1010 0000 in binary, so the first three pixels take palette entries 1, 0 and 1.
    EXPECT_EQ(dib.Pixels()[0], 0xFFFFFFu);
    EXPECT_EQ(dib.Pixels()[1], 0x000000u);
    EXPECT_EQ(dib.Pixels()[2], 0xFFFFFFu);

    // The largest picture loaded: 16 384 x 1024 pixels, the whole pixel budget.
    const auto widest = Bmp(16384, 1024, 1, {0, 0xFFFFFF}, std::vector<unsigned char>(2u << 20, 0x55));
    // A row of 16 384 one-bit pixels takes 2048 bytes, and 1024 such rows make exactly the 2 MiB
    // passed in.
    ASSERT_TRUE(dib.LoadFromMemory(widest.data(), widest.size()));
    EXPECT_EQ(dib.Width(), 16384);
}

TEST(CDib, RefusesWhatItCannotRead)
{
    CDib dib;
    // Two rows of 6 bytes, each padded to 8, give 16 bytes. The "cut short" case drops the last
    // four, so its header promises more than the data holds.
    const auto good = Bmp(2, 2, 24, {}, std::vector<unsigned char>(16, 7));
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // INT32_MIN needs a case of its own: negating it to get a row count overflows an int, unlike
    // -100000, which is merely too large.
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a BMP", {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 4)},
        {"run-length compressed", Bmp(2, 2, 8, {0}, std::vector<unsigned char>(8, 0), 1)},
        {"absurd size", Bmp(100000, 1, 24, {}, {})},
        {"absurd top-down height", Bmp(2, -100000, 24, {}, std::vector<unsigned char>(16, 7))},
        {"height with no positive counterpart", Bmp(2, INT32_MIN, 24, {}, std::vector<unsigned char>(16, 7))},
        // Within 16 384 a side but 32 Mpx, beyond the pixel budget: its 4 MiB
        // of 1-bit rows would take 128 MiB as pixels.
        {"more pixels than a game shows", Bmp(16384, 2048, 1, {0, 0xFFFFFF}, std::vector<unsigned char>(4u << 20, 0x55))},
    };
    for (const Case& c : cases) {
        // In the "empty" case the size is 0 and data() may be a null pointer.
        EXPECT_FALSE(dib.LoadFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(dib.IsValid()) << c.what;
    }
    EXPECT_FALSE(dib.Load("/nonexistent/logodlg.bmp"));

    // Top-down rows (negative height) are read.
    const auto topDown = Bmp(1, -2, 24, {}, {0, 0, 255, 0, 0, 255, 0, 0});
    ASSERT_TRUE(dib.LoadFromMemory(topDown.data(), topDown.size()));
    // Here the first stored row is also the first row of pixels. A row of one pixel takes 3 bytes
    // plus one of padding.
    EXPECT_EQ(dib.Pixels(), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00}));
}

// A logo path naming a folder or an empty file reads as a missing picture; a
// real file beside them still loads. (FIFOs and devices: CDibPosixTest.cpp.)
TEST(CDib, WhatIsNoFileLoadsAsNoPicture)
{
    TempFolder dir("cdib-not-files");
    std::filesystem::create_directories(dir / "folder.bmp");
    dir.Write("empty.bmp", "");
    WriteBmp(dir / "logo.bmp", Bmp(2, 2, 24, {}, std::vector<unsigned char>(16, 9)));
    CDib dib;
    for (const std::string& path : {dir / "folder.bmp", dir / "empty.bmp"}) {
        // A good picture is loaded before each bad path. Without it, the checks below would hold
        // for an object that was empty all along, and would not show that a failed load drops the
        // old picture.
        ASSERT_TRUE(dib.Load((dir / "logo.bmp").c_str()));
        EXPECT_FALSE(dib.Load(path.c_str())) << path;
        EXPECT_FALSE(dib.IsValid()) << path;
        EXPECT_TRUE(dib.Pixels().empty()) << path;
    }
}

// A form whose kTitle control is bound to `picture` by the data exchange. `path` must be set
// before DoModal, because OnInitDialog loads from it and keeps the result in `loaded` for the test
// to read afterwards.
class PictureDlg : public CDialog {
public:
    PictureDlg() : CDialog(kFormTemplate) {}
    CDIBStatic picture;
    std::string path;
    BOOL loaded = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kTitle, picture); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // With any earlier picture freed, the width the test sees can only come from LoadDib.
        picture.m_DIB.Free();
        loaded = picture.LoadDib(path.c_str());
        return TRUE;
    }
};

TEST(CDIBStatic, ShowsTheLoadedPicture)
{
    const std::string path = std::string(std::getenv("ZN_BINARY_DIR") ? std::getenv("ZN_BINARY_DIR") : ".") +
                             "/cdib-test-logo.bmp";
    const auto bytes = Bmp(2, 2, 24, {}, std::vector<unsigned char>(16, 9));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dialog opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    // Neither start value is the expected one (2 and 0), so a script step that never ran makes the
    // test fail.
    int shownWidth = 0, afterRemove = -1;
    PictureDlg dlg;
    dlg.path = path;
    // The steps run inside DoModal and use these locals and `dlg` by reference, so all of them
    // must outlive that call.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect([&](const ZnDialogView& v) { shownWidth = v.Control(kTitle).pictureWidth; })
                                   .Do([&](CDialog&) { dlg.picture.RemoveDib(); })
                                   .Inspect([&](const ZnDialogView& v) { afterRemove = v.Control(kTitle).pictureWidth; })
                                   .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.loaded);
    EXPECT_EQ(shownWidth, 2);
    EXPECT_EQ(afterRemove, 0);
    std::remove(path.c_str());
}

}  // namespace
