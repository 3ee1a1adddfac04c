// ZnStartDlg: the launcher a game shows before play: logo, title with the
// version, graphics engine, optionally the current player, and the buttons
// "Play Now!" (ends with 0), "Quit" (2), "Options", "Help/Instructions",
// "Tell a friend about this game" and "Other Great Games".
#pragma once

#include "engine/core/ZnInifile.h"
#include "engine/core/ZnReg.h"
#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/CDialog.h"

class ZnGameApp;

class ZnStartDlg : public CDialog, public ZnReg {
public:
    // The dialog of `app` on template 138; reads (and creates with the game's
    // default) "AutoEnable3D".
    ZnStartDlg(ZnGameApp* app, CWnd* parent);

    // Show "Current Player: " with the current player's name.
    bool ShowCurrentPlayer = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnPlay();
    afx_msg void OnOptions();
    afx_msg void OnInstructions();
    afx_msg void OnTellAFriend();
    afx_msg void OnOtherGames();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPlayerLine();
    void HideInstructionsButton();
    void HideLastRowWithoutGameIni();
    void ShowEngineText();

    DWORD m_3d = 0;
    CDIBStatic m_logo;
    ZnInifile m_playerFile;
    ZnGameApp* m_app;
    CString m_engineText;
};
