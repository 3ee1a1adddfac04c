// Reading BMP files: the uncompressed kinds that pictures in dialogs use.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/PictureLimits.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/system/FileMapping.h"

namespace {

// Builds the value from the last byte down, so the first byte ends up lowest: 36 04 00 00 (hex)
// gives 0x436, which is 1078. It checks no bounds; callers must have shown that `bytes` bytes
// exist at `p`, and more than four would not fit the result.
std::uint32_t Le(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Used while no resolver is set. A null path becomes an empty one, and backslashes become slashes,
// so "art\logo.bmp" opens as "art/logo.bmp".
std::string DefaultResolve(const char* path)
{
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

ZnPathResolver g_resolver = nullptr;

}  // namespace

// Hands back the resolver that was in place so that the caller can restore it; null brings back
// DefaultResolve.
ZnPathResolver AfxSetPathResolver(ZnPathResolver resolver)
{
    ZnPathResolver old = g_resolver;
    g_resolver = resolver;
    return old;
}

BOOL CDib::Load(const char* path)
{
    // Dropping the old picture first means that a failed load leaves an empty picture, not the
    // previous one.
    Free();
    if (!path)
        return FALSE;
    const std::string resolved = g_resolver ? g_resolver(path) : DefaultResolve(path);
    // Only an existing regular file opens, at once: a folder, a FIFO or a
    // device reads as a missing picture.
    const HANDLE file = ZnCreateFileUtf8(resolved.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const std::uint64_t size = (std::uint64_t{high} << 32) | low;
    // An empty file cannot be mapped, and a size beyond SIZE_MAX could not be passed on to
    // LoadFromMemory, so both end as a null view, like a failed size query.
    const HANDLE mapping =
        (low == INVALID_FILE_SIZE && high == 0) || size == 0 || size > SIZE_MAX
            ? nullptr
            : CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // The view keeps the mapping alive by itself, so both handles can be closed before the data is
    // read.
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);
    if (!view)
        return FALSE;
    const BOOL ok = LoadFromMemory(static_cast<const unsigned char*>(view), static_cast<std::size_t>(size));
    // LoadFromMemory has decoded the pixels into a vector of its own, so nothing points into the
    // view any more.
    UnmapViewOfFile(view);
    return ok;
}

BOOL CDib::LoadFromMemory(const unsigned char* data, std::size_t size)
{
    Free();
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, which covers the
    // fixed reads just below.
    if (!data || size < 26 || data[0] != 'B' || data[1] != 'M')
        return FALSE;
    const std::uint32_t pixelOffset = Le(data + 10, 4);
    const std::uint32_t headerSize = Le(data + 14, 4);
    // Once the whole info header is known to lie inside the data, the field reads below need no
    // checks of their own: they end at h + 12 for the core header and at h + 36 for the longer
    // ones.
    if (14 + static_cast<std::size_t>(headerSize) > size)
        return FALSE;
    const unsigned char* h = data + 14;
    std::int32_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0, colours = 0;
    int paletteEntry = 4;
    if (headerSize == 12) {  // the old core header
        width = static_cast<std::int16_t>(Le(h + 4, 2));
        height = static_cast<std::int16_t>(Le(h + 6, 2));
        bits = Le(h + 10, 2);
        paletteEntry = 3;
    } else if (headerSize >= 40) {
        width = static_cast<std::int32_t>(Le(h + 4, 4));
        height = static_cast<std::int32_t>(Le(h + 8, 4));
        bits = Le(h + 14, 2);
        compression = Le(h + 16, 4);
        colours = Le(h + 32, 4);
    } else {
        return FALSE;
    }
    // A negative height marks rows stored from the top down; otherwise the bottom row comes first.
    const bool topDown = height < 0;
    if (topDown && height < -kMaxPictureSide)
        return FALSE;  // also INT32_MIN, which has no positive counterpart
    if (topDown)
        height = -height;
    if (!PictureSizeAllowed(width, height))
        return FALSE;
    const bool rgb = compression == 0 || (compression == 3 && (bits == 16 || bits == 32));
    if (!rgb || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return FALSE;

    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        // A colour count of 0 stands for the full table, 16 entries at 4 bits. Larger counts are
        // capped at 256, the most an 8-bit index can reach.
        const std::size_t count = colours ? std::min<std::size_t>(colours, 256) : (std::size_t{1} << bits);
        const std::size_t at = 14 + headerSize + (compression == 3 ? 12 : 0);
        if (at + count * static_cast<std::size_t>(paletteEntry) > size)
            return FALSE;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = data + at + i * static_cast<std::size_t>(paletteEntry);
            palette.push_back((std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0]);
        }
    }
    // Each stored row is padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 words, so 16 bytes of which 15 are used.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first because `size - pixelOffset` is unsigned and would wrap if the
    // offset were larger.
    if (pixelOffset > size || stride * static_cast<std::size_t>(height) > size - pixelOffset)
        return FALSE;

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The output has its top row first. For a bottom-up picture of height 3, y = 0 therefore
        // reads stored row 2.
        const unsigned char* row = data + pixelOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = 0;
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                // Pixels are packed from the high bits down. At 4 bits, x = 0 gets shift 4 (the
                // high half of the byte) and x = 1 gets shift 0 (the low half). An index past a
                // short palette gives black.
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned shift = 8 - bits - (bit % 8);
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
                p = index < palette.size() ? palette[index] : 0;
                break;
            }
            case 16: {  // 5-5-5
                const std::uint32_t v = Le(row + x * 2, 2);
                const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Stretches 0..31 to 0..255, so that 31 becomes 255 exactly and 16 becomes 131.
                p = ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
                break;
            }
            case 24:
                p = (std::uint32_t{row[x * 3 + 2]} << 16) | (std::uint32_t{row[x * 3 + 1]} << 8) | row[x * 3];
                break;
            case 32:
                p = (std::uint32_t{row[x * 4 + 2]} << 16) | (std::uint32_t{row[x * 4 + 1]} << 8) | row[x * 4];
                break;
            }
            out[x] = p;
        }
    }
    // The members change only after every check has passed and all rows are decoded, so size and
    // pixels stay in step.
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    return TRUE;
}

void CDib::Free()
{
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
}

BOOL CDIBStatic::LoadDib(const char* path)
{
    // UpdateDib runs after a failed load too, so that the window takes over the emptied picture.
    const BOOL ok = m_DIB.Load(path);
    UpdateDib();
    return ok;
}

void CDIBStatic::UpdateDib()
{
    // Without a live window the picture just stays in m_DIB. Otherwise size and pixels are all set
    // before Changed reports them.
    if (!IsWindow(m_hWnd))
        return;
    m_hWnd->pictureWidth = m_DIB.Width();
    m_hWnd->pictureHeight = m_DIB.Height();
    m_hWnd->picture = m_DIB.Pixels();
    zn_dialogs::Changed(m_hWnd);
}

void CDIBStatic::RemoveDib()
{
    m_DIB.Free();
    UpdateDib();
}
