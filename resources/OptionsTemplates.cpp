// Templates of the options dialog (1002) and of the options dialog with the
// player group on top (133): the same controls, 46 units lower.
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

namespace {

constexpr int kOptionsWidth = 258;
constexpr int kOptionsHeight = 173;

// The controls of template 1002, `dy` units lower.
std::vector<DlgControl> OptionControls(int dy)
{
    std::vector<DlgControl> c = {
        // Sound: check boxes on one row, each volume slider in its own group below.
        {IDC_STATIC, K::GroupBox, "Sound Options", 4, 4, 244, 66, CS_GROUP},
        {IDC_OPT_ENABLE_SOUNDS, K::CheckBox, "Enable Sound Effects", 12, 15, 104, 10},
        {IDC_OPT_ENABLE_MUSIC, K::CheckBox, "Enable Music", 134, 15, 104, 10},
        {IDC_STATIC, K::GroupBox, "Sound Volume", 8, 28, 116, 36},
        {IDC_STATIC, K::Text, "Min", 14, 44, 16, 8},
        {IDC_OPT_SOUND_VOLUME, K::Slider, "", 32, 40, 68, 16},
        {IDC_STATIC, K::Text, "Max", 102, 44, 18, 8},
        {IDC_STATIC, K::GroupBox, "Music Volume", 128, 28, 116, 36},
        {IDC_STATIC, K::Text, "Min", 134, 44, 16, 8},
        {IDC_OPT_MUSIC_VOLUME, K::Slider, "", 152, 40, 68, 16},
        {IDC_STATIC, K::Text, "Max", 222, 44, 18, 8},
        // Graphics: the technology group sits last so that hiding it only
        // takes its height off the bottom.
        {IDC_OPT_GRAPHICS, K::GroupBox, "Graphics Options", 4, 74, 244, 72},
        {IDC_STATIC, K::GroupBox, "Appearance", 8, 84, 236, 26},
        {IDC_OPT_FULL_SCREEN, K::RadioButton, "Play Full Screen", 14, 96, 124, 10, CS_GROUP},
        {IDC_OPT_WINDOWED, K::RadioButton, "Play In a Window", 142, 96, 96, 10, CS_NOTABSTOP},
        {IDC_OPT_TECHNOLOGY, K::GroupBox, "Technology", 8, 114, 236, 26, CS_GROUP},
        {IDC_OPT_DIRECT_DRAW, K::RadioButton, "Direct Draw (Older Machines)", 14, 126, 124, 10, CS_GROUP},
        {IDC_OPT_AUTO_3D, K::RadioButton, "Auto (Recommended)", 142, 126, 96, 10, CS_NOTABSTOP},
        // Buttons below everything, "Ok" on the right as the default.
        {IDC_OPT_ADVANCED, K::PushButton, "Advanced ...", 4, 152, 60, 14, CS_GROUP | CS_HIDDEN},
        {IDCANCEL, K::PushButton, "Cancel", 140, 152, 50, 14},
        {IDOK, K::DefPushButton, "Ok", 198, 152, 50, 14},
    };
    for (DlgControl& control : c)
        control.y += dy;
    return c;
}

}  // namespace

const DialogTemplate& OptionsTemplate()
{
    static const DialogTemplate t = {
        IDD_OPTIONS, "Options", kOptionsWidth, kOptionsHeight, "MS Sans Serif", 8,
        DS_CAPTION | DS_SYSMENU | DS_MODALFRAME, OptionControls(0)};
    return t;
}

const DialogTemplate& PlayerOptionsTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d = {
            IDD_PLAYER_OPTIONS, "Options", kOptionsWidth, kOptionsHeight + PLAYER_GROUP_SHIFT, "MS Sans Serif", 8,
            DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
            {
                {IDC_STATIC, K::GroupBox, "Player Options", 4, 4, 244, 43},
                {IDC_STATIC, K::Text, "Select", 12, 17, 24, 10},
                {IDC_PLAYER_LIST, K::ComboBox, "", 38, 15, 146, 66, CS_VSCROLL},
                {IDC_PLAYER_NEW, K::PushButton, "New Player", 191, 15, 50, 12},
                {IDC_PLAYER_CLEAR, K::PushButton, "Clear", 29, 31, 50, 12},
                {IDC_PLAYER_RENAME, K::PushButton, "Rename", 81, 31, 50, 12},
                {IDC_PLAYER_DELETE, K::PushButton, "Delete", 133, 31, 50, 12},
            }};
        for (DlgControl& control : OptionControls(PLAYER_GROUP_SHIFT))
            d.controls.push_back(control);
        return d;
    }();
    return t;
}
