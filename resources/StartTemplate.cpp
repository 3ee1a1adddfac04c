// Template of the start dialog (138). Its caption is set by the dialog: the
// game's name and version.
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

// The template is a function-local static, built on the first call and shared by later ones, so
// the returned reference stays good until the program exits.
const DialogTemplate& StartTemplate()
{
    // Play is the default button but not IDOK, so Enter arrives under its own id, while Quit
    // shares IDCANCEL with Esc. The middle row fills the width of Play: 7+64=71, 74+63=137 and
    // 141+67=208, with Play ending at 7+201=208.
    static const DialogTemplate t = {
        IDD_START, "", 216, 185, "MS Sans Serif", 8, DS_CAPTION | DS_MODALFRAME,
        {
            {IDC_START_PLAY, K::DefPushButton, "Play Now!", 7, 97, 201, 24, CS_RAISED},
            {IDCANCEL, K::PushButton, "Quit", 7, 124, 64, 15},
            {IDC_START_OPTIONS, K::PushButton, "Options", 74, 124, 63, 15},
            {IDC_START_HELP, K::PushButton, "Help/Instructions", 141, 124, 67, 15},
            {IDC_START_LOGO, K::Picture, "", 7, 8, 201, 65, CS_SUNKEN | CS_BORDER | CS_CENTERIMAGE},
            {IDC_START_PLAYER, K::Text, "", 8, 76, 124, 10},
            {IDC_STATIC, K::GroupBox, "", 5, 1, 206, 87},
            {IDC_STATIC, K::GroupBox, "", 3, 88, 208, 55},
            {IDC_START_ENGINE, K::Text, "DirectX string", 112, 161, 96, 10, CS_RIGHT},
            {IDC_START_TELL_A_FRIEND, K::PushButton, "Tell a friend about this game", 7, 145, 99, 12},
            {IDC_START_OTHER_GAMES, K::PushButton, "Other Great Games", 109, 145, 99, 12},
        }};
    return t;
}
