/*
 * Draws images through an SDL renderer, either one that the caller keeps or one that the target
 * owns. Quads and batches each fetch the image's texture, set its blending and tint, and go to the
 * renderer, while MakeTexture uploads an image's pixels. OpenOffscreenTarget builds a renderer on
 * a memory surface or on a hidden window with a canvas texture, then passes them to Own so that
 * the destructor frees them. ReadPixels copies the finished picture back.
 */
#include "engine/render/sdl/SdlRenderTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/RenderBackEnd.h"
#include "engine/render/ZnImage.h"

// SubmitBatch hands ZnVertex arrays to SDL by a cast, without copying, so size and field offsets
// must agree; a change to either struct stops the build here.
static_assert(sizeof(ZnVertex) == sizeof(SDL_Vertex), "ZnVertex must match SDL_Vertex");
static_assert(offsetof(ZnVertex, r) == offsetof(SDL_Vertex, color), "ZnVertex must match SDL_Vertex");
static_assert(offsetof(ZnVertex, u) == offsetof(SDL_Vertex, tex_coord), "ZnVertex must match SDL_Vertex");

namespace {

SDL_BlendMode BlendOf(bool additive)
{
    return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

// The renderer's name selects the draw path here and the texture scaling in MakeTexture.
SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer, int width, int height)
    : ZnRenderTarget(width, height), m_renderer(renderer)
{
    SDL_RendererInfo info{};
    m_name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
    InitDrawPath(DefaultDrawPath(m_name.c_str()));
}

SdlRenderTarget::~SdlRenderTarget()
{
    // Textures must go while their renderer still lives, and here rather than in the base
    // destructor, where the ReleaseTexture override could no longer be called.
    ReleaseTextures();
    if (m_ownCanvas)
        SDL_DestroyTexture(m_ownCanvas);
    // The renderer goes before the window or surface it draws on.
    if (m_ownRenderer)
        SDL_DestroyRenderer(m_ownRenderer);
    if (m_ownWindow)
        SDL_DestroyWindow(m_ownWindow);
    if (m_ownSurface)
        SDL_FreeSurface(m_ownSurface);
    // Gives back the reference taken by SDL_InitSubSystem in OpenOffscreenTarget.
    if (m_ownVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderTarget::Own(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, SDL_Texture* canvas,
                          bool video)
{
    // Without a call to Own these members stay null and false, and the destructor leaves the
    // caller's renderer alone.
    m_ownVideo = video;
    m_ownRenderer = renderer;
    m_ownWindow = window;
    m_ownSurface = surface;
    m_ownCanvas = canvas;
}

void SdlRenderTarget::ReleaseTexture(void* texture)
{
    SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
}

void* SdlRenderTarget::MakeTexture(const ZnImage& image)
{
    // A view of the image's pixels; the texture keeps a copy.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.Pixels()), image.Width(),
                                                             image.Height(), 32, image.Width() * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!pixels)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, pixels);
    SDL_FreeSurface(pixels);
    // Smooth scaling is set for other renderers; the software one keeps SDL's default.
    if (texture && m_name != "software")
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SdlRenderTarget::Clear(std::uint32_t argb)
{
    DiscardQueue();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    // Unpacks 0xAARRGGBB: 0xFF204060 gives red 0x20, green 0x40, blue 0x60 and alpha 0xFF.
    SDL_SetRenderDrawColor(m_renderer, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
    SDL_RenderClear(m_renderer);
}

void SdlRenderTarget::SubmitQuad(const ZnImage& image, const ZnDrawQuad& q)
{
    SDL_Texture* texture = TextureFor(image);
    if (!texture)
        return;
    // Blend mode and tint stay on the texture between draws, so every quad sets them again.
    SDL_SetTextureBlendMode(texture, BlendOf(q.additive));
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(q.argb >> 16), static_cast<Uint8>(q.argb >> 8),
                           static_cast<Uint8>(q.argb));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(q.argb >> 24));
    // The source is cut to whole pixels (10.75 becomes 10), while the destination keeps its
    // fractions.
    const SDL_Rect src{static_cast<int>(q.srcX), static_cast<int>(q.srcY), static_cast<int>(q.srcW),
                       static_cast<int>(q.srcH)};
    const SDL_FRect dst{q.x, q.y, q.w, q.h};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // The plain copy serves unturned, unflipped quads; otherwise the null centre makes SDL turn
    // the quad about the middle of `dst`, in degrees clockwise.
    if (q.angle == 0.0f && flip == 0)
        SDL_RenderCopyF(m_renderer, texture, &src, &dst);
    else
        SDL_RenderCopyExF(m_renderer, texture, &src, &dst, q.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderTarget::SubmitBatch(const ZnImage& image, bool additive, const ZnVertex* vertices, int vertexCount,
                                  const int* indices, int indexCount)
{
    SDL_Texture* texture = TextureFor(image);
    if (!texture)
        return;
    SDL_SetTextureBlendMode(texture, BlendOf(additive));
    // Colours come from the vertices here, so the tint an earlier SubmitQuad left on this texture
    // is set back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(m_renderer, texture, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

bool SdlRenderTarget::ReadPixels(std::vector<std::uint32_t>& argb)
{
    // Drawing still queued has to reach the renderer before its pixels are read.
    Flush();
    int w = 0, h = 0;
    // The buffer is laid out for the target's own size, so a 640 x 480 target on a 1920 x 1080
    // output returns false and leaves `argb` untouched.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w != Width() || h != Height())
        return false;
    argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
}

std::unique_ptr<ZnRenderTarget> OpenOffscreenTarget(int width, int height, const char* renderer, std::string& why)
{
    auto fail = [&why](const std::string& reason) -> std::unique_ptr<ZnRenderTarget> {
        why = reason;
        return nullptr;
    };
    // A null name means the software renderer, which needs neither a window nor the video
    // subsystem.
    const std::string name = renderer ? renderer : "software";
    if (name == "software") {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!r) {
            SDL_FreeSurface(surface);
            return fail(std::string("software renderer: ") + SDL_GetError());
        }
        auto target = std::make_unique<SdlRenderTarget>(r, width, height);
        target->Own(r, nullptr, surface, nullptr, false);
        return target;
    }
    // Any other renderer needs the video subsystem and a (hidden) window; it
    // draws into a texture so that its pixels can be read back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video: ") + SDL_GetError());
    // SDL_CreateRenderer takes a driver's index, not its name; -1 would let SDL choose, so it
    // marks "not found" here and must not be passed on.
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
            index = i;
    }
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no renderer named " + name);
    }
    // The window needs the OpenGL flag for names starting with "opengl", such as "opengl" and
    // "opengles2".
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN |
                                          (name.rfind("opengl", 0) == 0 ? SDL_WINDOW_OPENGL : 0));
    // Each step runs only if the one before succeeded, so a null canvas covers a failure of any of
    // the three.
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Texture* canvas = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                            : nullptr;
    // The canvas stays the render target from here on, so later drawing and ReadPixels work on it
    // and not on the hidden window.
    if (!canvas || SDL_SetRenderTarget(r, canvas) != 0) {
        // The error text is copied first, since the clean-up calls below may replace it.
        const std::string reason = name + " renderer: " + SDL_GetError();
        if (canvas)
            SDL_DestroyTexture(canvas);
        if (r)
            SDL_DestroyRenderer(r);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(reason);
    }
    auto target = std::make_unique<SdlRenderTarget>(r, width, height);
    // From here the target's destructor frees these and ends the video reference.
    target->Own(r, window, nullptr, canvas, true);
    return target;
}
