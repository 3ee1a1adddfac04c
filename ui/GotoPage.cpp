#include "ui/GotoPage.h"

#include "app/ZnGameApp.h"
#include "engine/core/ZnShell.h"
#include "platform/dialogs/CWnd.h"

namespace {
ZnPageOpener g_opener = nullptr;
}  // namespace

bool GotoPage(ZnGameApp& app, const ZnString& address, bool local)
{
    const bool opened = g_opener ? g_opener(app, address) : app.GotoURL(address, local, false);
    if (!opened)
        AfxMessageBox(ZnString("Nothing could open ") + address +
                          "\n\nNo web browser or viewer for it was found on this computer.",
                      MB_OK | MB_ICONWARNING);
    return opened;
}

ZnPageOpener SetPageOpener(ZnPageOpener opener)
{
    // Handed back so that the caller can restore it later.
    const ZnPageOpener before = g_opener;
    g_opener = opener;
    return before;
}

bool HandMailOver(const ZnString& to, const ZnString& subject, const ZnString& body)
{
    if (SendMail(to.c_str(), subject.c_str(), body.c_str()))
        return true;
    ZnString text = "No mail program was found on this computer, so the mail was not sent.";
    if (!to.IsEmpty())
        text += ZnString("\n\nYou can write to ") + to + " yourself.";
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    return false;
}
