/*
 * Shows a dialog straight from its template, adds sample contents once the base class has set it
 * up, and ends it on a push button.
 */
#include "tools/dialogview/TemplateViewDlg.h"

TemplateViewDlg::TemplateViewDlg(const DialogTemplate& dialogTemplate, bool samples)
    : CDialog(&dialogTemplate, nullptr), m_template(dialogTemplate), m_samples(samples)
{
}

BOOL TemplateViewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_samples)
        FillSamples();
    return TRUE;
}

void TemplateViewDlg::OnOK()
{
    EndDialog(IDOK);
}

BOOL TemplateViewDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    bool button = false;
    for (const DlgControl& c : m_template.controls)
        if (c.id == id)
            button = c.kind == DlgControlKind::PushButton || c.kind == DlgControlKind::DefPushButton;
    // OK, Cancel and notifications other than a click go to the base class; another push button
    // becomes the dialog's result.
    if (button && HIWORD(wParam) == BN_CLICKED && id != IDOK && id != IDCANCEL) {
        EndDialog(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
