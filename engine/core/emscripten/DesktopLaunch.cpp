// Pages, documents and mails in the browser: the address goes to a new tab
// (window.open), a mailto: address to the page itself, which hands it to the
// user's mail program. Under node there is no browser to take either.
#include "engine/core/DesktopLaunch.h"

#include <emscripten/emscripten.h>

namespace {

// 1 when the page took `address` (a new tab, or the mail program for a
// mailto: address), 0 when it was refused (a blocked pop-up), -1 when there
// is no page (node). Runs on the page's own thread, where `window` is.
int OpenInPage(const char* address, bool mail)
{
    return MAIN_THREAD_EM_ASM_INT(
        {
            if (typeof window === 'undefined')
                return -1;
            var address = UTF8ToString($0);
            if ($1) {
                window.location.href = address;
                return 1;
            }
            return window.open(address, '_blank', 'noopener') === null ? 0 : 1;
        },
        address, mail ? 1 : 0);
}

bool Hand(const std::string& address, bool mail, std::string& why)
{
    switch (OpenInPage(address.c_str(), mail)) {
    case 1:
        return true;
    case 0:
        why = "the browser refused to open a new tab (pop-ups blocked)";
        return false;
    default:
        why = "no browser page to open it in";
        return false;
    }
}

}  // namespace

bool LaunchOpen(const std::string& argument, std::string& why) { return Hand(argument, false, why); }

bool LaunchMail(const std::string& mailto, std::string& why) { return Hand(mailto, true, why); }
