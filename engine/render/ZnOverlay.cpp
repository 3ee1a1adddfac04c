/*
 * Keeps an overlay's drawing state and turns it into one textured rectangle per draw. LoadTiles
 * supplies the image and tile grid, the setters change plain fields, and DrawTo combines them into
 * a ZnDrawQuad for the render target. Place works out the unturned rectangle for both DrawTo and
 * OffScreen, so drawing and the off-screen test agree. The layer shifts are global and are read at
 * each use, so a change to them moves a whole layer without touching its overlays.
 */
#include "engine/render/ZnOverlay.h"

#include <cmath>

#include "engine/render/ImagePath.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Turning.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"

float g_fShiftX[VEXEL_LAYERS] = {};
float g_fShiftY[VEXEL_LAYERS] = {};

namespace {

float ShiftX(int z)
{
    // Layers outside the table are legal and simply get no shift.
    return z >= 0 && z < VEXEL_LAYERS ? g_fShiftX[z] : 0.0f;
}

float ShiftY(int z)
{
    return z >= 0 && z < VEXEL_LAYERS ? g_fShiftY[z] : 0.0f;
}

// Degrees into [0, 360).
float Normalized(float degrees)
{
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    // A tiny negative remainder such as -0.00001 rounds to exactly 360 when 360 is added, which
    // would break the half-open range.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// The rectangle the tile is drawn into, before turning.
struct ZnOverlay::Box {
    float x, y, w, h;
};

ZnOverlay::ZnOverlay(int zpos) : VXGOBJ(zpos) {}

ZnOverlay::~ZnOverlay()
{
    // The registry holds a bare pointer, so it must be taken out before the object dies.
    // OnUnregistered is not called on this path.
    if (m_registered)
        SpriteRegistry::Remove(this);
}

void ZnOverlay::Place(Box& box) const
{
    box.x = m_x + ShiftX(m_z) + static_cast<float>(m_xOffset);
    box.y = m_y + ShiftY(m_z);
    box.w = static_cast<float>(m_tileW);
    box.h = static_cast<float>(m_tileH);
    if (m_scaled) {
        // Scaling keeps the centre fixed: a 32 pixel wide tile at x = 100 scaled by 2 has its
        // centre at 116 and becomes 64 wide from x = 84. Sizes use the factor's magnitude; DrawTo
        // turns a negative sign into a flip.
        const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
        box.w *= std::fabs(m_scaleX);
        box.h *= std::fabs(m_scaleY);
        box.x = cx - box.w * 0.5f;
        box.y = cy - box.h * 0.5f;
    }
}

void ZnOverlay::DrawTo(void* target)
{
    if (!target || !m_image || !m_shown || m_count == 0)
        return;
    // The colour's alpha is reduced by the transparency in integer steps: alpha 128 at 25 percent
    // gives 128 * 75 / 100 = 96.
    const std::uint32_t alpha = (m_color >> 24) * static_cast<std::uint32_t>(100 - m_transparency) / 100;
    if (alpha == 0)
        return;
    Box box;
    Place(box);
    // m_count is at least 1 here because of the check above, so the subtraction cannot wrap.
    const unsigned tile = m_tile < m_count ? m_tile : m_count - 1;
    ZnDrawQuad q;
    // Tiles run row by row: with 4 columns of 32 x 32 tiles, index 5 is column 1, row 1, so the
    // source starts at (32, 32).
    q.srcX = static_cast<float>(static_cast<int>(tile) % m_columns * m_tileW);
    q.srcY = static_cast<float>(static_cast<int>(tile) / m_columns * m_tileH);
    q.srcW = static_cast<float>(m_tileW);
    q.srcH = static_cast<float>(m_tileH);
    q.x = box.x;
    q.y = box.y;
    q.w = box.w;
    q.h = box.h;
    q.angle = m_angle;
    q.argb = alpha << 24 | (m_color & 0x00FFFFFF);
    q.additive = m_additive;
    q.flipX = m_scaled && m_scaleX < 0;
    q.flipY = m_scaled && m_scaleY < 0;
    static_cast<ZnRenderTarget*>(target)->Draw(*m_image, q);
}

bool ZnOverlay::IsShown() const { return m_shown; }
void ZnOverlay::Show(bool shown) { m_shown = shown; }
void ZnOverlay::Hide() { m_shown = false; }
bool ZnOverlay::IsLoaded() const { return m_image != nullptr; }

bool ZnOverlay::IsVisible() const
{
    return IsLoaded() && IsShown() && m_transparency < 100 && (m_color >> 24) != 0;
}

float ZnOverlay::GetX() const { return m_x + ShiftX(m_z); }
float ZnOverlay::GetY() const { return m_y + ShiftY(m_z); }

void ZnOverlay::RegisterThis()
{
    if (m_registered)
        return;
    // Set before the hook runs, so OnRegistered already sees IsRegistered() as true and a nested
    // call returns at once.
    m_registered = true;
    SpriteRegistry::Add(this);
    OnRegistered();
}

void ZnOverlay::UnregisterThis()
{
    if (!m_registered)
        return;
    m_registered = false;
    SpriteRegistry::Remove(this);
    OnUnregistered();
}

bool ZnOverlay::IsRegistered() const { return m_registered; }
int ZnOverlay::GetXOffset() const { return m_xOffset; }

void ZnOverlay::SetScreenPos(int x, int y)
{
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
}

void ZnOverlay::OnTranslate(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
}

void ZnOverlay::SetZPos(int zpos)
{
    if (zpos == m_z)
        return;
    // The new layer must be stored before the registry is told that the order changed.
    m_z = zpos;
    if (m_registered)
        SpriteRegistry::ZOrderChanged();
}

void ZnOverlay::Set1000Angle(int angle)
{
    // The whole turns are removed while the angle is still an integer, so large values lose no
    // precision in the conversion to float.
    m_angle = Normalized(static_cast<float>(angle % 360000) / 1000.0f);
}

void ZnOverlay::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    // The tolerance of the core library's fcomp: 0.001.
    m_scaled = std::fabs(x - 1.0f) > 0.001f || std::fabs(y - 1.0f) > 0.001f;
}

void ZnOverlay::SetTransparency(int percent)
{
    // DrawTo converts 100 - m_transparency to unsigned, so a value above 100 would wrap to a huge
    // opacity.
    m_transparency = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void ZnOverlay::SetGroup(int group) { m_group = group; }
void ZnOverlay::SetCurrentImage(unsigned index) { m_tile = index; }
void ZnOverlay::OnAnimate() {}

void ZnOverlay::UpdatePositionAndAngle()
{
    m_x += m_velocityX;
    m_y += m_velocityY;
    if (m_angularVelocity != 0)
        m_angle = Normalized(m_angle + m_angularVelocity);
}

float ZnOverlay::GetXVelocity() const { return m_velocityX; }
float ZnOverlay::GetYVelocity() const { return m_velocityY; }
void ZnOverlay::OnRegistered() {}
void ZnOverlay::OnUnregistered() {}
void ZnOverlay::OnOffScreen() {}
void ZnOverlay::OnCommand(const char*, int) {}

void ZnOverlay::SetVelocity(float x, float y)
{
    m_velocityX = x;
    m_velocityY = y;
}

bool ZnOverlay::OffScreen(int margin) const
{
    Box box;
    Place(box);
    float hw = box.w * 0.5f, hh = box.h * 0.5f;
    const float cx = box.x + hw, cy = box.y + hh;
    if (m_angle != 0) {
        // The bounding box of the turned rectangle.
        const turning::Turn turn = turning::Of(m_angle);
        // Half extents of the upright box around the turned one: 50 by 10 turned by 90 degrees
        // becomes 10 by 50. The absolute values make it hold in every quadrant.
        const float c = std::fabs(turn.c), s = std::fabs(turn.s);
        const float w2 = hw * c + hh * s, h2 = hw * s + hh * c;
        hw = w2;
        hh = h2;
    }
    const float m = static_cast<float>(margin);
    // Touching counts as outside: with margin 0, a box whose right edge is exactly at 0 is off
    // screen.
    return cx + hw <= -m || cy + hh <= -m || cx - hw >= static_cast<float>(VEXEL::ScreenWidth()) + m ||
           cy - hh >= static_cast<float>(VEXEL::ScreenHeight()) + m;
}

const char* ZnOverlay::LoadError() const { return m_loadError.c_str(); }

bool ZnOverlay::Init(const char* path, const char* alphaPath)
{
    return LoadTiles(path, alphaPath, 1, 1, 1);
}

bool ZnOverlay::LoadTiles(const char* path, const char* alphaPath, int columns, int rows, int count)
{
    // The old image goes first, so every failure below leaves the overlay without one. The chosen
    // tile index is kept and is clamped when drawn.
    m_image.reset();
    m_count = 0;
    m_tileW = m_tileH = 0;
    m_loadError.clear();
    if (!path || !*path) {
        m_loadError = "no image file named";
        return false;
    }
    if (columns < 1 || rows < 1 || count < 1 || count > columns * rows) {
        m_loadError = "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                      " tiles cannot hold " + std::to_string(count) + " images";
        return false;
    }
    const std::string file = ResolveImagePath(path);
    const std::string alphaFile = alphaPath && *alphaPath ? ResolveImagePath(alphaPath) : std::string();
    std::shared_ptr<ZnImage> image =
        ZnImage::Load(file.c_str(), alphaFile.empty() ? nullptr : alphaFile.c_str(), m_loadError);
    if (!image)
        return false;
    // Guarantees that the divisions below give tiles of at least one pixel each way.
    if (image->Width() < columns || image->Height() < rows) {
        m_loadError = file + ": " + std::to_string(image->Width()) + " x " + std::to_string(image->Height()) +
                      " pixels are too small for " + std::to_string(columns) + " x " + std::to_string(rows) +
                      " tiles";
        return false;
    }
    m_image = std::move(image);
    m_columns = columns;
    // Rounds down: 100 pixels in 3 columns give tiles 33 wide, and the last pixel column is not
    // used.
    m_tileW = m_image->Width() / columns;
    m_tileH = m_image->Height() / rows;
    m_count = static_cast<unsigned>(count);
    return true;
}
