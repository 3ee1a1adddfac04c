// CBasicOptionsDlg: the options dialog of sound, music, screen mode and
// display technology. Opening it stores every missing setting with its
// default; "Ok" stores the player's choices, "Cancel" stores nothing and puts
// the music volume back to what it was when the dialog opened. Moving the
// music slider is heard at once; the effects volume only after "Ok".
//
// The second base is the dialog's own handle on the game's registry key.
#pragma once

#include "engine/core/ZnReg.h"
#include "platform/dialogs/CDialog.h"

class ZnGameApp;

class CBasicOptionsDlg : public CDialog, public ZnReg {
public:
    // Reads the settings of `app` (storing missing ones) for template
    // `templateId` (1002, or 133 with the player group).
    CBasicOptionsDlg(ZnGameApp* app, UINT templateId, CWnd* parent);
    ~CBasicOptionsDlg() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnEnableMusic();
    afx_msg void OnEnableSounds();
    afx_msg void OnAdvanced();
    afx_msg void OnCustomDrawMusic(NMHDR* nmhdr, LRESULT* result);

    // Makes the dialog shorter by the "Technology" group's height (no 3D).
    void HideTechnology();

    int m_musicVolumeAtOpen = 70;
    int m_musicEnabled = 1;    // check box "Enable Music"
    int m_effectsEnabled = 1;  // check box "Enable Sound Effects"
    int m_musicVolume = 70;    // slider, 0 to 100
    int m_screenChoice = 0;    // 0 "Play Full Screen", 1 "Play In a Window"
    int m_technology = 1;      // 0 "Direct Draw (Older Machines)", 1 "Auto (Recommended)"
    int m_effectsVolume = 100; // slider, 0 to 100
    ZnGameApp* m_app;          // not owned

private:
    bool m_ready = false;  // the controls hold the members (slider drawing may read them)
    DWORD m_storedTechnology = 1;  // "AutoEnable3D" as read, written back when no choice is checked

    DECLARE_MESSAGE_MAP()
};
