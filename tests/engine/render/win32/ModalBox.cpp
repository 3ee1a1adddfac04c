/*
 * Shows a message box and reports whether OK answered it.
 */
#include "tests/engine/render/win32/ModalBox.h"

#include "platform/dialogs/CWnd.h"

bool ShowModalBox(const char* text)
{
    return AfxMessageBox(text) == IDOK;
}
