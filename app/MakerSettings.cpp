/*
 * Each lookup builds a fresh ZnInifile, so nothing is cached between calls, and a maker's setting
 * of only blanks counts as unset because it is trimmed before the empty test.
 */
#include "app/MakerSettings.h"

#include "engine/core/ZnInifile.h"
#include "engine/core/ZnWinApp.h"

#ifndef ZN_MAKER_WEBSITE
#define ZN_MAKER_WEBSITE "http://www.quillmar.com/"
#endif
#ifndef ZN_MAKER_FEEDBACK_MAIL
#define ZN_MAKER_FEEDBACK_MAIL "feedback@quillmar.com"
#endif

namespace {

ZnString GameIniSetting(const ZnWinApp& app, const char* key)
{
    return GameIniValue(app, "Maker", key).trim();
}

}  // namespace

ZnInifile GameIni(const ZnWinApp& app)
{
    return ZnInifile(app.RootDir() + "game.ini", false, false);
}

ZnString GameIniValue(const ZnWinApp& app, const char* section, const char* key)
{
    return GameIni(app).GetValue(section, key);
}

ZnString MakerWebSite(const ZnWinApp& app)
{
    ZnString site = GameIniSetting(app, "WebSite");
    if (site.IsEmpty())
        site = ZN_MAKER_WEBSITE;
    // MakerNewsArchive appends its page name directly, so "host/games" must become "host/games/"
    // here, while a value already ending in "/" stays as it is.
    if (!site.tailequ("/"))
        site += "/";
    return site;
}

ZnString MakerNewsArchive(const ZnWinApp& app)
{
    const ZnString page = GameIniSetting(app, "NewsArchive");
    // A NewsArchive setting is used whole, never joined to the site; the default page follows an
    // overridden WebSite.
    return page.IsEmpty() ? MakerWebSite(app) + "newsletter.htm" : page;
}

ZnString MakerFeedbackMail(const ZnWinApp& app)
{
    const ZnString mail = GameIniSetting(app, "FeedbackMail");
    return mail.IsEmpty() ? ZnString(ZN_MAKER_FEEDBACK_MAIL) : mail;
}
