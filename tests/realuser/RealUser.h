// The user of a GUI test: real mouse and key events on the test display,
// sent with xdotool from a thread of their own while the main thread runs a
// dialog. Positions are given in the dialog units of the template and
// turned into pixels as the back end in use does. The tools run through the
// shell of the machine the tests run on (HostShell.h), on Linux and under
// Wine alike.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/testing/DialogCapture.h"
#include "tests/realuser/HostShell.h"

class RealUser {
    using Clock = std::chrono::steady_clock;

public:
    // Asks `ready` again and again (every 50 ms) until it answers true or
    // `limit` has passed: the one way a GUI test waits for a state, measured
    // by the clock rather than by a count of tries, which a loaded machine
    // stretches. True when `ready` answered true.
    template <class Ready>
    static bool Until(Ready ready, std::chrono::milliseconds limit)
    {
        for (auto end = Clock::now() + limit;;) {
            if (ready())
                return true;
            if (Clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // True when a display and xdotool are there.
    static bool Available()
    {
        return std::getenv("DISPLAY") && !RunOnHost("command -v xdotool").empty();
    }

    // The id of the visible window titled exactly `title` (a fixed text of
    // the test, no shell characters), the newest when there are several,
    // waiting up to 15 s; empty when none came. The root window, which has
    // no name either, never counts as a dialog with an empty title. It is
    // returned once it can take input and is painted, so that a click lands
    // on controls that are there.
    std::string Window(const std::string& title)
    {
        std::string id;
        const bool found = Until(
            [&] {
                id = Run("xdotool search --onlyvisible --name '^" + title +
                         "$' 2>/dev/null | grep -vx \"$(xdotool search --maxdepth 0 --name '')\" | tail -n 1");
                return !id.empty();
            },
            std::chrono::seconds(15));
        if (!found) {
            ADD_FAILURE() << "no window \"" << title << "\"";
            return {};
        }
        ReadyForInput(id);
        // The library's templates use this font; asked of the back end once a
        // dialog is shown, so the answer is known there.
        m_units = ZnDialogBaseUnits("MS Sans Serif", 8);
        m_window = id;
        m_opened.push_back(id);
        if (!Drawn(id))
            ADD_FAILURE() << "window \"" << title << "\" was never drawn";
        Pause();  // as after any input: the toolkit may still be setting the window up
        return id;
    }
    // Waits until the window `id` has gone.
    bool Gone(const std::string& id)
    {
        if (!Until([&] { return Run("xdotool getwindowname " + id + " >/dev/null 2>&1 || echo gone") == "gone"; },
                   std::chrono::seconds(15))) {
            ADD_FAILURE() << "window " << id << " stayed";
            return false;
        }
        // Keys go on to the window that was there before it (the dialog
        // beneath a closed question).
        std::erase(m_opened, id);
        if (m_window == id)
            m_window = m_opened.empty() ? std::string() : m_opened.back();
        return true;
    }

    // A left click in the middle of the dialog-unit rectangle (x, y, cx, cy),
    // or at `dy` pixels below its top when `dy` is given.
    void Click(const std::string& window, int x, int y, int cx, int cy, int dy = -1)
    {
        const int px = DialogUnitsToPixelsX(m_units, x) + DialogUnitsToPixelsX(m_units, cx) / 2;
        const int py = DialogUnitsToPixelsY(m_units, y) + (dy >= 0 ? dy : DialogUnitsToPixelsY(m_units, cy) / 2);
        ClickPixel(window, px, py);
    }
    void ClickPixel(const std::string& window, int px, int py)
    {
        if (!Shown(window))
            return;
        Run("xdotool mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
            " click 1");
        Pause();
    }
    // Key presses (xdotool key names: "Left", "shift+a", "Tab", "BackSpace").
    // The pointer stays where it is, so the keys reach the window under it.
    void Keys(const std::string& keys)
    {
        if (!Shown(m_window))
            return;
        Run("xdotool key --delay 80 " + keys);
        Pause();
    }
    // Holds Shift, presses `key`, lets Shift go: two key downs, as a player does.
    void ShiftThen(const std::string& key)
    {
        if (!Shown(m_window))
            return;
        Run("xdotool keydown shift");
        Pause();
        Run("xdotool key " + key + " keyup shift");
        Pause();
    }
    void Type(const std::string& text)
    {
        if (!Shown(m_window))
            return;
        Run("xdotool type --delay 60 '" + text + "'");
        Pause();
    }
    // Gives the keyboard focus to the window `id` and waits (up to 10 s)
    // until it has it: the keys of a test that uses no mouse go there.
    void Focus(const std::string& id)
    {
        m_window = id;  // the window the keys go to from now on
        Run("timeout 10 xdotool windowfocus --sync " + id);
        Pause();
    }
    // Saves the window as a PNG beside the test build, for a look afterwards.
    void Shot(const std::string& window, const std::string& name)
    {
        const char* dir = std::getenv("ZN_BINARY_DIR");
        Run("import -window " + window + " '" + std::string(dir ? dir : ".") + "/" + name + ".png' 2>/dev/null");
    }

private:

    // Waits (up to 10 s) until window `id`, the one input goes to, is shown:
    // input sent to a window not yet mapped, or gone, is lost. A test
    // failure, and false, when it is not.
    bool Shown(const std::string& id)
    {
        m_window = id;
        if (Until([&] { return Run("xdotool search --onlyvisible --name '' 2>/dev/null | grep -cx '" + id + "'") == "1"; },
                  std::chrono::seconds(10)))
            return true;
        ADD_FAILURE() << "window " << id << " is not shown: no input sent";
        return false;
    }
    // Waits (up to 10 s) until window `id` is painted: more than one colour
    // (a window just mapped is all background), the same in two pictures in
    // a row.
    static bool Drawn(const std::string& id)
    {
        const std::string picture = "f=$(mktemp /tmp/zn-drawn-XXXXXX.png); import -window " + id +
                                    " \"$f\" 2>/dev/null && echo \"$(identify -format '%#' \"$f\") $(convert \"$f\""
                                    " -colorspace Gray -format '%[fx:standard_deviation>0.02]' info:)\"; rm -f \"$f\"";
        std::string last;
        return Until(
            [&] {
                const std::string now = Run(picture);
                const bool same = !now.empty() && now == last && now.back() == '1';
                last = now;
                return same;
            },
            std::chrono::seconds(10));
    }
    // After each input: X offers no sign that the program has handled it.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(350)); }
    static std::string Run(const std::string& command) { return RunOnHost(command); }

    DialogBaseUnits m_units;
    std::string m_window;               // the window input last went to
    std::vector<std::string> m_opened;  // the windows found, oldest first, less those gone
};
