// ZnVexelApp: the render kernel's application base. It opens the game's
// window, runs the game loop at a steady frame rate, turns input into the
// notifications below (keys as Windows virtual-key codes), draws every
// registered sprite in Z order each frame, and reports aborts.
//
// The window is full screen unless the stored setting "ScreenMode" (subkey
// "Zadido" of the game's key) is 0 or $ZN_WINDOWED is 1; in full screen the
// game's screen size is scaled to the display. "AutoEnable3D" 0 keeps the
// kernel to the software renderer. Where the renderer offers it, frames are
// shown in step with the display's refresh (no tearing); "VSync" 0 in
// "Zadido" turns that off. Keys arrive as Windows virtual-key codes
// (letters as upper-case ASCII, digits as ASCII, VK_LEFT 0x25 ...); typed
// characters, including Enter 13, Backspace 8, Tab 9 and Esc 27, through OnChar.
// A key held down repeats through OnKeyRepeat. Mouse buttons are 0 left,
// 1 right, 2 middle; a wheel notch is 120. Closing the window ends the game
// loop; so does Esc while EscapeQuits() answers true.
//
// One frame: the queued input and window events are delivered, OnUpdate runs,
// every registered overlay gets OnAnimate and moves by its velocity, the
// screen is cleared to black, the registered overlays are drawn in Z order,
// then OnRender gets the window's ZnRenderTarget, and the frame is shown.
//
// Under SDL's offscreen or dummy video driver nothing is shown: the kernel
// draws with the software renderer into memory, and RenderTarget() reads it.
// Those drivers are used only when $SDL_VIDEODRIVER asks for them (as tests
// do); without a display Init fails.
//
// Fatal errors of the kernel ("cannot open the game's window", "cannot draw
// any more", a display that goes away) go through the abort report
// (OnAbort); the program then ends with status 3. A lost display ends the
// process at once, without the work at exit, which would wait on the dead
// connection.
#pragma once

#include <memory>

#include "engine/sound/ZnSoundEnabledApp.h"

class ZnRenderTarget;
class VexelWindow;

class ZNVEXEL_API ZnVexelApp : public ZnSoundEnabledApp {
public:
    explicit ZnVexelApp(const char* name);
    ~ZnVexelApp() override;

    // Opens the window; nonzero on success. On failure the abort report says
    // why, and ExitInstance answers 3.
    int Init() override;
    void Uninit() override;  // closes it
    int Execute() override;  // the game loop: OnUpdate once a frame until quit
    void OnWMApp(unsigned message, long param) override;

protected:
    // Reports the finished text: on standard error, and in a message box when
    // there is a display to show one on.
    void OnAbort(ZnString& text) override;

public:
    // Its own resolution of image names: relative names below RootDir().
    virtual ZnString GraphicsFilename(ZnString name) const;
    virtual void OnActivate(bool active);  // the window gained / lost the focus

    // Input and window notifications, all empty unless a game overrides them.
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseButton(int button, bool down, int x, int y);
    virtual void OnKeyDown(unsigned vk);   // Windows virtual-key code
    virtual void OnKeyUp(unsigned vk);
    virtual void OnChar(unsigned ch);      // the character typed
    virtual void OnMouseWheel(int delta);
    virtual void OnKeyRepeat(unsigned vk);
    virtual void OnUpdate();               // once a frame, before drawing
    virtual void OnResize(int width, int height);
    virtual void OnRender(void* target);   // after the sprites are drawn
    virtual void OnQuit(int exitCode);     // the game loop is ending
    virtual bool EscapeQuits();            // true: Esc ends the game loop

    // Opens a web address (local false) or a local document (local true, a
    // path as games write it) with the desktop's handler, never through a
    // shell; an empty address opens nothing. In full screen the window is
    // minimised first. `third` is accepted and ignored. False when nothing
    // could open it (no browser or viewer; one line on standard error says
    // so), true otherwise.
    bool GotoURL(CString address, bool local, bool third);
    // Ends the game loop after the current frame; called before Execute, the
    // loop ends before its first frame.
    void Quit(int exitCode = 0);
    // Minimises the game's window and hides it (while a dialog of the
    // library takes over a full screen); ShowMinimized brings it back as an
    // icon. Nothing without a window.
    void MinimizeAndHide();
    void ShowMinimized();

    // Settings a game (or a test) makes before Init.
    void SetScreenSize(int width, int height);  // game pixels; 800 x 600 by default
    void SetFrameRate(int framesPerSecond);     // 60 by default; 0 draws as fast as it can
    int FrameRate() const { return m_frameRate; }
    // Ends the game loop after `frames` frames; -1 (the default) for no
    // limit. $ZN_MAX_FRAMES sets it at Init.
    void SetMaxFrames(long frames) { m_maxFrames = frames; }
    // Frames drawn by the running (or last) Execute.
    long FrameCount() const { return m_frames; }
    // Saves frame number `frame` (1 is the first) of the next Execute as a PNG
    // file; -1 saves the last frame before the loop ends. $ZN_SAVE_FRAME (a
    // path) asks for the last frame at Init.
    void SaveFrameAsPng(const char* path, long frame = -1);
    // The window's draw target (what OnRender gets) while the window is open.
    ZnRenderTarget* RenderTarget() const;
    // True while the window's renderer is asked to show frames in step with
    // the display's refresh. (Where the system cannot, SDL paces them at the
    // refresh rate instead.)
    bool VSync() const;
    // Queues OnWMApp(message, param) for the game loop; any thread may call it.
    // False when the kernel runs no event queue. (Not named PostAppMessage:
    // <windows.h> has a macro of that name.)
    static bool PostWMApp(unsigned message, long param);

    // The framework's exit code after a failed InitInstance: 3 when the
    // window could not be opened.
    int ExitInstance() override;

private:
    // A fatal error of the kernel: the abort report with "<game>: what: why".
    int Fatal(const char* what, const char* why);
    void DispatchEvents();
    void SaveFrameIfAsked(bool lastFrame);

    std::unique_ptr<VexelWindow> m_window;  // open between Init and Uninit
    int m_width = 800;
    int m_height = 600;
    int m_frameRate = 60;
    long m_maxFrames = -1;
    long m_frames = 0;
    bool m_quit = false;
    bool m_fatal = false;  // the kernel's own fatal error ended Init or the loop
    int m_exitCode = 0;
    ZnString m_savePath;
    long m_saveFrame = -1;
};
