// ZnGameApp::WWW_SendHighScoreTable: runs the "Internet Highscores" dialog for
// one local table.
#include "app/MakerSettings.h"
#include "engine/core/ZnReg.h"
#include "engine/core/ZnSettings.h"
#include "engine/render/Vexel.h"
#include "platform/dialogs/ModuleState.h"
#include "scores/CInternetHighscoresDlg.h"
#include "scores/ScoreRequestText.h"

void ZnGameApp::WWW_SendHighScoreTable(ZnString table)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // In full screen the dialog would sit behind the game's window.
    const bool hidden = !VEXEL::IsWindowed();
    if (hidden)
        MinimizeAndHide();

    DWORD quillmar = 0;
    bool isQuillmar = ZnConstReg(Key(), "").Get(ZnSettings::Quillmar.name, quillmar) && quillmar != 0;

    CInternetHighscoresDlg dlg(nullptr);
    dlg.gameIdentity = ScoreGameIdentity(GameName(), Version(), isQuillmar);
    dlg.tableName = table;
    // A game may name its own score site beside its score pages.
    ZnString site = GameIniValue(*this, "URLS", "ScoreSite");
    if (!site.IsEmpty()) {
        if (!site.tailequ("/"))
            site += "/";
        dlg.site = site;
    }
    dlg.DoModal();
    if (hidden)
        ShowMinimized();
}
