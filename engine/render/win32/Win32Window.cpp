// The game's window on Win32, drawn with Direct3D 9: the render kernel's
// window back end on Windows. Keys arrive as the system's own virtual-key
// codes; typed characters through WM_CHAR (UTF-16, passed on as UTF-8).
#include <windows.h>
#include <windowsx.h>
#include <mmsystem.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/ZnMouse.h"
#include "engine/core/win32/WideText.h"
#include "engine/render/Vexel.h"
#include "engine/render/VexelState.h"
#include "engine/render/VexelWindow.h"
#include "engine/render/d3d9/D3d9RenderTarget.h"

namespace {

// Carries App events: wParam the message, lParam the parameter.
constexpr UINT kAppMessage = WM_APP + 0x100;
constexpr wchar_t kWindowClass[] = L"ZnVexelWindow";

// The open window (the kernel has one at a time), for posting from any thread.
std::atomic<HWND> g_window{nullptr};

// The character a key types that arrives as no text (Enter 13 ...).
unsigned ControlCharOf(WPARAM vk)
{
    switch (vk) {
    case VK_RETURN:
        return 13;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

// `cp` as UTF-8.
std::string Utf8Of(unsigned cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool g_cursorShown = true;  // ShowMouse's counter says visible

HCURSOR Arrow()
{
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
}

class Win32Window final : public VexelWindow {
public:
    explicit Win32Window(const VexelWindowSettings& settings) : m_settings(settings) {}

    ~Win32Window() override
    {
        SetShowMouseHook(nullptr);
        DropRenderer();
        g_window = nullptr;
        if (m_window)
            DestroyWindow(m_window);
        if (m_timerPeriod)
            timeEndPeriod(1);
    }

    // Opens the window and its device; false with `why`.
    bool Open(std::string& why)
    {
        if (!RegisterWindowClass()) {
            why = "cannot register the window class";
            return false;
        }
        m_windowed = !m_settings.fullScreen;
        if (!m_windowed && !CreateFrame(false))
            m_windowed = true;  // a window when full screen cannot be had
        if (m_windowed && !CreateFrame(true)) {
            why = "CreateWindowEx failed (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        if (!MakeRenderer(why))
            return false;
        ShowWindow(m_window, SW_SHOW);
        SetForegroundWindow(m_window);
        // Sleeps of the frame clock to the millisecond, not the 15.6 ms tick.
        m_timerPeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
        g_window = m_window;
        // ShowMouse (core library) counts; the cursor over our window follows it.
        SetShowMouseHook([](bool visible) {
            g_cursorShown = visible;
            POINT p;
            if (GetCursorPos(&p) && WindowFromPoint(p) == g_window.load())
                SetCursor(visible ? Arrow() : nullptr);
        });
        return true;
    }

    ZnRenderTarget& Target() override { return *m_target; }
    bool Windowed() const override { return m_windowed; }
    bool VSync() const override { return m_vsyncOn; }
    bool RendererIs3D() const override { return m_auto3D; }

    bool RemakeRenderer(std::string& why) override { return MakeRenderer(why); }

    void BeginFrame() override
    {
        // A lost device (another program took the display over) comes back
        // when the system lets it; frames are dropped until then.
        if (m_lost)
            m_lost = !m_target->Reset(Presentation());
    }

    bool PollEvent(VexelEvent& event) override
    {
        if (m_events.empty()) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {  // PostQuitMessage: the process is asked to end
                    Push(VexelEvent::Kind::Quit);
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (m_events.empty())
            return false;
        event = std::move(m_events.front());
        m_events.pop_front();
        return true;
    }

    void Present() override
    {
        m_target->EndScene();
        if (m_lost)
            return;
        if (!m_target->Present(Shown()))
            m_lost = true;
    }

    void Minimize() override { ShowWindow(m_window, SW_MINIMIZE); }
    void MinimizeAndHide() override
    {
        ShowWindow(m_window, SW_MINIMIZE);
        ShowWindow(m_window, SW_HIDE);
    }
    void ShowMinimized() override { ShowWindow(m_window, SW_SHOWMINNOACTIVE); }

    HWND Handle() const { return m_window; }

    // Drops the input queued so far (the system's and ours).
    void FlushInput()
    {
        MSG msg;
        while (PeekMessageW(&msg, m_window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        while (PeekMessageW(&msg, m_window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        std::erase_if(m_events, [](const VexelEvent& e) {
            using K = VexelEvent::Kind;
            return e.kind == K::KeyDown || e.kind == K::KeyUp || e.kind == K::Text || e.kind == K::MouseMove ||
                   e.kind == K::MouseButton || e.kind == K::MouseWheel;
        });
    }

private:
    static bool RegisterWindowClass()
    {
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.style = CS_HREDRAW | CS_VREDRAW;
            wc.lpfnWndProc = &Win32Window::Procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));  // the game's own icon, if it has one
            wc.hCursor = Arrow();
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));  // the borders of full screen
            wc.lpszClassName = kWindowClass;
            return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        return registered;
    }

    // The frame: a captioned window of the game's size in the middle of the
    // work area, or a borderless one over the whole primary display.
    bool CreateFrame(bool windowed)
    {
        DWORD style = WS_POPUP;
        RECT r{0, 0, m_settings.width, m_settings.height};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        if (windowed) {
            style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
            AdjustWindowRectEx(&r, style, FALSE, 0);
            const RECT& work = monitor.rcWork;
            const int w = r.right - r.left, h = r.bottom - r.top;
            r.left = work.left + ((work.right - work.left) - w) / 2;
            r.top = work.top + ((work.bottom - work.top) - h) / 2;
            r.right = r.left + w;
            r.bottom = r.top + h;
        } else {
            r = monitor.rcMonitor;
        }
        m_window = CreateWindowExW(windowed ? 0 : WS_EX_TOPMOST, kWindowClass,
                                   WideFromUtf8(m_settings.title ? m_settings.title : "").c_str(), style, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), this);
        return m_window != nullptr;
    }

    D3DPRESENT_PARAMETERS Presentation() const
    {
        return D3d9RenderTarget::Presentation(m_window, m_settings.width, m_settings.height, m_vsyncOn);
    }

    // (Re)makes the device and its target for the current 3D setting: with
    // 3D off, vertex work stays on the processor.
    bool MakeRenderer(std::string& why)
    {
        DropRenderer();
        m_auto3D = VEXEL::AutoEnable3DEnabled();
        m_vsyncOn = m_settings.vsync;
        IDirect3DDevice9* device = D3d9RenderTarget::CreateDevice(Presentation(), m_auto3D, why);
        if (!device)
            return false;
        m_target = std::make_unique<D3d9RenderTarget>(device, m_settings.width, m_settings.height);
        device->Release();  // the target holds its own reference
        VexelState::SetRendererName(m_target->RendererName());
        m_lost = false;
        return true;
    }

    void DropRenderer()
    {
        m_target.reset();
        m_vsyncOn = false;
    }

    // Where the game's screen is shown in the client area: all of it in a
    // window; in full screen scaled to fit, in the middle, its shape kept.
    RECT Shown() const
    {
        RECT client{};
        GetClientRect(m_window, &client);
        const int cw = client.right, ch = client.bottom, w = m_settings.width, h = m_settings.height;
        if (cw <= 0 || ch <= 0)
            return RECT{0, 0, w, h};
        int sw = cw, sh = static_cast<int>(static_cast<long long>(cw) * h / w);
        if (sh > ch) {
            sh = ch;
            sw = static_cast<int>(static_cast<long long>(ch) * w / h);
        }
        const int x = (cw - sw) / 2, y = (ch - sh) / 2;
        return RECT{x, y, x + sw, y + sh};
    }

    // A client position in game pixels.
    void ToGame(LPARAM lp, int& x, int& y) const
    {
        const RECT s = Shown();
        const int sw = s.right - s.left, sh = s.bottom - s.top;
        x = sw > 0 ? static_cast<int>(static_cast<long long>(GET_X_LPARAM(lp) - s.left) * m_settings.width / sw) : 0;
        y = sh > 0 ? static_cast<int>(static_cast<long long>(GET_Y_LPARAM(lp) - s.top) * m_settings.height / sh) : 0;
    }

    VexelEvent& Push(VexelEvent::Kind kind)
    {
        m_events.emplace_back();
        m_events.back().kind = kind;
        return m_events.back();
    }

    void PushButton(int button, bool down, LPARAM lp)
    {
        VexelEvent& e = Push(VexelEvent::Kind::MouseButton);
        e.button = button;
        e.down = down;
        ToGame(lp, e.x, e.y);
        if (down)
            SetCapture(m_window);  // the release arrives even outside the window
        else if (!(GetKeyState(VK_LBUTTON) & 0x8000) && !(GetKeyState(VK_RBUTTON) & 0x8000) &&
                 !(GetKeyState(VK_MBUTTON) & 0x8000))
            ReleaseCapture();
    }

    void PushText(WPARAM unit)
    {
        const auto u = static_cast<unsigned>(unit);
        if (u >= 0xD800 && u < 0xDC00) {  // the first half of a pair
            m_highSurrogate = u;
            return;
        }
        unsigned cp = u;
        if (u >= 0xDC00 && u < 0xE000) {
            if (!m_highSurrogate)
                return;
            cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (u - 0xDC00);
        }
        m_highSurrogate = 0;
        // Control characters come with their keys (Enter, Backspace, Tab, Esc)
        // or are none a game types (Ctrl+letter).
        if (cp < 0x20 || cp == 0x7F)
            return;
        Push(VexelEvent::Kind::Text).text = Utf8Of(cp);
    }

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp)
    {
        switch (msg) {
        case WM_CLOSE:  // the close box, Alt+F4: the game loop ends; the window stays until then
            Push(VexelEvent::Kind::Quit);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            VexelEvent& e = Push(VexelEvent::Kind::KeyDown);
            e.vk = static_cast<unsigned>(wp);
            e.repeat = (lp & (1L << 30)) != 0;
            e.ch = ControlCharOf(wp);
            // Alt+F4 still closes; Alt and F10 alone do not open a system menu.
            if (msg == WM_SYSKEYDOWN && wp == VK_F4)
                break;
            return 0;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            Push(VexelEvent::Kind::KeyUp).vk = static_cast<unsigned>(wp);
            return 0;
        case WM_CHAR:
            PushText(wp);
            return 0;
        case WM_SYSCHAR:  // Alt+key: no beep
            return 0;
        case WM_MOUSEMOVE: {
            VexelEvent& e = Push(VexelEvent::Kind::MouseMove);
            ToGame(lp, e.x, e.y);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            PushButton(0, msg == WM_LBUTTONDOWN, lp);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            PushButton(1, msg == WM_RBUTTONDOWN, lp);
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            PushButton(2, msg == WM_MBUTTONDOWN, lp);
            return 0;
        case WM_MOUSEWHEEL: {
            // Whole notches; fine wheels send parts of one, which add up.
            m_wheel += GET_WHEEL_DELTA_WPARAM(wp);
            const int notches = m_wheel / WHEEL_DELTA;
            m_wheel -= notches * WHEEL_DELTA;
            if (notches)
                Push(VexelEvent::Kind::MouseWheel).notches = notches;
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Push(VexelEvent::Kind::Focus).down = msg == WM_SETFOCUS;
            break;
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) {
                VexelEvent& e = Push(VexelEvent::Kind::Resize);
                e.x = LOWORD(lp);
                e.y = HIWORD(lp);
            }
            break;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) {
                SetCursor(g_cursorShown ? Arrow() : nullptr);
                return TRUE;
            }
            break;
        case kAppMessage: {
            VexelEvent& e = Push(VexelEvent::Kind::App);
            e.message = static_cast<unsigned>(wp);
            e.param = static_cast<long>(lp);
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(m_window, msg, wp, lp);
    }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_NCCREATE) {
            auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
            self->m_window = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self || msg == WM_NCDESTROY) {
            if (self)
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        return self->Handle(msg, wp, lp);
    }

    VexelWindowSettings m_settings;
    HWND m_window = nullptr;
    std::unique_ptr<D3d9RenderTarget> m_target;
    std::deque<VexelEvent> m_events;
    bool m_windowed = false;
    bool m_auto3D = false;   // VEXEL::AutoEnable3D when the device was made
    bool m_vsyncOn = false;  // frames shown in step with the display
    bool m_lost = false;     // the device is lost; Reset is tried each frame
    bool m_timerPeriod = false;
    int m_wheel = 0;                // wheel movement short of a notch
    unsigned m_highSurrogate = 0;   // the first half of a character beyond U+FFFF
};

Win32Window* OpenWindow()
{
    HWND hwnd = g_window;
    return hwnd ? reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

}  // namespace

std::unique_ptr<VexelWindow> OpenVexelWindow(const VexelWindowSettings& settings, std::string& what,
                                             std::string& why)
{
    what = "cannot open the game's window";
    auto window = std::make_unique<Win32Window>(settings);
    if (!window->Open(why))
        return nullptr;
    return window;
}

bool PostVexelAppMessage(unsigned message, long param)
{
    const HWND hwnd = g_window;
    return hwnd && PostMessageW(hwnd, kAppMessage, static_cast<WPARAM>(message), static_cast<LPARAM>(param));
}

void ShowVexelMessageBox(const char* title, const char* text, VexelWindow* parent)
{
    const HWND owner = parent ? static_cast<Win32Window*>(parent)->Handle() : nullptr;
    MessageBoxW(owner, WideFromUtf8(text ? text : "").c_str(), WideFromUtf8(title ? title : "").c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void FlushVexelInput()
{
    if (Win32Window* window = OpenWindow())
        window->FlushInput();
}
