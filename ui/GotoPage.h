// How the library's front-end dialogs open a web page or a document and hand
// a mail to the mail program: pages through the render kernel's GotoURL,
// which opens nothing for an empty address; mails through the core
// library's SendMail. When nothing could take the page or the mail (no
// browser, no mail program), the player is told so in one message box, and
// the call returns false. Tests put an opener of their own in place to see
// every call, empty addresses included.
#pragma once

#include "engine/core/ZnString.h"

class ZnGameApp;

// Returns false when nothing could open the address.
using ZnPageOpener = bool (*)(ZnGameApp& app, const ZnString& address);

// Opens `address` for `app` as GotoURL(address, local, false) does; false
// (the player told) when nothing could open it.
bool GotoPage(ZnGameApp& app, const ZnString& address, bool local = false);
// Puts `opener` in place of GotoURL (null: GotoURL again); returns the one before.
ZnPageOpener SetPageOpener(ZnPageOpener opener);

// Hands the mail to the mail program as SendMail does; false (the player
// told, with `to` to write to by other means) when nothing took it.
bool HandMailOver(const ZnString& to, const ZnString& subject, const ZnString& body);
