/*
 * Routes page requests to one replaceable opener shared by the whole program, or to GotoURL while
 * none is set.
 */
#include "ui/GotoPage.h"

#include "app/ZnGameApp.h"

namespace {
ZnPageOpener g_opener = nullptr;
}  // namespace

void GotoPage(ZnGameApp& app, const ZnString& address)
{
    if (g_opener)
        g_opener(app, address);
    else
        app.GotoURL(address, false, false);
}

ZnPageOpener SetPageOpener(ZnPageOpener opener)
{
    // Handed back so that the caller can restore it later.
    const ZnPageOpener before = g_opener;
    g_opener = opener;
    return before;
}
