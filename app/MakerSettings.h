// The maker's addresses: its web site, its news archive and its feedback
// mailbox. Each is a setting: a game overrides it in section "Maker" of its
// game.ini ("WebSite", "NewsArchive", "FeedbackMail"); otherwise the value
// the library was built with applies (CMake options ZN_MAKER_WEBSITE,
// ZN_MAKER_FEEDBACK_MAIL).
#pragma once

#include "engine/core/ZnString.h"

class ZnWinApp;

// The maker's web site, ending with "/".
ZnString MakerWebSite(const ZnWinApp& app);
// The news archive page: "newsletter.htm" on the web site unless set.
ZnString MakerNewsArchive(const ZnWinApp& app);
// The mailbox that rating feedback is sent to.
ZnString MakerFeedbackMail(const ZnWinApp& app);
