// ZnOptionsDlg: the options dialog of single-player games (template 133): a
// "Player Options" group on top of everything CBasicOptionsDlg offers.
//
// "New Player", "Rename", "Delete" and "Clear" change the player files at
// once; only the choice of the current player waits for "Ok", which stores
// the chosen player's file name as "CurrentPlayerFile". The default player
// ("Default Player.plr") can be neither renamed nor deleted.
#pragma once

#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "options/CBasicOptionsDlg.h"
#include "platform/dialogs/Controls.h"

class ZnOptionsDlg : public CBasicOptionsDlg {
public:
    explicit ZnOptionsDlg(ZnGameApp* app);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    afx_msg void OnNewPlayer();
    afx_msg void OnRename();
    afx_msg void OnDelete();
    afx_msg void OnClear();

private:
    // The player file of list entry `index`, or null.
    ZnInifile* PlayerFile(int index);
    bool DefaultPlayerSelected();
    // False when any player already has `name` (letter case ignored).
    bool NameFree(const ZnString& name) const;
    // The prompt that refuses `name`, or empty text when it can be taken.
    CString Refusal(const ZnString& name, const char* separator) const;
    void CreatePlayer(const ZnString& name);

    LIST<ZnInifile> m_players;     // one per list entry, same order
    CString m_currentPlayerFile;   // "CurrentPlayerFile" as the dialog was made
    CComboBox m_playerList;        // control 1004

    DECLARE_MESSAGE_MAP()
};
