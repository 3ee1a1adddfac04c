// The first dialog a game shows belongs to the game's window when that is in
// front (above it, the activation back to it afterwards), and to none while
// the game's window is hidden for full-screen play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/VexelWindow.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/testing/DialogCapture.h"
#include "tests/ui/small/windows/NativeOwner.h"
#include "ui/MessageDlg.h"

namespace {

// The owner of the next dialog's real window, and the active window once
// the dialog is gone.
struct Seen {
    bool shown = false;
    NativeHandle owner = nullptr;
    NativeHandle activeAfter = nullptr;
};

Seen ShowMessage()
{
    Seen seen;
    ZnWhenNextDialogShown([&seen](CDialog& dialog) {
        seen.owner = NativeOwnerOfShownDialog(&seen.shown);
        dialog.EndDialog(IDOK);
    });
    MessageDlg(CString("Zo\xC3\xAB's turn"), nullptr).DoModal();
    seen.activeAfter = NativeActiveWindow();
    return seen;
}

TEST(DialogOwner, TheGamesWindowOwnsTheFirstDialog)
{
    VexelWindowSettings settings;
    settings.title = "Owner test";
    settings.width = 320;
    settings.height = 240;
    settings.fullScreen = false;
    std::string what, why;
    std::unique_ptr<VexelWindow> window = OpenVexelWindow(settings, what, why);
    ASSERT_TRUE(window) << what << ": " << why;
    NativeHandle game = NativeGameWindow("Owner test");
    ASSERT_TRUE(game);
    NativeActivate(game);

    const Seen inFront = ShowMessage();
    ASSERT_TRUE(inFront.shown);
    EXPECT_EQ(inFront.owner, game);
    EXPECT_EQ(inFront.activeAfter, game);

    window->MinimizeAndHide();
    const Seen hidden = ShowMessage();
    ASSERT_TRUE(hidden.shown) << "a dialog owned by the hidden window would be hidden too";
    EXPECT_EQ(hidden.owner, nullptr);
}

}  // namespace
