// The game's window on Win32 (under Wine): the system's input as the
// kernel's events, posted messages, full screen, frames read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ZnMouse.h"
#include "engine/render/VexelWindow.h"
#include "engine/render/d3d9/D3d9RenderTarget.h"
#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"

namespace {

using Kind = VexelEvent::Kind;

std::unique_ptr<VexelWindow> Open(bool fullScreen, bool vsync = false)
{
    VexelWindowSettings settings;
    settings.title = "Zoë's window";
    settings.width = 320;  // wider than the least a captioned window may be
    settings.height = 240;
    settings.fullScreen = fullScreen;
    settings.vsync = vsync;
    std::string what, why;
    auto window = OpenVexelWindow(settings, what, why);
    EXPECT_TRUE(window) << what << ": " << why;
    return window;
}

// The next event of `kind`, waiting up to 5 s for the system to deliver it.
bool Next(VexelWindow& window, Kind kind, VexelEvent& out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        while (window.PollEvent(out))
            if (out.kind == kind)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The window's handle, found by its title (UTF-8 as the game gives it).
HWND WindowOf()
{
    return FindWindowW(L"ZnVexelWindow", L"Zo\u00EB's window");
}

TEST(Win32Window, KeysCharactersAndButtonsArriveAsTheKernelsEvents)
{
    auto window = Open(false);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Windowed());
    HWND hwnd = WindowOf();
    ASSERT_TRUE(hwnd);

    VexelEvent e;
    PostMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 1);
    ASSERT_TRUE(Next(*window, Kind::KeyDown, e));
    EXPECT_EQ(e.vk, 0x25u);
    EXPECT_FALSE(e.repeat);
    PostMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 1 | 1L << 30);  // held down
    ASSERT_TRUE(Next(*window, Kind::KeyDown, e));
    EXPECT_TRUE(e.repeat);
    PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(Next(*window, Kind::KeyDown, e));
    EXPECT_EQ(e.ch, 13u);
    PostMessageW(hwnd, WM_KEYUP, 'A', 1u | 3u << 30);
    ASSERT_TRUE(Next(*window, Kind::KeyUp, e));
    EXPECT_EQ(e.vk, static_cast<unsigned>('A'));

    // A character beyond U+FFFF comes as a pair of halves; control characters are no text.
    PostMessageW(hwnd, WM_CHAR, 1, 1);      // Ctrl+A
    PostMessageW(hwnd, WM_CHAR, 0xEB, 1);   // ë
    PostMessageW(hwnd, WM_CHAR, 0xD83D, 1);
    PostMessageW(hwnd, WM_CHAR, 0xDE00, 1);  // U+1F600
    ASSERT_TRUE(Next(*window, Kind::Text, e));
    EXPECT_EQ(e.text, "\xC3\xAB");
    ASSERT_TRUE(Next(*window, Kind::Text, e));
    EXPECT_EQ(e.text, "\xF0\x9F\x98\x80");

    PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 20));
    ASSERT_TRUE(Next(*window, Kind::MouseButton, e));
    EXPECT_EQ(e.button, 1);
    EXPECT_TRUE(e.down);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);
    PostMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);  // half a notch, twice
    PostMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    ASSERT_TRUE(Next(*window, Kind::MouseWheel, e));
    EXPECT_EQ(e.notches, 1);

    PostMessageW(hwnd, WM_CLOSE, 0, 0);  // the close box
    ASSERT_TRUE(Next(*window, Kind::Quit, e));
}

TEST(Win32Window, MessagesPostedFromAnyThreadArriveAndFlushDropsOnlyInput)
{
    auto window = Open(false);
    ASSERT_TRUE(window);
    HWND hwnd = WindowOf();
    PostMessageW(hwnd, WM_KEYDOWN, 'Q', 1);
    std::thread([] { EXPECT_TRUE(PostVexelAppMessage(0x8123, -7)); }).join();
    VexelEvent e;
    window->BeginFrame();
    FlushVexelInput();
    ASSERT_TRUE(Next(*window, Kind::App, e));
    EXPECT_EQ(e.message, 0x8123u);
    EXPECT_EQ(e.param, -7);
    while (window->PollEvent(e))
        EXPECT_NE(e.kind, Kind::KeyDown);
    window.reset();
    EXPECT_FALSE(PostVexelAppMessage(1, 2));  // no window, no queue
}

TEST(Win32Window, FullScreenDrawsTheGameSizeAndReadsItBack)
{
    auto window = Open(true);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Windowed());
    RECT r{};
    GetWindowRect(WindowOf(), &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    ZnRenderTarget& target = window->Target();
    EXPECT_EQ(target.Width(), 320);
    EXPECT_EQ(target.Height(), 240);
    EXPECT_STREQ(target.RendererName(), "direct3d");
    auto green = ZnImage::FromPixels(4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00));
    for (int frame = 0; frame < 2; ++frame) {
        window->BeginFrame();
        target.Clear(0xFF000080);
        ZnDrawQuad q{0, 0, 4, 4, 8, 8, 16, 16, 0, 0xFFFFFFFF, false, false, false};
        target.Draw(*green, q);
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(target.ReadPixels(pixels));
        EXPECT_EQ(pixels[16 * 320 + 16], 0xFF00FF00u);
        EXPECT_EQ(pixels[40 * 320 + 40], 0xFF000080u);
        window->Present();
    }
}

// ShowMouse hides the cursor over the game's window and shows it again: at
// once under the pointer, and whenever the system asks the window for it.
TEST(Win32Window, ShowMouseHidesTheCursorOverTheWindow)
{
    auto window = Open(false);
    ASSERT_TRUE(window);
    HWND hwnd = WindowOf();
    ASSERT_TRUE(hwnd);
    RECT r{};
    GetWindowRect(hwnd, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    auto asked = [hwnd] {
        SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    ShowMouse(false);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(asked(), nullptr);
    ShowMouse(true);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(asked(), arrow);
}

// The renderer shows frames in step with the display or at once, as the
// settings ask: the device's own present interval says so.
TEST(Win32Window, VSyncIsThePresentInterval)
{
    for (bool vsync : {true, false}) {
        auto window = Open(false, vsync);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->VSync(), vsync);
        IDirect3DSwapChain9* chain = nullptr;
        ASSERT_EQ(static_cast<D3d9RenderTarget&>(window->Target()).Device()->GetSwapChain(0, &chain), D3D_OK);
        D3DPRESENT_PARAMETERS shown{};
        chain->GetPresentParameters(&shown);
        chain->Release();
        EXPECT_EQ(shown.PresentationInterval,
                  static_cast<UINT>(vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE));
    }
}

// A device lost to another program: frames are dropped until it can be
// reset; then the window resets it and draws again with the same images.
TEST(Win32Window, ALostDeviceIsResetAndDrawsAgainWithItsImages)
{
    auto window = Open(false);
    ASSERT_TRUE(window);
    auto& target = static_cast<D3d9RenderTarget&>(window->Target());
    auto green = ZnImage::FromPixels(4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00));
    auto frame = [&] {
        window->BeginFrame();
        target.Clear(0xFF000080);
        ZnDrawQuad q{0, 0, 4, 4, 8, 8, 16, 16, 0, 0xFFFFFFFF, false, false, false};
        target.Draw(*green, q);
        std::vector<std::uint32_t> pixels;
        const bool read = target.ReadPixels(pixels);
        window->Present();
        return read ? pixels[16 * 320 + 16] : 0u;
    };
    EXPECT_EQ(frame(), 0xFF00FF00u);
    target.LoseDeviceForTest();
    frame();  // its Present finds the device lost
    EXPECT_FALSE(target.Present(RECT{0, 0, 320, 240})) << "still lost until reset";
    EXPECT_EQ(frame(), 0xFF00FF00u) << "reset, and the image's texture kept";
    EXPECT_TRUE(target.Present(RECT{0, 0, 320, 240}));
}

}  // namespace
