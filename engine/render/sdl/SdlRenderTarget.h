// The draw target on an SDL renderer: the application's window, or a
// renderer of its own made by ZnRenderTarget::CreateOffscreen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/render/ZnRenderTarget.h"

class SdlRenderTarget final : public ZnRenderTarget {
public:
    // Draws with `renderer`, which the caller keeps and destroys after this
    // target; the target destroys the textures it made.
    SdlRenderTarget(SDL_Renderer* renderer, int width, int height);
    ~SdlRenderTarget() override;

    const char* RendererName() const override { return m_name.c_str(); }
    void Clear(std::uint32_t argb) override;
    bool ReadPixels(std::vector<std::uint32_t>& argb) override;
    SDL_Renderer* Renderer() const { return m_renderer; }

    // Also owns these (for offscreen targets); destroyed after the renderer's textures.
    // `video`: the target holds a reference on the video subsystem.
    void Own(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, SDL_Texture* canvas, bool video);

protected:
    void* MakeTexture(const ZnImage& image) override;
    void ReleaseTexture(void* texture) override;
    void SubmitQuad(const ZnImage& image, const ZnDrawQuad& quad) override;
    void SubmitBatch(const ZnImage& image, bool additive, const ZnVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;

private:
    SDL_Texture* TextureFor(const ZnImage& image) { return static_cast<SDL_Texture*>(TextureOf(image)); }

    SDL_Renderer* m_renderer;
    std::string m_name;
    SDL_Renderer* m_ownRenderer = nullptr;
    SDL_Window* m_ownWindow = nullptr;
    SDL_Surface* m_ownSurface = nullptr;
    SDL_Texture* m_ownCanvas = nullptr;
    bool m_ownVideo = false;
};
