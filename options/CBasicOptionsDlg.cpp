/*
 * Lets the player change the sound, screen and drawing technology options. The constructor loads
 * the stored values into members, DoDataExchange moves them between members and controls, and OnOK
 * saves them. Only the music volume is applied while the dialog is open, so its opening value is
 * kept for OnCancel to put back. m_ready holds that live path shut until OnInitDialog has set up
 * the controls.
 */
#include "options/CBasicOptionsDlg.h"

#include <algorithm>

#include "app/ZnGameApp.h"
#include "engine/core/ZnSettings.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "platform/dialogs/Controls.h"
#include "platform/dialogs/ModuleState.h"
#include "resources/resource.h"

namespace {

int Volume(int value)
{
    // A stored value may lie outside the slider's range: 130 becomes 100 and -5 becomes 0.
    return std::clamp(value, 0, 100);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBasicOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_OPT_ENABLE_MUSIC, &CBasicOptionsDlg::OnEnableMusic)
    ON_BN_CLICKED(IDC_OPT_ENABLE_SOUNDS, &CBasicOptionsDlg::OnEnableSounds)
    ON_BN_CLICKED(IDC_OPT_ADVANCED, &CBasicOptionsDlg::OnAdvanced)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_OPT_MUSIC_VOLUME, &CBasicOptionsDlg::OnCustomDrawMusic)
END_MESSAGE_MAP()

CBasicOptionsDlg::CBasicOptionsDlg(ZnGameApp* app, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), ZnReg(*app, ""), m_app(app)
{
    const ZnSoundSettings sound = ZnSettings::LoadSound(*this, m_app->UsesSoundLibrary());
    m_effectsEnabled = sound.effectsEnabled;
    m_musicEnabled = sound.musicEnabled;
    m_musicVolume = sound.musicVolume;
    m_effectsVolume = sound.effectsVolume;
    GetPut(ZnSettings::AutoEnable3D.name, m_storedTechnology, ZnSettings::AutoEnable3D.number);
    // The stored number is kept beside the radio index. A stored 7 matches no button, the index
    // reads back as -1, and OnOK then saves the 7 again.
    m_technology = static_cast<int>(m_storedTechnology);
    m_musicVolumeAtOpen = m_musicVolume;

    ZnReg display(*this, ZnSettings::DisplayKey);
    DWORD screenMode = ZnSettings::ScreenMode.number;
    display.GetPut(ZnSettings::ScreenMode.name, screenMode, ZnSettings::ScreenMode.number);
    // Index 0 is the full-screen button, so a stored 0 selects index 1 and any other value index
    // 0. OnOK turns the index back the same way.
    m_screenChoice = screenMode == 0 ? 1 : 0;
}

CBasicOptionsDlg::~CBasicOptionsDlg() = default;

void CBasicOptionsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_OPT_ENABLE_MUSIC, m_musicEnabled);
    DDX_Check(dx, IDC_OPT_ENABLE_SOUNDS, m_effectsEnabled);
    DDX_Slider(dx, IDC_OPT_MUSIC_VOLUME, m_musicVolume);
    // A radio group is named by its first button; the member holds the index within the group, or
    // -1 when none is checked.
    DDX_Radio(dx, IDC_OPT_FULL_SCREEN, m_screenChoice);
    DDX_Radio(dx, IDC_OPT_DIRECT_DRAW, m_technology);
    DDX_Slider(dx, IDC_OPT_SOUND_VOLUME, m_effectsVolume);
}

BOOL CBasicOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    const int sliders[][2] = {{IDC_OPT_SOUND_VOLUME, m_effectsVolume}, {IDC_OPT_MUSIC_VOLUME, m_musicVolume}};
    for (const auto& s : sliders)
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(s[0]))) {
            slider->SetRange(0, 100, TRUE);
            slider->SetPos(Volume(s[1]));
            slider->SetPageSize(10);
        }
    // A slider is usable only while its kind of sound is on; the two click handlers keep to the
    // same rule.
    if (CWnd* w = GetDlgItem(IDC_OPT_SOUND_VOLUME))
        w->EnableWindow(m_effectsEnabled != 0);
    if (CWnd* w = GetDlgItem(IDC_OPT_MUSIC_VOLUME))
        w->EnableWindow(m_musicEnabled != 0);

    if (!m_app->Supports3D())
        HideTechnology();
    if (m_app->HasAdvancedOptions())
        if (CWnd* w = GetDlgItem(IDC_OPT_ADVANCED))
            w->ShowWindow(SW_SHOW);
    // Only the enable boxes go. The volume sliders stay, since a game that plays its own sound
    // still keeps its volumes.
    if (!m_app->UsesSoundLibrary())
        for (int id : {IDC_OPT_ENABLE_SOUNDS, IDC_OPT_ENABLE_MUSIC})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);

    // Set last: a slider drawing itself earlier would make OnCustomDrawMusic read half-prepared
    // controls back into the members.
    m_ready = true;
    return TRUE;
}

// Hides the technology group and closes the gap by its height h. With h = 60, a button at y = 250
// moves to 190 and a dialog 300 high shrinks to 240. It must run only once for a dialog, as each
// call would take off h again.
void CBasicOptionsDlg::HideTechnology()
{
    CWnd* technology = GetDlgItem(IDC_OPT_TECHNOLOGY);
    if (!technology)
        return;
    RECT r;
    technology->GetWindowRect(&r);
    const int h = r.bottom - r.top;
    for (int id : {IDC_OPT_TECHNOLOGY, IDC_OPT_DIRECT_DRAW, IDC_OPT_AUTO_3D})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);
    for (int id : {IDC_OPT_ADVANCED, IDCANCEL, IDOK})
        if (CWnd* w = GetDlgItem(id)) {
            w->GetWindowRect(&r);
            // GetWindowRect gives screen coordinates, but a child window is moved in its parent's
            // client coordinates.
            ScreenToClient(&r);
            w->MoveWindow(r.left, r.top - h, r.right - r.left, r.bottom - r.top);
        }
    if (CWnd* graphics = GetDlgItem(IDC_OPT_GRAPHICS)) {
        graphics->GetWindowRect(&r);
        ScreenToClient(&r);
        graphics->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top - h);
    }
    // The dialog itself is placed in screen coordinates, so its rectangle is used unconverted.
    GetWindowRect(&r);
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top - h);
}

void CBasicOptionsDlg::OnEnableMusic()
{
    // Reads the new state of the check box into m_musicEnabled before it is used.
    UpdateData(TRUE);
    if (CWnd* w = GetDlgItem(IDC_OPT_MUSIC_VOLUME))
        w->EnableWindow(m_musicEnabled != 0);
}

void CBasicOptionsDlg::OnEnableSounds()
{
    UpdateData(TRUE);
    if (CWnd* w = GetDlgItem(IDC_OPT_SOUND_VOLUME))
        w->EnableWindow(m_effectsEnabled != 0);
}

// Comes whenever the slider draws itself, also while it is dragged: the
// player hears the new music volume at once.
void CBasicOptionsDlg::OnCustomDrawMusic(NMHDR*, LRESULT* result)
{
    if (m_ready) {
        // Brings the slider's current position into m_musicVolume; without it the old volume would
        // be set again.
        UpdateData(TRUE);
        ZnMidi::SetDefaultVolume(m_musicVolume);
    }
    *result = 0;
}

void CBasicOptionsDlg::OnAdvanced()
{
    // The game's handler runs under the application's module state, which lasts until this
    // function returns.
    AFX_MANAGE_STATE(AfxGetAppModuleState());
    m_app->OnAdvanced();
}

void CBasicOptionsDlg::OnCancel()
{
    // The music volume is the only setting changed while the dialog was open, so it alone is put
    // back.
    ZnMidi::SetDefaultVolume(m_musicVolumeAtOpen);
    EndDialog(IDCANCEL);
}

void CBasicOptionsDlg::OnOK()
{
    // Must precede the saving below, which takes its values from the members and not from the
    // controls.
    UpdateData(TRUE);
    const bool soundLibrary = m_app->UsesSoundLibrary();
    const ZnSoundSettings sound{.effectsEnabled = m_effectsEnabled,
                                .musicEnabled = m_musicEnabled,
                                .musicVolume = m_musicVolume,
                                .effectsVolume = m_effectsVolume};
    ZnSettings::SaveSound(*this, sound, soundLibrary);
    // The effects volume takes effect only here, while the music volume has followed its slider.
    if (soundLibrary)
        ZnWave::SetDefaultVolume(m_effectsVolume);
    // No button checked: the player has not chosen (the group is hidden, or
    // the stored value is neither choice). What the render kernel reads stays.
    Put(ZnSettings::AutoEnable3D.name, m_technology < 0 ? m_storedTechnology : static_cast<DWORD>(m_technology));
    ZnReg display(*this, ZnSettings::DisplayKey);
    display.Put(ZnSettings::ScreenMode.name, static_cast<DWORD>(m_screenChoice == 0 ? 1 : 0));
    EndDialog(IDOK);
}
