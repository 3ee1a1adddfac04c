// The start dialog and the other-games dialog as the application shows them.
#include "app/ZnGameApp.h"
#include "platform/dialogs/ModuleState.h"
#include "ui/Advertisements.h"
#include "ui/GotoPage.h"
#include "ui/ZnStartDlg.h"

unsigned int ZnGameApp::DisplayStartDialog(bool skipDialog)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Comes before the skipDialog test, so the first-run work happens even when no dialog is
    // shown.
    if (FirstExecutionMarkerExists(GameName() + "firstexec")) {
        // Holds only to the end of this block; the dialog below runs under the static module state
        // again.
        AFX_MANAGE_STATE(AfxGetAppModuleState());
        OnFirstExecution();
    }
    if (skipDialog)
        return 1;
    // The dialog is deleted here, so GetStartDialog must return one made with new.
    CDialog* dialog = GetStartDialog();
    const INT_PTR result = dialog->DoModal();
    delete dialog;
    // A negative result would wrap: -1 becomes 4294967295.
    return static_cast<unsigned int>(result);
}

CDialog* ZnGameApp::GetStartDialog()
{
    return new ZnStartDlg(this, nullptr);
}

CDialog* ZnSinglePlayerGameApp::GetStartDialog()
{
    auto* dialog = new ZnStartDlg(this, nullptr);
    dialog->ShowCurrentPlayer = true;
    return dialog;
}

void ZnGameApp::ShowInstructions()
{
    GotoPage(*this, RootDir() + "Docs\\Instructions.html", true);
}

void ZnGameApp::OnOtherGames()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CAdvertisement3Dlg dialog(nullptr);
    dialog.DoModal();
}
