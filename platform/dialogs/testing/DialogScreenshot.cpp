/*
 * Saves dialogs as PNG files. SaveDialogScreenshot reads the pixels of a shown dialog and passes
 * them to WritePng; ScreenshotDialog wraps this in a modal run that takes the picture as soon as
 * the dialog appears and then closes it.
 */
#include "platform/dialogs/testing/DialogScreenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/testing/DialogCapture.h"

namespace {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order counts: png_jmpbuf needs an existing png struct, so both allocations are tested
    // first.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        if (error)
            *error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are 0xRRGGBB: 0x112233 gives the bytes 0x11, 0x22, 0x33, as the casts keep
            // the low eight bits.
            const std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a full disk can show up here first.
    const bool ok = std::fclose(file) == 0;
    if (!ok && error)
        *error = "cannot write " + path;
    return ok;
}

}  // namespace

bool SaveDialogScreenshot(CDialog& dialog, const std::string& path, std::string* error)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    if (!ZnCaptureDialog(dialog.m_hWnd, &width, &height, &pixels)) {
        if (error)
            *error = std::string("the dialog cannot be captured (back end \"") + ZnDialogBackendName() +
                     "\"; a display and the FLTK back end are needed)";
        return false;
    }
    return WritePng(path, width, height, pixels, error);
}

int ScreenshotDialog(CDialog& dialog, const std::string& path, std::string* error)
{
    bool saved = false;
    ZnWhenNextDialogShown([&](CDialog& shown) {
        saved = SaveDialogScreenshot(shown, path, error);
        shown.EndDialog(IDCANCEL);
    });
    const int result = static_cast<int>(dialog.DoModal());
    // The action refers to locals of this call, so it must not stay behind when no dialog was
    // shown.
    ZnWhenNextDialogShown(nullptr);
    // Fills in a reason only when the dialog ran and nothing else gave one.
    if (result != -1 && !saved && error && error->empty())
        *error = "not saved";
    return result;
}
