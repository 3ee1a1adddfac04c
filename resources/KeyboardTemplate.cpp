// Template of the keyboard settings dialog (1001): the actions on the left,
// the selected action's key and the capture field on the right.
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

const DialogTemplate& KeyboardTemplate()
{
    // Each label comes right before its field, so its mnemonic reaches the field.
    static const DialogTemplate t = {
        IDD_KEYBOARD, "Keyboard Settings", 220, 145, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDC_STATIC, K::GroupBox, "Keyboard Settings", 4, 4, 212, 114},
            {IDC_STATIC, K::Text, "Action", 12, 16, 96, 8},
            {IDC_KEY_ACTIONS, K::ListBox, "", 12, 26, 96, 86, CS_BORDER | CS_VSCROLL},
            {IDC_STATIC, K::Text, "Current Key", 116, 16, 92, 8},
            {IDC_KEY_CURRENT, K::Edit, "", 116, 26, 92, 13, CS_BORDER | CS_DISABLED},
            {IDC_STATIC, K::Text, "Press &new value", 116, 44, 92, 8},
            {IDC_KEY_CAPTURE, K::Edit, "", 116, 54, 92, 13, CS_BORDER | CS_DISABLED},
            {IDC_KEY_ASSIGN, K::PushButton, "&Assign", 116, 71, 92, 14, CS_DISABLED},
            {IDC_KEY_RESTORE, K::PushButton, "R&estore defaults", 116, 98, 92, 14},
            {IDOK, K::DefPushButton, "Done", 158, 124, 58, 14},
        }};
    return t;
}
