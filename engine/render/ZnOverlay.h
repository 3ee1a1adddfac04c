// ZnOverlay: an image the render kernel draws, with its whole drawing state:
// position, Z layer, tile, colour, blending, transparency, angle and scale.
//
// An overlay is drawn either by the kernel (when registered: every frame, in
// Z order, lowest first) or by anyone who calls DrawTo with a draw target.
// One overlay can be drawn many times per frame with different states (all
// particles of one shape share one overlay and set their state on it just
// before each draw); setting state and drawing allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/SoundExport.h"

class ZnImage;

// What every graphics object of the kernel has: its Z layer and its group.
class ZNVEXEL_API VXGOBJ {
public:
    int GetZPos() const { return m_z; }
    int GetGroup() const { return m_group; }

protected:
    explicit VXGOBJ(int zpos) : m_z(zpos) {}
    ~VXGOBJ() = default;

    int m_z;
    int m_group = 0;
};

class ZNVEXEL_API ZnOverlay : public VXGOBJ {
public:
    // An overlay on layer `zpos` without an image; shown, not registered.
    explicit ZnOverlay(int zpos = 0);
    ZnOverlay(const ZnOverlay&) = delete;
    ZnOverlay& operator=(const ZnOverlay&) = delete;

    // The virtual operations, in this order.
    virtual ~ZnOverlay();  // unregisters
    // Draws the current state onto `target`, a ZnRenderTarget* (see
    // ZnRenderTarget.h). Nothing when `target` is null, when hidden, without
    // an image, or when fully transparent.
    virtual void DrawTo(void* target);
    virtual bool IsShown() const;
    virtual void Show(bool shown = true);
    virtual void Hide();
    // True when an image is loaded.
    virtual bool IsLoaded() const;
    // True when drawing would put something on screen: loaded, shown and not
    // fully transparent.
    virtual bool IsVisible() const;
    // Position of the top-left corner plus the layer shift of GetZPos().
    virtual float GetX() const;
    virtual float GetY() const;
    // Registered overlays are drawn by the kernel every frame in Z order
    // (equal Z in order of registration).
    virtual void RegisterThis();
    virtual void UnregisterThis();
    virtual bool IsRegistered() const;
    // Horizontal offset added when drawing (SetXOffset); 0 by default.
    virtual int GetXOffset() const;
    // Top-left corner of the (unscaled) tile.
    virtual void SetScreenPos(int x, int y);
    // Moves the overlay by (dx, dy).
    virtual void OnTranslate(float dx, float dy);
    virtual void SetZPos(int zpos);
    // Angle in thousandths of a degree, clockwise.
    virtual void Set1000Angle(int angle);
    // Scale factors about the tile's centre; scaled only when a factor
    // differs from 1.0 by more than 0.001. A negative factor mirrors.
    virtual void SetScale(float x, float y);
    // 0 opaque to 100 invisible; values outside are clamped.
    virtual void SetTransparency(int percent);
    virtual void SetGroup(int group);
    // Chooses the tile to draw, counted row by row from 0; an index beyond the
    // image count draws the last image.
    virtual void SetCurrentImage(unsigned index);
    // Hook: called once a frame for a registered overlay, before
    // UpdatePositionAndAngle. Does nothing here.
    virtual void OnAnimate();
    // Moves by the velocity and turns by the angular velocity (per frame);
    // called once a frame for a registered overlay.
    virtual void UpdatePositionAndAngle();
    virtual float GetXVelocity() const;
    virtual float GetYVelocity() const;
    // Hooks: after RegisterThis / UnregisterThis took effect, and once a frame
    // for a registered overlay whose image lies completely off screen. Do
    // nothing here.
    virtual void OnRegistered();
    virtual void OnUnregistered();
    virtual void OnOffScreen();
    // Hook for commands sent by name; does nothing here.
    virtual void OnCommand(const char* command, int value);

    // Loads one image (a single tile). A relative path is resolved by the
    // application's GraphicsFilename. `alphaPath`, when given, names a second
    // image whose brightness becomes the first image's opacity. False when an
    // image cannot be read; LoadError() then says why, and the overlay keeps
    // no image.
    bool Init(const char* path, const char* alphaPath = nullptr);
    const char* LoadError() const;

    // Colour multiplied into the image, 0xAARRGGBB; 0xFFFFFFFF draws it as it is.
    void SetColor(std::uint32_t argb) { m_color = argb; }
    std::uint32_t GetColor() const { return m_color; }
    // Additive blending adds the image's colour to what is beneath (glows);
    // otherwise the image is blended by its alpha.
    void SetAdditiveBlending(bool additive) { m_additive = additive; }
    bool IsAdditiveBlending() const { return m_additive; }
    // Angle in whole degrees, clockwise. (Inline: particles set it for every
    // draw.)
    void SetAngle(int degrees)
    {
        int d = degrees % 360;  // whole degrees: the remainder is exact
        if (d < 0)
            d += 360;
        m_angle = static_cast<float>(d);
    }
    float GetAngle() const { return m_angle; }  // degrees, in [0, 360)
    float GetXScale() const { return m_scaleX; }
    float GetYScale() const { return m_scaleY; }
    bool IsScaled() const { return m_scaled; }
    int GetTransparency() const { return m_transparency; }
    // The number of images (tiles) and the one drawn.
    unsigned GetImageCount() const { return m_count; }
    unsigned GetCurrentImage() const { return m_tile; }
    // Size of one tile in image pixels, unscaled; 0 without an image.
    int GetWidth() const { return m_tileW; }
    int GetHeight() const { return m_tileH; }
    // Places the tile's centre at (x, y).
    void SetScreenPosCenter(int x, int y)
    {
        m_x = static_cast<float>(x) - static_cast<float>(m_tileW) * 0.5f;
        m_y = static_cast<float>(y) - static_cast<float>(m_tileH) * 0.5f;
    }
    void SetXOffset(int dx) { m_xOffset = dx; }
    // True when the drawn tile (scaled and turned) lies completely outside the
    // screen grown by `margin` pixels on every side (VEXEL::ScreenWidth/Height).
    bool OffScreen(int margin) const;
    void SetVelocity(float x, float y);
    void SetAngularVelocity(float degreesPerFrame) { m_angularVelocity = degreesPerFrame; }

protected:
    // Loads `path` as a grid of columns x rows tiles holding `count` images.
    bool LoadTiles(const char* path, const char* alphaPath, int columns, int rows, int count);

private:
    struct Box;
    void Place(Box& box) const;

    std::shared_ptr<ZnImage> m_image;
    std::string m_loadError;
    int m_columns = 1;
    int m_tileW = 0;
    int m_tileH = 0;
    unsigned m_count = 0;
    unsigned m_tile = 0;
    float m_x = 0;
    float m_y = 0;
    int m_xOffset = 0;
    float m_angle = 0;
    float m_scaleX = 1;
    float m_scaleY = 1;
    bool m_scaled = false;
    int m_transparency = 0;
    std::uint32_t m_color = 0xFFFFFFFF;
    bool m_additive = false;
    bool m_shown = true;
    bool m_registered = false;
    float m_velocityX = 0;
    float m_velocityY = 0;
    float m_angularVelocity = 0;
};
