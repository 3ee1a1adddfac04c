// The game's window as a back end of the render kernel gives it: its draw
// target, its input, showing frames, and the display around it. ZnVexelApp
// runs the game loop on it; the back end (engine/render/sdl/ today) is
// chosen in one place, OpenVexelWindow. Internal to the render kernel.
#pragma once

#include <memory>
#include <string>

class ZnRenderTarget;

struct VexelWindowSettings {
    const char* title = "";
    int width = 800, height = 600;  // the game's screen, in game pixels
    bool fullScreen = true;         // scaled to the display; a window when full screen cannot be had
    bool vsync = true;              // frames in step with the display's refresh, where offered
    // Called with the display's name when its connection is lost; must not
    // return (it ends the process).
    void (*onDisplayLost)(const char* display) = nullptr;
};

// One input or window event, in the kernel's terms.
struct VexelEvent {
    enum class Kind { None, Quit, KeyDown, KeyUp, Text, MouseMove, MouseButton, MouseWheel, Focus, Resize, App };
    Kind kind = Kind::None;
    unsigned vk = 0;           // KeyDown, KeyUp: Windows virtual-key code; 0 for keys without one
    bool repeat = false;       // KeyDown: held down
    unsigned ch = 0;           // KeyDown: the control character the key types (Enter 13 ...), else 0
    std::string text;          // Text: UTF-8
    int x = 0, y = 0;          // MouseMove, MouseButton; Resize: width, height
    int button = 0;            // MouseButton: 0 left, 1 right, 2 middle
    bool down = false;         // MouseButton: pressed; Focus: gained
    int notches = 0;           // MouseWheel: away from the user positive
    unsigned message = 0;      // App
    long param = 0;            // App
};

class VexelWindow {
public:
    virtual ~VexelWindow() = default;

    virtual ZnRenderTarget& Target() = 0;
    virtual bool Windowed() const = 0;
    virtual bool VSync() const = 0;  // the renderer was asked to show frames in step
    // The 3D setting (VEXEL::AutoEnable3D) the renderer was made for; when it
    // changed, RemakeRenderer makes a new one (false with the reason in `why`).
    virtual bool RendererIs3D() const = 0;
    virtual bool RemakeRenderer(std::string& why) = 0;

    // Once a frame, before the events.
    virtual void BeginFrame() = 0;
    // The next queued event; false when none is left.
    virtual bool PollEvent(VexelEvent& event) = 0;
    virtual void Present() = 0;

    virtual void Minimize() = 0;
    virtual void MinimizeAndHide() = 0;
    virtual void ShowMinimized() = 0;
};

// Opens the window. Null when it cannot: `what` says what failed ("no display
// to open the game's window on", "cannot open the game's window"), `why` why.
std::unique_ptr<VexelWindow> OpenVexelWindow(const VexelWindowSettings& settings, std::string& what,
                                             std::string& why);

// Queues an App event; any thread may call it. False when no window's event
// queue runs.
bool PostVexelAppMessage(unsigned message, long param);

// Shows a fatal error's report in a message box over `parent` (may be null);
// nothing where there is no display to show it on.
void ShowVexelMessageBox(const char* title, const char* text, VexelWindow* parent);

// Drops the input events queued so far.
void FlushVexelInput();
