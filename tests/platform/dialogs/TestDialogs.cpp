#include "tests/platform/dialogs/TestDialogs.h"

// The test program's own templates, in the program's module state.
static ZnResourceRegistration registerTestTemplates({&kForm, &kNested});

BEGIN_MESSAGE_MAP(FormDlg, CDialog)
    ON_BN_CLICKED(kOpenInner, &FormDlg::OnOpenInner)
    ON_NOTIFY(NM_CUSTOMDRAW, kVolume, &FormDlg::OnDrawVolume)
END_MESSAGE_MAP()

void FormDlg::OnOpenInner()
{
    InnerDlg inner;
    inner.name = name;
    innerResult = static_cast<int>(inner.DoModal());
    innerName = inner.name;
}
