// The message, yes/no and question dialogs in real windows (the FLTK back
// end under a display, the Win32 one under Wine), with real key presses and clicks sent through the X
// server by xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/testing/DialogCapture.h"
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"
#include "tests/realuser/HostShell.h"
#include "ui/MessageDlg.h"
#include "ui/YesNoDlg.h"
#include "ui/ZnQuestionDlg.h"

namespace {

constexpr UINT_PTR kWatchdog = 77;
constexpr int kGaveUp = -2;

// Runs xdotool with `args` (each quoted for the shell), for at most 30
// seconds, and returns its exit status.
int Xdotool(const std::vector<std::string>& args)
{
    std::string command = "timeout 30 xdotool";
    for (const std::string& a : args) {
        command += " '";
        for (char ch : a)
            command += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        command += "'";
    }
    const std::string status = RunOnHost(command + " >/dev/null 2>&1; echo $?");
    return status.empty() ? -1 : std::atoi(status.c_str());
}

// The user, on another thread: waits for the window titled `title`, gives it
// the keyboard, then runs each of `actions` as an xdotool command of its own
// (so that keys go through the X server's test extension, as typed keys do;
// "%1" in a command is the window).
class User {
public:
    User(const std::string& title, std::vector<std::vector<std::string>> actions)
    {
        m_thread = std::thread([this, title, actions] {
            m_status = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus",
                                "--sync", "%1"});
            for (std::vector<std::string> a : actions) {
                if (m_status != 0)
                    break;
                if (std::find(a.begin(), a.end(), "%1") != a.end())
                    a.insert(a.begin(), {"search", "--onlyvisible", "--name", "^" + title + "$"});
                m_status = Xdotool(a);
            }
        });
    }
    ~User() { Wait(); }
    int Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_status;
    }

private:
    std::thread m_thread;
    int m_status = -1;
};

// Each dialog gives up after a while, so that a user who never comes ends
// the test instead of hanging it.
template <class Dialog>
class Guarded : public Dialog {
public:
    using Dialog::Dialog;
    BOOL OnInitDialog() override
    {
        const BOOL focus = Dialog::OnInitDialog();
        this->SetTimer(kWatchdog, 20000);
        return focus;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kWatchdog)
            this->EndDialog(kGaveUp);
        else
            Dialog::OnTimer(id);
    }
};

// The centre of control `id` of `t`, in client pixels, as xdotool arguments.
std::vector<std::string> CentreOf(const DialogTemplate& t, int id)
{
    RECT r{};
    for (const DlgControl& c : t.controls)
        if (c.id == id)
            r = {c.x, c.y, c.x + c.cx, c.y + c.cy};
    MapDialogRect(ZnDialogBaseUnits(t.font, t.pointSize), &r);
    return {std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)};
}

std::vector<std::string> ClickOn(const DialogTemplate& t, int id)
{
    std::vector<std::string> a = {"mousemove", "--window", "%1"};
    for (const std::string& s : CentreOf(t, id))
        a.push_back(s);
    a.insert(a.end(), {"click", "1"});
    return a;
}

TEST(SmallDialogsForReal, TypingFortyOneCharactersIntoTheQuestionKeepsForty)
{
    const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO";
    ASSERT_EQ(typed.size(), 41u);
    Guarded<ZnQuestionDlg> ask(nullptr);
    ask.m_caption = "Name Test";
    ask.m_prompt = "Enter New Player Name :";
    User user("Name Test", {{"type", "--delay", "20", typed}, {"key", "Return"}});
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(user.Wait(), 0);
    EXPECT_EQ(std::string(ask.m_answer), typed.substr(0, 40));
}

// A prompt longer than its box wraps within it, each line centred, as the
// template's centred multi-line box asks: nothing of it is cut.
TEST(SmallDialogsForReal, ALongPromptWrapsCentredInItsBox)
{
    Guarded<ZnQuestionDlg> ask(nullptr);
    ask.m_caption = "Prompt Test";
    ask.m_prompt = "The player name Anna is already used. Please Enter a New Name :";
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    RECT box{};
    ZnWhenNextDialogShown([&](CDialog& shown) {
        shown.GetDlgItem(IDC_QUESTION_PROMPT)->GetWindowRect(&box);
        shown.ScreenToClient(&box);
        ZnCaptureDialog(shown.m_hWnd, &width, &height, &pixels);
        shown.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    ASSERT_LE(box.right, width);
    ASSERT_LE(box.bottom, height);
    // The text's dark pixels inside the box, off its frame, grouped into lines.
    auto ink = [&](int x, int y) {
        const std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return ((p >> 16) & 0xFF) < 0x70 && ((p >> 8) & 0xFF) < 0x70 && (p & 0xFF) < 0x70;
    };
    struct Line {
        int top, bottom, left, right;
    };
    std::vector<Line> lines;
    const int frame = 3;
    for (int y = box.top + frame; y < box.bottom - frame; ++y) {
        int left = INT_MAX, right = -1;
        for (int x = box.left + frame; x < box.right - frame; ++x)
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0)
            continue;
        if (lines.empty() || y > lines.back().bottom + 1) {
            lines.push_back({y, y, left, right});
        } else {
            lines.back().bottom = y;
            lines.back().left = std::min(lines.back().left, left);
            lines.back().right = std::max(lines.back().right, right);
        }
    }
    ASSERT_EQ(lines.size(), 2u) << "the prompt wraps onto a second line";
    const int centre = (box.left + box.right) / 2;
    for (const Line& line : lines) {
        EXPECT_NEAR((line.left + line.right) / 2, centre, 4) << "line at " << line.top << " is centred";
        EXPECT_GT(line.left, box.left + frame) << "its start is not cut";
    }
}

TEST(SmallDialogsForReal, CancelLeavesTheAnswer)
{
    Guarded<ZnQuestionDlg> ask(nullptr);
    ask.m_caption = "Cancel Test";
    ask.m_answer = "Bob";
    User user("Cancel Test", {{"type", "--delay", "20", "xyz"}, {"key", "Escape"}});
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
    EXPECT_EQ(user.Wait(), 0);
    EXPECT_EQ(std::string(ask.m_answer), "Bob");
}

TEST(SmallDialogsForReal, YesAndNoAreClicked)
{
    const struct {
        int button, result;
    } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const auto& c : cases) {
        Guarded<YesNoDlg> ask(nullptr);
        ask.m_caption = "Confirm Test";
        ask.m_text = "Do you really want to delete player:\n\"Anna\"";
        User user("Confirm Test", {ClickOn(YesNoTemplate(), c.button)});
        EXPECT_EQ(ask.DoModal(), c.result) << c.button;
        EXPECT_EQ(user.Wait(), 0);
    }
}

TEST(SmallDialogsForReal, TheMessageClosesWithEnterAndWithEsc)
{
    const struct {
        const char* key;
        int result;
    } cases[] = {{"Return", IDOK}, {"Escape", IDCANCEL}};
    for (const auto& c : cases) {
        Guarded<MessageDlg> message(CString("There are no defined players."), nullptr);
        User user("Message", {{"key", c.key}});
        EXPECT_EQ(message.DoModal(), c.result) << c.key;
        EXPECT_EQ(user.Wait(), 0);
    }
}

}  // namespace
