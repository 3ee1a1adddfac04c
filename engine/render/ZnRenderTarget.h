// ZnRenderTarget: what the `void* target` of DrawTo points to.
//
// The kernel hands every DrawTo (registered overlays, OnRender) a pointer to
// its ZnRenderTarget; code that draws overlays itself (tools, benchmarks,
// tests) makes one with CreateOffscreen or CreateRecorder.
//
// Draws reach the renderer on one of two paths:
// - PerSprite: one textured-rectangle call per draw;
// - Batched: draws are queued as triangles and sent as one geometry call per
//   run of draws with the same image and blending, at Flush (the kernel
//   flushes at the end of every frame and before reading pixels).
// Both give the same picture. Each renderer has a default path
// (DefaultDrawPath); $ZN_DRAW_PATH ("sprite" or "batched") overrides it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sound/SoundExport.h"

class ZnImage;

// One corner of a batched triangle, laid out as the renderer's vertex.
struct ZnVertex {
    float x, y;                    // target pixels
    std::uint8_t r, g, b, a;       // colour and opacity
    float u, v;                    // image position, 0..1
};

// One draw: a tile of an image onto a rectangle of the target.
struct ZnDrawQuad {
    float srcX, srcY, srcW, srcH;  // the tile, in image pixels
    float x, y, w, h;              // the rectangle before turning, target pixels
    float angle;                   // degrees, clockwise about the rectangle's centre
    std::uint32_t argb;            // colour and opacity multiplied into the image
    bool additive;                 // add to the target instead of alpha blending
    bool flipX, flipY;             // mirror the tile
};

class ZNVEXEL_API ZnRenderTarget {
public:
    enum class DrawPath { PerSprite, Batched };

    virtual ~ZnRenderTarget();
    ZnRenderTarget(const ZnRenderTarget&) = delete;
    ZnRenderTarget& operator=(const ZnRenderTarget&) = delete;

    // A target of its own, without a window: `renderer` is "software" (draws
    // into memory) or the name of an SDL renderer such as "opengl" (needs a
    // display; a hidden window is made); on Windows "direct3d" (a hidden
    // window's device), which is also what null or "software" give there.
    // Null when it cannot be made; `why` then says why.
    static std::unique_ptr<ZnRenderTarget> CreateOffscreen(int width, int height, const char* renderer,
                                                          std::string* why = nullptr);
    // A target that only records draws (counts, last draw) and rasterises
    // nothing: measures the cost of the drawing code itself. Batching still
    // builds its vertices.
    static std::unique_ptr<ZnRenderTarget> CreateRecorder(int width, int height);

    // The default draw path for a renderer name ("software", "opengl", ...).
    static DrawPath DefaultDrawPath(const char* renderer);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The renderer's name: "software", "opengl", ..., or "recorder".
    virtual const char* RendererName() const = 0;

    DrawPath GetDrawPath() const { return m_path; }
    void SetDrawPath(DrawPath path);  // flushes what is queued

    // Fills the whole target; drops what is queued.
    virtual void Clear(std::uint32_t argb) = 0;
    // Draws `quad` from `image` (directly or queued, by the draw path).
    void Draw(const ZnImage& image, const ZnDrawQuad& quad);
    // Sends what is queued to the renderer.
    void Flush();
    // The target's pixels as 0xAARRGGBB, row by row from the top, after
    // flushing; false when the target has none (recorder) or shows them
    // scaled (a full-screen window on a display of another size).
    virtual bool ReadPixels(std::vector<std::uint32_t>& argb) = 0;
    // Writes the pixels as a PNG file; false (with `why`) on failure.
    bool SavePng(const char* path, std::string* why = nullptr);

    // Counters since creation: Draw calls, and calls sent to the renderer
    // (one per draw on the PerSprite path, one per batch on the Batched path).
    std::uint64_t DrawCount() const { return m_draws; }
    std::uint64_t SubmitCount() const { return m_submits; }
    // The last draw (for tests of what an overlay asked for).
    const ZnDrawQuad& LastDraw() const { return m_last; }

    // Every live target drops what it made of `image` (the image is going away).
    static void ForgetImage(const ZnImage* image);

protected:
    ZnRenderTarget(int width, int height);
    // Sets the draw path without flushing (for constructors).
    void InitDrawPath(DrawPath path) { m_path = path; }
    // Drops what is queued without drawing it.
    void DiscardQueue();

    // The four corners of `quad` on the target, clockwise from the top left
    // of the unturned rectangle, with the image positions of `image`.
    static void QuadCorners(const ZnImage& image, const ZnDrawQuad& quad, ZnVertex* corners);

    // The texture this target made of `image`, made by MakeTexture at its
    // first draw here (tried again at the next draw when that fails: null).
    // Kept until the image or the target goes.
    void* TextureOf(const ZnImage& image);
    // Releases every texture this target made: a back end's destructor calls
    // it while its device still lives.
    void ReleaseTextures();
    // The back end's textures: one made of `image`'s pixels (null when it
    // cannot be made), and its release.
    virtual void* MakeTexture(const ZnImage&) { return nullptr; }
    virtual void ReleaseTexture(void*) {}

    // One draw on the PerSprite path.
    virtual void SubmitQuad(const ZnImage& image, const ZnDrawQuad& quad) = 0;
    // One batch: `indexCount` indices into `vertices` (triangles).
    virtual void SubmitBatch(const ZnImage& image, bool additive, const ZnVertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;

private:
    void DropTexture(const ZnImage* image);

    int m_width;
    int m_height;
    std::uint64_t m_id;  // unique for the process, never reused: names this target in ZnImage::m_textureOwner
    std::unordered_map<const ZnImage*, void*> m_textures;
    DrawPath m_path = DrawPath::PerSprite;
    std::uint64_t m_draws = 0;
    std::uint64_t m_submits = 0;
    ZnDrawQuad m_last{};
    // The queue of the Batched path; it only grows, so that steady frames allocate nothing.
    const ZnImage* m_batchImage = nullptr;
    bool m_batchAdditive = false;
    std::vector<ZnVertex> m_vertices;
    std::vector<int> m_indices;
    int m_quads = 0;
};
