#include "engine/render/ZnRenderTarget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/RenderBackEnd.h"
#include "engine/render/Turning.h"
#include "engine/render/ZnImage.h"

namespace {

// A batch never grows beyond this many quads; then it is sent and restarted.
constexpr int kMaxBatchQuads = 16384;

// The live targets, so that a dying image can take its textures along.
// Never destroyed: images with static lifetime may die after this library's statics.
std::vector<ZnRenderTarget*>& LiveTargets()
{
    static auto* targets = new std::vector<ZnRenderTarget*>;
    return *targets;
}

std::atomic<std::uint64_t> g_nextTargetId{1};

}  // namespace

ZnRenderTarget::ZnRenderTarget(int width, int height) : m_width(width), m_height(height), m_id(g_nextTargetId++)
{
    LiveTargets().push_back(this);
}

ZnRenderTarget::~ZnRenderTarget()
{
    auto& live = LiveTargets();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void* ZnRenderTarget::TextureOf(const ZnImage& image)
{
    if (image.m_textureOwner == m_id)
        return image.m_texture;
    void*& texture = m_textures[&image];
    if (!texture)
        texture = MakeTexture(image);
    if (!texture) {
        m_textures.erase(&image);
        return nullptr;
    }
    image.m_textureOwner = m_id;
    image.m_texture = texture;
    return texture;
}

void ZnRenderTarget::DropTexture(const ZnImage* image)
{
    auto it = m_textures.find(image);
    if (it == m_textures.end())
        return;
    ReleaseTexture(it->second);
    m_textures.erase(it);
}

void ZnRenderTarget::ReleaseTextures()
{
    for (auto& [image, texture] : m_textures) {
        if (image->m_textureOwner == m_id)
            image->m_textureOwner = 0;
        ReleaseTexture(texture);
    }
    m_textures.clear();
}

void ZnRenderTarget::ForgetImage(const ZnImage* image)
{
    for (ZnRenderTarget* target : LiveTargets())
        target->DropTexture(image);
}

void ZnRenderTarget::SetDrawPath(DrawPath path)
{
    Flush();
    m_path = path;
}

void ZnRenderTarget::DiscardQueue()
{
    m_vertices.clear();
    m_indices.clear();
    m_quads = 0;
    m_batchImage = nullptr;
}

void ZnRenderTarget::Draw(const ZnImage& image, const ZnDrawQuad& q)
{
    ++m_draws;
    if (m_path == DrawPath::PerSprite) {
        ++m_submits;
        SubmitQuad(image, q);
        m_last = q;
        return;
    }
    if (m_quads && (&image != m_batchImage || q.additive != m_batchAdditive || m_quads >= kMaxBatchQuads))
        Flush();
    m_batchImage = &image;
    m_batchAdditive = q.additive;

    const int base = static_cast<int>(m_vertices.size());
    m_vertices.resize(m_vertices.size() + 4);
    QuadCorners(image, q, m_vertices.data() + base);
    for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(base + k);
    ++m_quads;
    // Kept last: the caller has only just written `q`, field by field, and a
    // copy right away would wait for those writes to reach the cache.
    m_last = q;
}

void ZnRenderTarget::QuadCorners(const ZnImage& image, const ZnDrawQuad& q, ZnVertex* corners)
{
    const float hw = q.w * 0.5f, hh = q.h * 0.5f;
    const float cx = q.x + hw, cy = q.y + hh;
    float c = 1.0f, s = 0.0f;
    if (q.angle != 0.0f) {
        const turning::Turn turn = turning::Of(q.angle);
        c = turn.c;
        s = turn.s;
    }
    const float iw = 1.0f / static_cast<float>(image.Width()), ih = 1.0f / static_cast<float>(image.Height());
    float u0 = q.srcX * iw, u1 = (q.srcX + q.srcW) * iw;
    float v0 = q.srcY * ih, v1 = (q.srcY + q.srcH) * ih;
    if (q.flipX)
        std::swap(u0, u1);
    if (q.flipY)
        std::swap(v0, v1);
    const auto r = static_cast<std::uint8_t>(q.argb >> 16), g = static_cast<std::uint8_t>(q.argb >> 8),
               b = static_cast<std::uint8_t>(q.argb), a = static_cast<std::uint8_t>(q.argb >> 24);
    // Clockwise from the top left, turned clockwise about the centre (y grows downwards).
    const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
        corners[i] = {cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, r, g, b, a, us[i], vs[i]};
}

void ZnRenderTarget::Flush()
{
    if (m_quads && m_batchImage) {
        ++m_submits;
        SubmitBatch(*m_batchImage, m_batchAdditive, m_vertices.data(), static_cast<int>(m_vertices.size()),
                    m_indices.data(), static_cast<int>(m_indices.size()));
    }
    DiscardQueue();
}

ZnRenderTarget::DrawPath ZnRenderTarget::DefaultDrawPath(const char* renderer)
{
    if (const char* forced = std::getenv("ZN_DRAW_PATH")) {
        if (std::strcmp(forced, "sprite") == 0)
            return DrawPath::PerSprite;
        if (std::strcmp(forced, "batched") == 0)
            return DrawPath::Batched;
    }
    // Measured with bench/particles (bench_particles_draw, 10 000 additive
    // 16-pixel particles): the software renderer draws a frame faster one
    // copy per sprite (44 ms upright, 86 ms turned; batched 48 ms and 157 ms,
    // its triangle filler is slower than its blitter), OpenGL faster in one
    // batch (34 ms; one call per sprite 60 to 68 ms); Direct3D 9 under Wine
    // too (10 ms batched, 29 ms one call per sprite). Keep this table in step
    // with the benchmark.
    struct Choice {
        const char* renderer;
        DrawPath path;
    };
    static const Choice choices[] = {
        {"software", DrawPath::PerSprite},
        {"opengl", DrawPath::Batched},
        {"opengles2", DrawPath::Batched},
        {"direct3d", DrawPath::Batched},
    };
    for (const Choice& choice : choices)
        if (renderer && std::strcmp(renderer, choice.renderer) == 0)
            return choice.path;
    return DrawPath::Batched;
}

namespace {

// Counts and keeps the last draw; rasterises nothing.
class RecordingTarget final : public ZnRenderTarget {
public:
    RecordingTarget(int width, int height) : ZnRenderTarget(width, height) {}
    const char* RendererName() const override { return "recorder"; }
    void Clear(std::uint32_t) override { DiscardQueue(); }
    bool ReadPixels(std::vector<std::uint32_t>&) override { return false; }

protected:
    void SubmitQuad(const ZnImage&, const ZnDrawQuad&) override {}
    void SubmitBatch(const ZnImage&, bool, const ZnVertex*, int, const int*, int) override {}
};

}  // namespace

std::unique_ptr<ZnRenderTarget> ZnRenderTarget::CreateRecorder(int width, int height)
{
    return std::make_unique<RecordingTarget>(width, height);
}

std::unique_ptr<ZnRenderTarget> ZnRenderTarget::CreateOffscreen(int width, int height, const char* renderer,
                                                               std::string* why)
{
    std::string reason;
    std::unique_ptr<ZnRenderTarget> target;
    if (width < 1 || height < 1)
        reason = "the target needs at least one pixel";
    else
        target = OpenOffscreenTarget(width, height, renderer && *renderer ? renderer : nullptr, reason);
    if (!target && why)
        *why = reason;
    return target;
}

bool ZnRenderTarget::SavePng(const char* path, std::string* why)
{
    std::vector<std::uint32_t> pixels;
    std::string reason;
    if (!ReadPixels(pixels))
        reason = std::string("the pixels of the ") + RendererName() +
                 " target cannot be read (a recorder has none; full screen scales them)";
    else if (WritePngFile(path, pixels, Width(), Height(), reason))
        return true;
    if (why)
        *why = reason;
    return false;
}
