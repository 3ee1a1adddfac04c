// Template of the score submission dialog (106).
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

const DialogTemplate& InternetHighscoresTemplate()
{
    // "Try again" starts disabled and stays so until the dialog enables it. It covers 151 to 209
    // and "Done" 212 to 270, so "View Internet Scores", 119 wide from 151, spans exactly the two
    // buttons below it.
    static const DialogTemplate t = {
        IDD_INTERNET_HIGHSCORES, "Internet Highscores", 275, 107, "MS Sans Serif", 8,
        DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDOK, K::DefPushButton, "Done", 212, 91, 58, 14},
            {IDCANCEL, K::PushButton, "Cancel", 4, 91, 50, 14},
            {IDC_HISCORE_STATUS, K::Text, "Connecting to internet...", 47, 31, 174, 21, CS_CENTER},
            {IDC_HISCORE_VIEW, K::PushButton, "View Internet Scores", 151, 74, 119, 12},
            {IDC_HISCORE_RETRY, K::PushButton, "Try again", 151, 91, 58, 14, CS_DISABLED},
        }};
    return t;
}
