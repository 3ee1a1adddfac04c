// The game's game.ini beside it, read in this one place, and the maker's
// addresses: its web site, its news archive and its feedback mailbox. Each
// address is a setting: a game overrides it in section "Maker" of its
// game.ini ("WebSite", "NewsArchive", "FeedbackMail"); otherwise the value
// the library was built with applies (CMake options ZN_MAKER_WEBSITE,
// ZN_MAKER_FEEDBACK_MAIL).
#pragma once

#include "engine/core/ZnInifile.h"
#include "engine/core/ZnString.h"

class ZnWinApp;

// RootDir() + "game.ini", its name in any letter case, opened for reading. A
// missing or unreadable file reads as one without sections: every value
// empty, nothing fails.
ZnInifile GameIni(const ZnWinApp& app);
// One value of game.ini; empty when the file, the section or the key is missing.
ZnString GameIniValue(const ZnWinApp& app, const char* section, const char* key);

// The maker's web site, ending with "/".
ZnString MakerWebSite(const ZnWinApp& app);
// The news archive page: "newsletter.htm" on the web site unless set.
ZnString MakerNewsArchive(const ZnWinApp& app);
// The mailbox that rating feedback is sent to.
ZnString MakerFeedbackMail(const ZnWinApp& app);
