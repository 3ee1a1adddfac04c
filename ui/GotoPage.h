// How the library's front-end dialogs open a web page: through the render
// kernel's GotoURL, which opens nothing for an empty address. Tests put an
// opener of their own in place to see every call, empty addresses included.
#pragma once

#include "engine/core/ZnString.h"

class ZnGameApp;

using ZnPageOpener = void (*)(ZnGameApp& app, const ZnString& address);

// Opens `address` for `app` as GotoURL(address, false, false) does.
void GotoPage(ZnGameApp& app, const ZnString& address);
// Puts `opener` in place of GotoURL (null: GotoURL again); returns the one before.
ZnPageOpener SetPageOpener(ZnPageOpener opener);
