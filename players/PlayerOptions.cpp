// The options dialog of single-player games.
#include "app/ZnGameApp.h"
#include "players/ZnOptionsDlg.h"

CDialog* ZnSinglePlayerGameApp::GetOptionsDialog()
{
    return new ZnOptionsDlg(this);
}
