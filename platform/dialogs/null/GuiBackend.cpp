// No dialog back end in real windows on this platform (the browser, until
// dialogs are drawn in HTML there): BackendChoice.cpp always takes the
// headless one, which shows nothing, and says so once unless
// ZN_DIALOG_BACKEND asks for headless (the tests).
#include "platform/dialogs/GuiBackend.h"

namespace {

constexpr const char* kWhy = "no dialog back end on this platform yet";

}  // namespace

const char* GuiBackendTitle() { return "none"; }

bool GuiBackendHasScreen(std::string* why)
{
    if (why)
        *why = kWhy;
    return false;
}

std::unique_ptr<ZnDialogBackend> MakeGuiBackend(std::string* why)
{
    if (why)
        *why = kWhy;
    return nullptr;
}
