// The draw target on a Direct3D 9 device: the game's window, or a hidden
// window's device made by ZnRenderTarget::CreateOffscreen.
#pragma once

#include "platform/system/win32/WindowsSdk.h"
#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ZnRenderTarget.h"

class D3d9RenderTarget final : public ZnRenderTarget {
public:
    // How a device draws into a back buffer of width x height shown in
    // `window`; `vsync` shows frames in step with the display.
    static D3DPRESENT_PARAMETERS Presentation(HWND window, int width, int height, bool vsync);
    // A device for `presentation`; `hardwareVertices` false keeps vertex work
    // on the processor. Null with `why` when the device cannot be made.
    static IDirect3DDevice9* CreateDevice(D3DPRESENT_PARAMETERS presentation, bool hardwareVertices, std::string& why);

    // Draws with `device` (holding a reference on it) into its back buffer of
    // width x height; the target releases the textures it made.
    D3d9RenderTarget(IDirect3DDevice9* device, int width, int height);
    ~D3d9RenderTarget() override;

    const char* RendererName() const override { return "direct3d"; }
    void Clear(std::uint32_t argb) override;
    bool ReadPixels(std::vector<std::uint32_t>& argb) override;
    IDirect3DDevice9* Device() const { return m_device; }

    // Flushes and closes the scene: what Present needs first.
    void EndScene();
    // Shows the `shown` part of the window's client area; false when the
    // device is lost (Reset brings it back).
    bool Present(const RECT& shown);
    // After the device was lost: resets it when it can be (true), keeping the
    // images' textures (they are managed).
    bool Reset(D3DPRESENT_PARAMETERS presentation);
    // For tests: the device reports itself lost at the next Present and then
    // ready to be reset, as after another program took the display over
    // (Reset then resets the device for real).
    void LoseDeviceForTest() { m_lostForTest = true; }
    // Also destroys `window` (a hidden window made for an offscreen target).
    void OwnWindow(HWND window) { m_ownWindow = window; }

protected:
    void* MakeTexture(const ZnImage& image) override;
    void ReleaseTexture(void* texture) override;
    void SubmitQuad(const ZnImage& image, const ZnDrawQuad& quad) override;
    void SubmitBatch(const ZnImage& image, bool additive, const ZnVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;

private:
    void RestoreState();  // the device's fixed drawing state

    // A corner as the fixed-function pipeline takes it: already in target pixels.
    struct Vertex {
        float x, y, z, rhw;
        DWORD color;  // 0xAARRGGBB
        float u, v;
    };

    IDirect3DTexture9* TextureFor(const ZnImage& image) { return static_cast<IDirect3DTexture9*>(TextureOf(image)); }
    bool BeginDraw(const ZnImage& image, bool additive);  // the scene, the texture and the blending
    static Vertex ToDevice(const ZnVertex& v);

    IDirect3DDevice9* m_device;
    bool m_inScene = false;
    int m_blend = -1;  // the blending set on the device: 0 alpha, 1 additive, -1 unknown
    std::vector<Vertex> m_deviceVertices;      // the batch in the device's layout, reused
    std::vector<std::uint16_t> m_deviceIndices;
    IDirect3DSurface9* m_readback = nullptr;   // system-memory copy of the back buffer for ReadPixels
    HWND m_ownWindow = nullptr;
    bool m_lostForTest = false;  // LoseDeviceForTest until the next Reset
};
