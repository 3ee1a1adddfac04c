// The maker's small dialogs as games show them (ZnGameDialogs.h).
#include "app/ZnGameApp.h"
#include "platform/dialogs/ModuleState.h"
#include "ui/Advertisements.h"
#include "ui/CFeedbackDlg.h"
#include "ui/ZnGameDialogs.h"

bool ZnRateGame(ZnGameApp& app)
{
    // The module state stays switched until the function returns, so it covers the whole run of
    // the form.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return SendFeedback(app, app.GameName());
}

int ZnShowOtherTitles(ZnGameApp& app, bool offerRating)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CAdvertisement dialog(&app, nullptr);
    // Set between construction and DoModal, so the choice is in place before the window is
    // created.
    dialog.OfferRating = offerRating;
    return static_cast<int>(dialog.DoModal());
}

int ZnShowNewsletterOffer(ZnGameApp& app, bool offerRating)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CAdvertisement2Dlg dialog(nullptr);
    // As in ZnShowOtherTitles, this has to come before DoModal.
    dialog.OfferRating = offerRating;
    return static_cast<int>(dialog.DoModal());
}
