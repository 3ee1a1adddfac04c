// Templates of the message (136), yes/no (137) and question (134) dialogs.
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

const DialogTemplate& MessageTemplate()
{
    static const DialogTemplate t = {
        IDD_MESSAGE, "Message", 186, 66, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDOK, K::DefPushButton, "OK", 67, 40, 50, 15},
            {IDC_MESSAGE_TEXT, K::Text, "", 13, 14, 160, 16, CS_CENTER},
        }};
    return t;
}

const DialogTemplate& YesNoTemplate()
{
    // No system menu: the only ways out are the two buttons and Esc.
    static const DialogTemplate t = {
        IDD_YESNO, "", 186, 70, "MS Sans Serif", 8, DS_CAPTION | DS_MODALFRAME,
        {
            {IDOK, K::DefPushButton, "Yes", 34, 42, 50, 14},
            {IDCANCEL, K::PushButton, "No", 105, 42, 50, 14},
            {IDC_YESNO_TEXT, K::Text, "", 7, 15, 172, 22, CS_CENTER},
        }};
    return t;
}

const DialogTemplate& QuestionTemplate()
{
    // The prompt is a read-only edit box so that long prompts wrap and the
    // answer box comes first in the tab order.
    static const DialogTemplate t = {
        IDD_QUESTION, "", 186, 85, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
        {
            {IDC_QUESTION_ANSWER, K::Edit, "", 7, 47, 172, 14, CS_BORDER | CS_AUTOHSCROLL},
            {IDOK, K::DefPushButton, "OK", 78, 64, 50, 14},
            {IDCANCEL, K::PushButton, "Cancel", 129, 64, 50, 14},
            {IDC_QUESTION_PROMPT, K::Edit, "", 7, 7, 172, 32, CS_BORDER | CS_MULTILINE | CS_READONLY | CS_CENTER},
        }};
    return t;
}
