/*
 * Shows a message box and tells whether OK ended it.
 */
#include "tests/engine/render/d3d9/ModalBox.h"

#include "platform/dialogs/CWnd.h"

bool ShowModalBox(const char* text)
{
    return AfxMessageBox(text) == IDOK;
}
