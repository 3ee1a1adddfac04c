// The application's keyboard settings operations.
#include "app/ZnGameApp.h"
#include "options/CAdvanced.h"
#include "platform/dialogs/ModuleState.h"

// The result of DoModal is ignored because CAdvanced stores each assigned key at once, leaving
// nothing to save here.
void ZnGameApp::DisplayKeyboardOptionsDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CAdvanced dialog(nullptr);
    dialog.DoModal();
}

void ZnGameApp::OnAdvanced()
{
    DisplayKeyboardOptionsDialog();
}
