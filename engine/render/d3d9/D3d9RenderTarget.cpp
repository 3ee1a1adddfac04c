/*
 * Draws images through the Direct3D 9 fixed-function pipeline and can copy the finished back
 * buffer into memory. Draws reach SubmitQuad or SubmitBatch, and both go through BeginDraw, which
 * finds the texture, opens the scene on demand and sets the blending. EndScene must run before a
 * frame is presented. m_inScene and m_blend mirror what the device was last told, so code that
 * changes the device behind them must update them too. A lost device comes back through Reset,
 * which sets the fixed state again. OpenOffscreenTarget builds the same target on a window that is
 * never shown.
 */
#include "engine/render/d3d9/D3d9RenderTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/RenderBackEnd.h"
#include "engine/render/ZnImage.h"

namespace {

// Must match the field order of Vertex: x, y, z, rhw as four floats, then the colour, then one u,
// v pair, 28 bytes in all. XYZRHW marks positions as already in target pixels, so no matrices
// apply.
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

std::string ErrorText(const char* what, HRESULT hr)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lx)", what, static_cast<unsigned long>(hr));
    return text;
}

}  // namespace

D3DPRESENT_PARAMETERS D3d9RenderTarget::Presentation(HWND window, int width, int height, bool vsync)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    // D3DSWAPEFFECT_COPY allows exactly one back buffer.
    pp.BackBufferCount = 1;
    // Copy: the back buffer keeps its frame after Present (read back, shown
    // again) and may be stretched onto any rectangle of the window.
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

// Tries hardware vertex processing first when asked, then software on the same adapter. `pp` is a
// copy, so whatever Direct3D writes into it does not reach the caller. The caller owns the one
// reference on the returned device.
IDirect3DDevice9* D3d9RenderTarget::CreateDevice(D3DPRESENT_PARAMETERS pp, bool hardwareVertices, std::string& why)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) {
        why = "Direct3D 9 is not available";
        return nullptr;
    }
    HWND window = pp.hDeviceWindow;
    IDirect3DDevice9* device = nullptr;
    // FPU_PRESERVE keeps the calling thread's floating-point precision; without it Direct3D may
    // drop the x87 unit to single precision, which would alter the game's own double arithmetic.
    const DWORD flags = (hardwareVertices ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING) |
                        D3DCREATE_FPU_PRESERVE;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, flags, &pp, &device);
    if (FAILED(hr) && hardwareVertices) {
        hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &pp, &device);
    }
    d3d->Release();  // the device keeps its own reference
    if (FAILED(hr)) {
        why = ErrorText("IDirect3D9::CreateDevice", hr);
        return nullptr;
    }
    return device;
}

D3d9RenderTarget::D3d9RenderTarget(IDirect3DDevice9* device, int width, int height)
    : ZnRenderTarget(width, height), m_device(device)
{
    // The target takes its own reference, so the creator still has to release the one it got from
    // CreateDevice.
    m_device->AddRef();
    InitDrawPath(DefaultDrawPath(RendererName()));
    RestoreState();
}

D3d9RenderTarget::~D3d9RenderTarget()
{
    if (m_inScene)
        m_device->EndScene();
    // Textures go while the device is still held, and in this destructor because ReleaseTexture is
    // this class's override, which a base destructor could no longer reach. The window goes last,
    // since the device was made on it.
    ReleaseTextures();
    if (m_readback)
        m_readback->Release();
    m_device->Release();
    if (m_ownWindow)
        DestroyWindow(m_ownWindow);
}

bool D3d9RenderTarget::Present(const RECT& shown)
{
    if (m_lostForTest)
        return false;
    // The null source rectangle takes the whole back buffer, so an 800 x 600 frame shown in a 1600
    // x 1200 rectangle is doubled in size.
    return m_device->Present(nullptr, &shown, nullptr, nullptr) != D3DERR_DEVICELOST;
}

// Meant to be called once a frame until it answers true. A device that is in order returns true
// untouched; one that cannot be reset yet returns false.
bool D3d9RenderTarget::Reset(D3DPRESENT_PARAMETERS presentation)
{
    const HRESULT state = m_lostForTest ? D3DERR_DEVICENOTRESET : m_device->TestCooperativeLevel();
    if (state == D3D_OK)
        return true;
    if (state != D3DERR_DEVICENOTRESET)
        return false;  // still lost: tried again at the next frame
    if (m_inScene)
        m_device->EndScene();
    m_inScene = false;
    // Draws queued for the interrupted frame are dropped rather than submitted to a device that
    // cannot take them.
    DiscardQueue();
    if (FAILED(m_device->Reset(&presentation)))
        return false;
    // Cleared only after a successful reset, so a failed one is tried again at the next call.
    m_lostForTest = false;
    // A reset puts every render, stage and sampler state back to Direct3D's defaults.
    RestoreState();
    return true;
}

void D3d9RenderTarget::RestoreState()
{
    IDirect3DDevice9* d = m_device;
    d->SetFVF(kVertexFormat);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Lets BeginDraw give the target's opacity other blend factors than its colour.
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    // Colour and opacity of the draw multiply the image's.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Clamping keeps linear filtering at an image's border from mixing in texels of the opposite
    // edge.
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Unknown matches neither 0 nor 1, so the next BeginDraw sets the blend factors whatever its
    // mode.
    m_blend = -1;
}

void D3d9RenderTarget::ReleaseTexture(void* texture)
{
    static_cast<IDirect3DTexture9*>(texture)->Release();
}

void* D3d9RenderTarget::MakeTexture(const ZnImage& image)
{
    // Managed: the device keeps a copy and restores it after a Reset.
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = m_device->CreateTexture(static_cast<UINT>(image.Width()), static_cast<UINT>(image.Height()), 1,
                                               0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    if (FAILED(hr) || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        if (texture)
            texture->Release();
        return nullptr;  // drawn as nothing; tried again at the next draw
    }
    // A8R8G8B8 is 0xAARRGGBB in a little-endian word, as the image keeps it.
    const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
    // Copied row by row because the locked texture's Pitch, in bytes, may be larger than width *
    // 4.
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch,
                    image.Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()), row);
    texture->UnlockRect(0);
    return texture;
}

// False means nothing may be drawn: there is no texture or the scene did not open. Otherwise the
// scene stays open for later draws until EndScene.
bool D3d9RenderTarget::BeginDraw(const ZnImage& image, bool additive)
{
    IDirect3DTexture9* texture = TextureFor(image);
    if (!texture)
        return false;
    if (!m_inScene)
        m_inScene = SUCCEEDED(m_device->BeginScene());
    if (!m_inScene)
        return false;
    m_device->SetTexture(0, texture);
    const int blend = additive ? 1 : 0;
    // Example: red 200 at half opacity over red 100 gives about 150 with alpha blending (100 + 50)
    // and about 200 with additive (100 + 100).
    if (blend != m_blend) {
        // Alpha: the image covers by its opacity. Additive: it adds its
        // colour times its opacity and leaves the target's opacity.
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        m_device->SetRenderState(D3DRS_SRCBLENDALPHA, additive ? D3DBLEND_ZERO : D3DBLEND_ONE);
        m_device->SetRenderState(D3DRS_DESTBLENDALPHA, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        m_blend = blend;
    }
    return true;
}

D3d9RenderTarget::Vertex D3d9RenderTarget::ToDevice(const ZnVertex& v)
{
    // Direct3D 9 samples pixel centres at whole coordinates: half a pixel up
    // and left puts them where the other renderers have them.
    const DWORD color = static_cast<DWORD>(v.a) << 24 | static_cast<DWORD>(v.r) << 16 | static_cast<DWORD>(v.g) << 8 |
                        static_cast<DWORD>(v.b);
    // An edge pair at 0 and 4 becomes -0.5 and 3.5, which covers exactly the pixel centres 0 to 3.
    // An rhw of 1 means no perspective. Opaque r 255, g 128, b 0 packs to 0xFFFF8000.
    return {v.x - 0.5f, v.y - 0.5f, 0.0f, 1.0f, color, v.u, v.v};
}

void D3d9RenderTarget::Clear(std::uint32_t argb)
{
    // Queued draws would be wiped by the clear anyway, so they are not submitted.
    DiscardQueue();
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
}

void D3d9RenderTarget::SubmitQuad(const ZnImage& image, const ZnDrawQuad& quad)
{
    if (!BeginDraw(image, quad.additive))
        return;
    ZnVertex corners[4];
    QuadCorners(image, quad, corners);
    Vertex fan[4];
    for (int i = 0; i < 4; ++i)
        fan[i] = ToDevice(corners[i]);
    // The fan makes triangles 0-1-2 and 0-2-3, so the corners must run around the outline; either
    // direction works because culling is off.
    m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(Vertex));
}

void D3d9RenderTarget::SubmitBatch(const ZnImage& image, bool additive, const ZnVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount)
{
    // A batch holds at most 16 384 quads, so 16-bit indices reach every corner.
    if (vertexCount > 65536 || !BeginDraw(image, additive))
        return;
    m_deviceVertices.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        m_deviceVertices[static_cast<std::size_t>(i)] = ToDevice(vertices[i]);
    m_deviceIndices.resize(static_cast<std::size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i)
        m_deviceIndices[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(indices[i]);
    // The count is in triangles: a quad's 6 indices make 2. Direct3D is done with both arrays when
    // the call returns, so the next batch may overwrite them.
    m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertexCount),
                                     static_cast<UINT>(indexCount / 3), m_deviceIndices.data(), D3DFMT_INDEX16,
                                     m_deviceVertices.data(), sizeof(Vertex));
}

void D3d9RenderTarget::EndScene()
{
    // Comes before the m_inScene test because flushing can submit draws, and BeginDraw may open
    // the scene for them.
    Flush();
    if (m_inScene)
        m_device->EndScene();
    m_inScene = false;
}

bool D3d9RenderTarget::ReadPixels(std::vector<std::uint32_t>& argb)
{
    // Brings the queued draws into the back buffer first. The next draw opens a new scene.
    EndScene();
    IDirect3DSurface9* back = nullptr;
    if (FAILED(m_device->GetRenderTarget(0, &back)))
        return false;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    bool ok = static_cast<int>(desc.Width) == Width() && static_cast<int>(desc.Height) == Height();
    // GetRenderTargetData needs a system-memory surface of the same size and format; it is made at
    // the first read and kept for later ones.
    if (ok && !m_readback)
        ok = SUCCEEDED(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                             &m_readback, nullptr));
    ok = ok && SUCCEEDED(m_device->GetRenderTargetData(back, m_readback));
    back->Release();
    D3DLOCKED_RECT locked{};
    if (!ok || FAILED(m_readback->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return false;
    // The back buffer has no opacity of its own (X8R8G8B8): every pixel is opaque.
    const std::uint32_t opaque = desc.Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
    // Resized only once nothing can fail any more, so a false return leaves the caller's pixels as
    // they were.
    argb.resize(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()));
    for (int y = 0; y < Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        std::uint32_t* out = argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width());
        // With the opaque mask, a stored 0x00123456 comes out as 0xFF123456.
        for (int x = 0; x < Width(); ++x)
            out[x] = row[x] | opaque;
    }
    m_readback->UnlockRect();
    return true;
}

namespace {

// The hidden windows of offscreen targets (a device needs a window).
const wchar_t* OffscreenWindowClass()
{
    // The static's initialiser runs once, so the class is registered only at the first call.
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZnVexelOffscreen";
        RegisterClassW(&wc);
        return L"ZnVexelOffscreen";
    }();
    return name;
}

}  // namespace

std::unique_ptr<ZnRenderTarget> OpenOffscreenTarget(int width, int height, const char* renderer, std::string& why)
{
    auto fail = [&why](const std::string& reason) -> std::unique_ptr<ZnRenderTarget> {
        why = reason;
        return nullptr;
    };
    const std::string name = renderer ? renderer : "direct3d";
    if (name != "direct3d" && name != "software")
        return fail("no renderer named " + name);
    HWND window = CreateWindowExW(0, OffscreenWindowClass(), L"offscreen", WS_POPUP, 0, 0, width, height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return fail("cannot make the offscreen target's window");
    std::string reason;
    IDirect3DDevice9* device =
        D3d9RenderTarget::CreateDevice(D3d9RenderTarget::Presentation(window, width, height, false), true, reason);
    if (!device) {
        // No target owns the window yet, so it is destroyed here by hand.
        DestroyWindow(window);
        return fail("direct3d renderer: " + reason);
    }
    auto target = std::make_unique<D3d9RenderTarget>(device, width, height);
    // The count goes from 1 at creation to 2 in the constructor and back to 1 here, leaving the
    // target as sole owner.
    device->Release();  // the target holds its own reference
    target->OwnWindow(window);
    return target;
}
