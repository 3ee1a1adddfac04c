#include "scores/CInternetHighscoresDlg.h"

#include "app/MakerSettings.h"
#include "app/ZnGameApp.h"
#include "resources/resource.h"
#include "scores/ScoreKeys.h"
#include "ui/GotoPage.h"

namespace {

const UINT_PTR kTimer = 0;
const UINT kTimerMs = 500;
const char kCancelling[] = "Cancelling...";

}  // namespace

BEGIN_MESSAGE_MAP(CInternetHighscoresDlg, CDialog)
    ON_BN_CLICKED(IDC_HISCORE_RETRY, &CInternetHighscoresDlg::OnTryAgain)
    ON_BN_CLICKED(IDC_HISCORE_VIEW, &CInternetHighscoresDlg::OnViewScores)
END_MESSAGE_MAP()

CInternetHighscoresDlg::CInternetHighscoresDlg(CWnd* parent)
    : CDialog(IDD_INTERNET_HIGHSCORES, parent), site(zn_score_keys::kScoreSite)
{
}

CInternetHighscoresDlg::~CInternetHighscoresDlg()
{
    worker.Stop(INFINITE);
}

void CInternetHighscoresDlg::Enable(int id, bool enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CInternetHighscoresDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimer, kTimerMs, nullptr);
    m_timerRunning = true;
    StartRun();
    Enable(IDOK, false);
    Enable(IDC_HISCORE_VIEW, false);
    return TRUE;
}

void CInternetHighscoresDlg::StartRun()
{
    worker.status = ZnString("Connecting to Internet...");
    worker.gameIdentity = gameIdentity;
    worker.tableName = tableName;
    worker.site = site;
    worker.Start(0xFFFFFFFF);
}

void CInternetHighscoresDlg::OnTimer(UINT_PTR id)
{
    if (id != kTimer || !m_timerRunning)
        return;
    CString shown;
    GetDlgItemText(IDC_HISCORE_STATUS, shown);
    bool cancelling = shown.Compare(kCancelling) == 0;
    bool active = worker.IsActive();
    if (!cancelling)
        SetDlgItemText(IDC_HISCORE_STATUS, worker.status.Get());
    else if (!active)
        SetDlgItemText(IDC_HISCORE_STATUS, "Send canceled.");
    if (!active) {
        KillTimer(kTimer);
        m_timerRunning = false;
        Enable(IDC_HISCORE_VIEW, true);
        Enable(IDOK, true);
        Enable(IDCANCEL, false);
        if (!cancelling && worker.status.Get().Compare("Send failed.") == 0)
            Enable(IDC_HISCORE_RETRY, true);
    }
}

void CInternetHighscoresDlg::OnCancel()
{
    // Esc and the close box come here too. Once the run is over there is
    // nothing to cancel, and the result stays on show.
    if (!worker.IsActive())
        return;
    SetDlgItemText(IDC_HISCORE_STATUS, kCancelling);
    bool ended = worker.Stop(1000);
    // "Done" only once the worker has ended; if it has not yet, the timer
    // enables it when it has.
    if (ended)
        Enable(IDOK, true);
    Enable(IDCANCEL, false);
}

void CInternetHighscoresDlg::OnOK()
{
    // Enter presses the default button even while it is disabled: never end
    // with the worker running.
    if (worker.IsActive())
        return;
    EndDialog(IDOK);
}

void CInternetHighscoresDlg::OnTryAgain()
{
    if (worker.IsActive())
        return;
    Enable(IDC_HISCORE_RETRY, false);
    Enable(IDCANCEL, true);
    Enable(IDOK, false);
    Enable(IDC_HISCORE_VIEW, false);
    SetTimer(kTimer, kTimerMs, nullptr);
    m_timerRunning = true;
    StartRun();
}

void CInternetHighscoresDlg::OnViewScores()
{
    // The game's application object (the framework's current one is the
    // library's while its dialog runs).
    ZnGameApp* app = dynamic_cast<ZnGameApp*>(ZnGetApp());
    if (!app)
        return;
    GotoPage(*app, GameIniValue(*app, "URLS", "Highscores"));
}
