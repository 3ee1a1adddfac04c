// Templates of the other-games dialog (116), the other-titles advertisement
// (103) and the newsletter invitation (105).
//
// The two advertisements end with the rating button on a row of its own, so
// that a dialog which leaves it out only takes its height off the bottom.
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

// The second group repeats the layout of the first 58 units lower: its box moves from 4 to 62, its
// text from 16 to 74 and its link from 38 to 96. The two links have ids of their own, so the
// dialog can find them, while the plain texts and boxes share IDC_STATIC.
const DialogTemplate& OtherGamesTemplate()
{
    // The link texts are the addresses as shipped; the dialog attaches the
    // links to what they show.
    static const DialogTemplate t = {
        IDD_OTHER_GAMES, "Quillmar Games", 220, 143, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDC_STATIC, K::GroupBox, "Play More Games...", 4, 4, 212, 54},
            {IDC_STATIC, K::Text, "Visit our web site and try the other great games of Quillmar Games:", 12, 16,
             196, 18},
            {IDC_OTHER_GAMES_SITE_LINK, K::Text, "http://www.quillmar.com/", 12, 38, 196, 10, CS_NOTIFY},
            {IDC_STATIC, K::GroupBox, "Quillmar News Archive", 4, 62, 212, 54},
            {IDC_STATIC, K::Text, "News, hints, articles and walkthroughs: read them all in our news archive:", 12,
             74, 196, 18},
            {IDC_OTHER_GAMES_NEWS_LINK, K::Text, "http://www.quillmar.com/newsletter.htm", 12, 96, 196, 10, CS_NOTIFY},
            {IDOK, K::DefPushButton, "Exit", 85, 122, 50, 14},
        }};
    // The static object outlives the call, so its address can be kept, as LibraryTemplates() does.
    return t;
}

const DialogTemplate& AdvertisementTemplate()
{
    // The rating row takes 18 units, from 137 to 155. Without it the dialog can shrink from 176 to
    // 158 and still keep 7 units below the buttons that end at 151. The picture and the text are
    // empty here and have to be filled in by the dialog.
    static const DialogTemplate t = {
        IDD_ADVERTISEMENT, "Other QuillmarGames Titles", 260, 176, "MS Sans Serif", 8,
        DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDC_AD_PICTURE, K::Picture, "", 7, 7, 246, 90, CS_SUNKEN | CS_CENTERIMAGE},
            {IDC_AD_TEXT, K::Text, "", 7, 102, 246, 30},
            {IDOK, K::DefPushButton, "Click here to try", 7, 137, 120, 14},
            {IDCANCEL, K::PushButton, "Try Later", 133, 137, 120, 14},
            {IDC_AD_RATE, K::PushButton, "Rate this game (send us your opinion)", 7, 155, 246, 14},
        }};
    return t;
}

const DialogTemplate& NewsletterTemplate()
{
    // The picture and the rating button use the same ids as in the advertisement, and the rating
    // row again takes 18 units, from 178 to 196. The long texts are adjacent literals that the
    // compiler joins, so the space at the end of each piece is what keeps the words apart.
    static const DialogTemplate t = {
        IDD_NEWSLETTER, "Quillmar Newsletter", 260, 217, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDC_AD_PICTURE, K::Picture, "", 7, 7, 246, 60, CS_SUNKEN | CS_CENTERIMAGE},
            {IDC_STATIC, K::Text, "Join our Newsletter and You Could Win A Free Game!", 7, 72, 246, 10, CS_CENTER},
            {IDC_STATIC, K::Text,
             "Quillmar sends out a free newsletter every month with the latest news about new releases, free "
             "upgrades, free levels, and more. Your email is confidential and will not be shared with other "
             "companies. ",
             7, 86, 246, 34},
            {IDC_STATIC, K::Text,
             "Every month we also draw a winner from the list for a free game! This is the best way to stay up to "
             "date on the latest news. And if you don't like it you're free to unsubscribe easily by clicking on a "
             "link in the newsletter. ",
             7, 124, 246, 34},
            {IDC_STATIC, K::Text, "It's easy to do so join today!", 7, 162, 246, 10, CS_CENTER},
            {IDOK, K::DefPushButton, "Click here to join", 7, 178, 120, 14},
            {IDCANCEL, K::PushButton, "No thanks", 133, 178, 120, 14},
            {IDC_AD_RATE, K::PushButton, "Rate this game (send us your opinion)", 7, 196, 246, 14},
        }};
    return t;
}
