/*
 * Gives outside code a way to query and capture through the back end in use, and to run an action
 * on the next dialog shown. ZnWhenNextDialogShown fills a single slot, replacing any action still
 * waiting there, and DialogShown empties it.
 */
#include "platform/dialogs/testing/DialogCapture.h"

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/WindowObject.h"

namespace {
std::function<void(CDialog&)>& NextShown()
{
    static std::function<void(CDialog&)> action;
    return action;
}
}  // namespace

const char* ZnDialogBackendName() { return DialogBackend().Name(); }

DialogBaseUnits ZnDialogBaseUnits(const std::string& font, int pointSize)
{
    return DialogBackend().BaseUnits(font, pointSize);
}

bool ZnCaptureDialog(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels)
{
    if (!IsWindow(dialog) || !dialog->isDialog || !width || !height || !pixels)
        return false;
    return DialogBackend().Capture(dialog, width, height, pixels);
}

void ZnWhenNextDialogShown(std::function<void(CDialog&)> action) { NextShown() = std::move(action); }

namespace zn_dialogs {

void DialogShown(CDialog& dialog)
{
    if (!NextShown())
        return;
    std::function<void(CDialog&)> action = std::move(NextShown());
    // The slot is cleared before the action runs, so the action can register another one, and a
    // dialog it opens doesn't run it again.
    NextShown() = nullptr;
    action(dialog);
}

}  // namespace zn_dialogs
