// Every library template in a real window (the FLTK back end, under a
// display): each is saved as build/dialogs/dialog-<id>.png, and every control
// the template shows must be drawn inside the window.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/testing/DialogScreenshot.h"
#include "resources/LibraryTemplates.h"
#include "tools/dialogview/TemplateViewDlg.h"

namespace {

// Pixels run row by row from the top left, so in an image 200 wide the pixel at x 3, y 2 is number
// 403. At does no bounds check; callers keep x and y inside the image.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads with libpng's simplified interface in two steps: the first call reads the header, the
// second the pixels. The format is set between them because PNG_IMAGE_SIZE depends on it. A row
// stride of 0 means rows without padding, so pixel i starts at byte 3 * i; bytes 12, 34, 56 (hex)
// become 0x123456.
bool ReadPng(const std::string& path, Image* image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr))
        return false;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<std::size_t>(image->width) * image->height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    return true;
}

std::string PngFolder()
{
    // Without ZN_BINARY_DIR the pictures go below the current directory. A folder that already
    // exists is no error.
    const char* build = std::getenv("ZN_BINARY_DIR");
    const std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "dialogs";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Whether a control draws anything at all: texts without text and hidden
// controls do not.
bool Draws(const DlgControl& c)
{
    if (c.style & CS_HIDDEN)
        return false;
    // Only a text control needs text to count as drawing; the other kinds are expected to show
    // something even when their text is empty.
    return !(c.kind == DlgControlKind::Text && c.text.empty());
}

TEST(DialogView, EveryTemplateShowsEveryControlInsideItsWindow)
{
    const std::string folder = PngFolder();
    for (const DialogTemplate* t : LibraryTemplates()) {
        SCOPED_TRACE("template " + std::to_string(t->id));
        const std::string path = folder + "/dialog-" + std::to_string(t->id) + ".png";
        // A picture left by an earlier run would let the test pass although nothing was saved this
        // time.
        std::filesystem::remove(path);

        TemplateViewDlg dialog(*t, true);
        std::string error;
        ASSERT_EQ(ScreenshotDialog(dialog, path, &error), IDCANCEL) << error;
        Image image;
        ASSERT_TRUE(ReadPng(path, &image)) << path;

        const DialogBaseUnits units = DialogFontBaseUnits(t->font, t->pointSize);
        // The template's size is in dialog units. With left and top at 0, the mapped right and
        // bottom are the expected width and height in pixels.
        RECT client{0, 0, t->cx, t->cy};
        MapDialogRect(units, &client);
        EXPECT_EQ(image.width, client.right);
        EXPECT_EQ(image.height, client.bottom);

        // The dialog's own background, where no control is.
        const std::uint32_t background = image.At(1, 1);
        for (const DlgControl& c : t->controls) {
            SCOPED_TRACE("control " + std::to_string(c.id) + " \"" + c.text + "\"");
            RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
            // A combo box's height in a template takes in its drop-down list, which a closed one
            // does not show.
            if (c.kind == DlgControlKind::ComboBox)
                r.bottom = c.y + 12;  // closed, one line high
            MapDialogRect(units, &r);
            // This comes before the skip, so hidden controls must fit too, and it keeps the pixel
            // loop below within the image.
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= image.width && r.bottom <= image.height);
            if (!Draws(c))
                continue;
            // Each pixel that differs from the one at (1, 1) adds one.
            int drawn = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    drawn += image.At(x, y) != background;
            EXPECT_GE(drawn, 20) << "nothing drawn in " << r.left << "," << r.top << " - " << r.right << ","
                                 << r.bottom;
        }
    }
}

}  // namespace
