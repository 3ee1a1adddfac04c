// Whether the settings store keeps what the game stores, and telling the
// player once when it does not.
#include <atomic>

#include "app/ZnGameApp.h"
#include "engine/core/ZnReg.h"
#include "platform/dialogs/CWnd.h"

namespace {

std::atomic<bool> g_warn{true};
std::atomic<bool> g_warned{false};

const char kWarning[] =
    "Your settings, high scores and choice of player cannot be saved: the place where the game keeps them "
    "cannot be written (the disk may be full, or the folder read-only).\n"
    "You can go on playing; what changes now is lost when the game ends.";

}  // namespace

bool ZnGameApp::SettingsStoreWritable() const
{
    return IsOpen() && ZnReg::StoreWritable();
}

void ZnGameApp::SetSettingsStoreWarning(bool show)
{
    g_warn = show;
}

void ZnGameApp::WarnIfSettingsStoreUnwritable() const
{
    if (g_warn && !SettingsStoreWritable() && !g_warned.exchange(true))
        AfxMessageBox(kWarning, MB_ICONEXCLAMATION);
}
