// TemplateViewDlg: shows one dialog template with no dialog code behind it,
// so that its layout can be looked at in a real window.
//
// With samples on, the controls that dialogs fill at run time (message texts,
// player lists, the start dialog's title, pictures) get typical contents, so
// the window looks as a player would see it. Any push button closes the
// dialog with its id.
#pragma once

#include <memory>
#include <vector>

#include "platform/dialogs/CDialog.h"

class TemplateViewDlg : public CDialog {
public:
    // `dialogTemplate` must outlive the dialog.
    TemplateViewDlg(const DialogTemplate& dialogTemplate, bool samples);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;  // ends without data exchange: there are no members

private:
    // Puts typical run-time contents into the controls of a library template
    // (nothing for templates it does not know).
    void FillSamples();
    void ShowPlaceholderPicture(int id);
    void ShowAsLink(int id);

    const DialogTemplate& m_template;
    bool m_samples;
    std::vector<std::unique_ptr<CWnd>> m_bound;  // pictures and links bound to their controls
};
