// Key capture the way the keyboard settings dialog does it: the field's
// window procedure is replaced while it has the focus, and a message loop of
// its own brings it every key, Tab, Enter and Esc included.
#include <gtest/gtest.h>

#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

constexpr int kCapture = kName;

// Names a few keys; everything else shows the character typed.
LRESULT CaptureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    CWnd* field = CWnd::FromHandle(hwnd);
    switch (message) {
    case WM_KILLFOCUS:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_SHIFT || wParam == VK_MENU) {
            field->SetWindowText(wParam == VK_LEFT ? "Left" : wParam == VK_SHIFT ? "Shift" : "Alt");
            return 0;
        }
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    case WM_CHAR: {
        const char* names[] = {"Tab", "Esc", "Enter", "Space"};
        const WPARAM codes[] = {9, 27, 13, 32};
        for (int i = 0; i < 4; ++i)
            if (wParam == codes[i]) {
                field->SetWindowText(names[i]);
                return 0;
            }
        const char text[2] = {static_cast<char>(wParam), 0};
        field->SetWindowText(text);
        return 0;
    }
    default:
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    }
}

class CaptureDlg : public CDialog {
public:
    CaptureDlg() : CDialog(kNestedTemplate) {}
    std::vector<std::string> seen;  // the field's text after each message of the capture loop
    int captures = 0;
    int updates = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        GotoDlgCtrl(GetDlgItem(IDOK));
        return FALSE;
    }
    afx_msg void OnSetfocusCapture()
    {
        ++captures;
        HWND field = GetDlgItem(kCapture)->m_hWnd;
        SetWindowLongPtr(field, GWLP_USERDATA, GetWindowLongPtr(field, GWLP_WNDPROC));
        SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptureProc));
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (msg.message == WM_CHAR || msg.message == WM_KEYDOWN) {
                CString text;
                GetDlgItemText(kCapture, text);
                seen.push_back(text.str());
            }
            if (GetWindowLongPtr(field, GWLP_USERDATA) == 0)
                break;
        }
    }
    afx_msg void OnUpdateCapture() { ++updates; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CaptureDlg, CDialog)
    ON_EN_SETFOCUS(kCapture, &CaptureDlg::OnSetfocusCapture)
    ON_EN_UPDATE(kCapture, &CaptureDlg::OnUpdateCapture)
END_MESSAGE_MAP()

TEST(KeyCapture, ReplacedProcedureSeesEveryKey)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    std::string shownWhileCapturing;
    user.Expect(kNestedTemplate,
                ZnDialogScript()
                    .Focus(IDCANCEL)   // the field gets the focus later, as a click would give it
                    .Focus(kCapture)   // capture starts; the steps below run inside its loop
                    .Key(VK_LEFT)
                    .Key(VK_TAB)       // neither moves the focus ...
                    .Key(VK_RETURN)    // ... nor presses OK ...
                    .Key(VK_ESCAPE)    // ... nor cancels
                    .Key(VK_SHIFT, ZN_SHIFT)
                    .Key('A', ZN_SHIFT)
                    .Key(VK_F1)        // neither a name nor a character: unchanged
                    .Key(VK_BACK)
                    .Key(VK_MENU, ZN_ALT)
                    .Inspect([&](const ZnDialogView& v) {
                        shownWhileCapturing = v.Control(kCapture).text;
                        EXPECT_EQ(v.FocusedId(), kCapture);
                    })
                    .Click(IDOK));     // the click takes the focus: capture ends, then OK
    CaptureDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
    EXPECT_EQ(dlg.captures, 1);
    EXPECT_EQ(shownWhileCapturing, "Alt");
    // After each key-down and character: Tab, Enter and Esc come as characters,
    // F1 leaves the text as it was, Backspace is its own character.
    const std::vector<std::string> expected = {"Left", "Left", "Tab", "Tab", "Enter", "Enter", "Esc",
                                               "Shift", "Shift", "A", "A", "A", "\b"};
    EXPECT_EQ(dlg.seen, expected);
    EXPECT_GT(dlg.updates, 0);
}

// Ending the dialog while a capture runs (the close box, or the program)
// hides it and takes the focus out of it: the capture loop ends at once and
// the dialog closes with that code, before any further input.
TEST(KeyCapture, EndingTheDialogEndsTheCaptureAtOnce)
{
    struct Case {
        const char* name;
        ZnDialogScript script;
        INT_PTR expected;
    } cases[] = {
        {"close box", ZnDialogScript().Focus(kCapture).Key('X').Close(), IDCANCEL},
        {"EndDialog", ZnDialogScript().Focus(kCapture).Key('X').End(7), 7},
    };
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    for (auto& c : cases) {
        user.Reset();
        user.Expect(kNestedTemplate, c.script);
        CaptureDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.name;
        EXPECT_EQ(dlg.captures, 1) << c.name;
        EXPECT_TRUE(user.Problems().empty()) << c.name << ": " << user.Problems().front();
        ASSERT_FALSE(user.Closed().empty());
        EXPECT_EQ(user.Closed().back().FocusedId(), -1) << c.name << ": the focus left the ended dialog";
    }
}

TEST(KeyCapture, QuitMessageEndsTheCaptureLoop)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    user.Expect(kNestedTemplate, ZnDialogScript()
                                     .Focus(kCapture)
                                     .Do([](CDialog&) { PostQuitMessage(3); })  // the capture loop takes it
                                     .Click(IDCANCEL));
    CaptureDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.captures, 1);
    EXPECT_TRUE(user.Problems().empty());
}

TEST(KeyCapture, QuitMessageEndsTheDialogAndStaysForTheProgram)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    user.Expect(kNestedTemplate, ZnDialogScript().Do([](CDialog&) { PostQuitMessage(3); }));
    CaptureDlg dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(user.Problems().empty());
    MSG msg;
    ASSERT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(KeyCapture, ScriptRunningOutEndsCaptureAndDialogWithoutAQuit)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    user.Expect(kNestedTemplate, ZnDialogScript().Focus(kCapture).Key('X'));
    CaptureDlg dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(user.Problems().size(), 1u);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        EXPECT_NE(msg.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
