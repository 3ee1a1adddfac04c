/*
 * Holds the table that pairs each control kind with its name, and the lookups by kind and by
 * control id.
 */
#include "platform/dialogs/DialogTemplate.h"

const DlgControlKindName kDlgControlKindNames[] = {
    {DlgControlKind::PushButton, "PushButton"},
    {DlgControlKind::DefPushButton, "DefPushButton"},
    {DlgControlKind::CheckBox, "CheckBox"},
    {DlgControlKind::RadioButton, "RadioButton"},
    {DlgControlKind::GroupBox, "GroupBox"},
    {DlgControlKind::Text, "Text"},
    {DlgControlKind::Picture, "Picture"},
    {DlgControlKind::Edit, "Edit"},
    {DlgControlKind::ComboBox, "ComboBox"},
    {DlgControlKind::ListBox, "ListBox"},
    {DlgControlKind::Slider, "Slider"},
};
// Counted here because the header declares the array without a size, so sizeof works only beside
// the definition.
const std::size_t kDlgControlKindCount = sizeof(kDlgControlKindNames) / sizeof(kDlgControlKindNames[0]);

const char* DlgControlKindToName(DlgControlKind kind)
{
    for (std::size_t i = 0; i < kDlgControlKindCount; ++i)
        if (kDlgControlKindNames[i].kind == kind)
            return kDlgControlKindNames[i].name;
    return "?";
}

// The first match in tab order wins, which matters for -1, an id several controls may share. The
// pointer goes into controls and is invalid once that vector reallocates.
const DlgControl* DialogTemplate::Find(int controlId) const
{
    for (const DlgControl& c : controls)
        if (c.id == controlId)
            return &c;
    return nullptr;
}
