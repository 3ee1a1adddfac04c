#include "ui/Advertisements.h"

#include "app/MakerSettings.h"
#include "app/ZnGameApp.h"
#include "resources/resource.h"
#include "ui/CFeedbackDlg.h"
#include "ui/GotoPage.h"

namespace {

// The cast is unchecked: it relies on the running application object being a ZnGameApp.
ZnGameApp& App()
{
    return *static_cast<ZnGameApp*>(ZnGetApp());
}

// Empties the picture, then shows RootDir() + `file` in it (nothing when it
// cannot be read).
void ShowPicture(CDIBStatic& picture, const char* file)
{
    picture.m_DIB.Free();
    picture.UpdateDib();
    picture.LoadDib(App().RootDir() + file);
    picture.UpdateDib();
}

// Leaves out the rating button: hidden, and the dialog shorter at the
// bottom by its height (it has the last row to itself).
void RemoveRatingButton(CDialog& dialog)
{
    // A dialog without the button keeps its size.
    CWnd* rate = dialog.GetDlgItem(IDC_AD_RATE);
    if (!rate)
        return;
    // Both rectangles are in screen coordinates, and only the button's height is used: a 300-pixel
    // dialog with a 24-pixel button becomes 276 high, its top left corner staying put.
    RECT button, window;
    rate->GetWindowRect(&button);
    rate->ShowWindow(SW_HIDE);
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, window.right - window.left,
                      (window.bottom - window.top) - (button.bottom - button.top), TRUE);
}

}  // namespace

// --- The maker's other games and news archive.

CAdvertisement3Dlg::CAdvertisement3Dlg(CWnd* parent) : CDialog(IDD_OTHER_GAMES, parent) {}

void CAdvertisement3Dlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OTHER_GAMES_NEWS_LINK, m_newsLink);
    DDX_Control(dx, IDC_OTHER_GAMES_SITE_LINK, m_siteLink);
}

BOOL CAdvertisement3Dlg::OnInitDialog()
{
    // Must come first: the link members are bound to their controls in here, and the calls below
    // work on those controls.
    CDialog::OnInitDialog();
    const ZnString site = MakerWebSite(App());
    const ZnString news = MakerNewsArchive(App());
    m_siteLink.SetWindowText(site);
    m_siteLink.SetURL(site);
    m_newsLink.SetWindowText(news);
    m_newsLink.SetURL(news);
    return TRUE;
}

// --- Other titles of the maker.

BEGIN_MESSAGE_MAP(CAdvertisement, CDialog)
    ON_BN_CLICKED(IDC_AD_RATE, &CAdvertisement::OnRate)
END_MESSAGE_MAP()

CAdvertisement::CAdvertisement(ZnGameApp* app, CWnd* parent) : CDialog(IDD_ADVERTISEMENT, parent), m_app(app) {}

void CAdvertisement::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_AD_PICTURE, m_picture);
}

BOOL CAdvertisement::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPicture(m_picture, "logoad.bmp");
    SetDlgItemText(IDC_AD_TEXT, GameIniValue(App(), "OtherGames", "Message"));
    if (!OfferRating)
        RemoveRatingButton(*this);
    return TRUE;
}

void CAdvertisement::OnOK()
{
    EndDialog(1);
    const ZnString url = GameIniValue(App(), "OtherGames", "URL");
    if (!url.IsEmpty())
        GotoPage(*m_app, url);
}

// The advertisement stays open behind the form, and whether feedback was sent makes no difference
// to it.
void CAdvertisement::OnRate()
{
    SendFeedback(*m_app, m_app->GameName());
}

// --- The newsletter invitation.

BEGIN_MESSAGE_MAP(CAdvertisement2Dlg, CDialog)
    ON_BN_CLICKED(IDC_AD_RATE, &CAdvertisement2Dlg::OnRate)
END_MESSAGE_MAP()

CAdvertisement2Dlg::CAdvertisement2Dlg(CWnd* parent) : CDialog(IDD_NEWSLETTER, parent) {}

void CAdvertisement2Dlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_AD_PICTURE, m_picture);
}

BOOL CAdvertisement2Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPicture(m_picture, "logonews.bmp");
    if (!OfferRating)
        RemoveRatingButton(*this);
    return TRUE;
}

void CAdvertisement2Dlg::OnOK()
{
    // Also when empty: the render kernel then opens nothing.
    GotoPage(App(), GameIniValue(App(), "URLS", "Newsletter"));
    EndDialog(1);
}

// SendFeedback adds " Feedback" to the name, so the subject ends in " Demo Feedback".
void CAdvertisement2Dlg::OnRate()
{
    SendFeedback(App(), App().GameName() - " Demo");
}
