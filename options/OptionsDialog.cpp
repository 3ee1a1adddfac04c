// The application's options operations: the options dialog and storing the
// sound library's state.
#include "app/ZnGameApp.h"
#include "engine/core/ZnSettings.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "options/CBasicOptionsDlg.h"
#include "platform/dialogs/ModuleState.h"
#include "resources/resource.h"

CDialog* ZnGameApp::GetOptionsDialog()
{
    // The caller owns the new dialog and must delete it.
    return new CBasicOptionsDlg(this, IDD_OPTIONS, nullptr);
}

unsigned ZnGameApp::DisplayOptionsDialog()
{
    // MFC looks up the dialog template in the current module, so the switch to this module's state
    // must come before the dialog is made; it lasts until the function returns.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::unique_ptr<CDialog> dialog(GetOptionsDialog());
    if (!dialog)
        return 0;
    // Only OK stores the player's choices, so a cancelled dialog skips the sync.
    if (dialog->DoModal() == IDOK)
        SyncOptionsWithRegistry();
    return 0;
}

void ZnGameApp::SaveCurrSoundOptions()
{
    // Without the sound library, the stored settings stay as they are.
    if (!UsesSoundLibrary())
        return;
    ZnSoundSettings sound;
    sound.musicEnabled = ZnMidi::Enabled() ? 1 : 0;
    sound.effectsEnabled = ZnWave::Enabled() ? 1 : 0;
    sound.musicVolume = ZnMidi::GetDefaultVolume();
    sound.effectsVolume = ZnWave::GetDefaultVolume();
    ZnSettings::SaveSound(*this, sound, true);
    WarnIfSettingsStoreUnwritable();
}
