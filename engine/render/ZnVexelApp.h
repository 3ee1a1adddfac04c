// ZnVexelApp: the render kernel's application base. It opens the game's
// window, runs the game loop at a steady frame rate, turns input into the
// notifications below (keys as Windows virtual-key codes), draws every
// registered sprite in Z order each frame, and reports aborts.
#pragma once

#include "engine/sound/ZnSoundEnabledApp.h"

class ZNVEXEL_API ZnVexelApp : public ZnSoundEnabledApp {
public:
    explicit ZnVexelApp(const char* name);
    ~ZnVexelApp() override;

    int Init() override;     // opens the window; nonzero on success
    void Uninit() override;  // closes it
    int Execute() override;  // the game loop: OnUpdate once a frame until quit
    void OnWMApp(unsigned message, long param) override;

protected:
    void OnAbort(ZnString& text) override;  // reports the finished text

public:
    // Its own resolution of image names: relative names below RootDir().
    virtual ZnString GraphicsFilename(ZnString name) const;
    virtual void OnActivate(bool active);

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

    // Opens a web address (false, false) or a local document (true, false).
    void GotoURL(CString address, bool local, bool third);
    // Ends the game loop after the current frame.
    void Quit(int exitCode = 0);
};
