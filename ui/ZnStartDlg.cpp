#include "ui/ZnStartDlg.h"

#include "app/MakerSettings.h"
#include "app/ZnGameApp.h"
#include "engine/core/ZnSettings.h"
#include "engine/core/ZnShell.h"
#include "engine/render/Vexel.h"
#include "platform/dialogs/ModuleState.h"
#include "players/PlayerFiles.h"
#include "resources/resource.h"
#include "ui/GotoPage.h"

BEGIN_MESSAGE_MAP(ZnStartDlg, CDialog)
    ON_BN_CLICKED(IDC_START_PLAY, &ZnStartDlg::OnPlay)
    ON_BN_CLICKED(IDC_START_OPTIONS, &ZnStartDlg::OnOptions)
    ON_BN_CLICKED(IDC_START_HELP, &ZnStartDlg::OnInstructions)
    ON_BN_CLICKED(IDC_START_TELL_A_FRIEND, &ZnStartDlg::OnTellAFriend)
    ON_BN_CLICKED(IDC_START_OTHER_GAMES, &ZnStartDlg::OnOtherGames)
END_MESSAGE_MAP()

ZnStartDlg::ZnStartDlg(ZnGameApp* app, CWnd* parent)
    : CDialog(IDD_START, parent), ZnReg(*app, ""), m_app(app)
{
    // Created with the game's own choice, not the options dialog's default.
    GetPut(ZnSettings::AutoEnable3D.name, m_3d, app->AutoEnable3DDefault() ? 1 : 0);
    m_engineText = CString("Graphics Engine: ") + VEXEL::EngineVersionString();
}

void ZnStartDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_START_LOGO, m_logo);
}

BOOL ZnStartDlg::OnInitDialog()
{
    // Has to come first: its data exchange attaches m_logo to the control that LoadDib then draws
    // in.
    CDialog::OnInitDialog();
    m_logo.RemoveDib();
    m_logo.LoadDib(m_app->RootDir() + "logodlg.bmp");

    const CString title = m_app->GameName() + " (Version: " + m_app->Version() + ")";
    if (ShowCurrentPlayer)
        ShowPlayerLine();
    SetDlgItemText(IDC_START_ENGINE, m_engineText);
    SetWindowText(title);

    if (m_app->HideInstructions())
        HideInstructionsButton();
    HideLastRowWithoutGameIni();
    return TRUE;
}

void ZnStartDlg::ShowPlayerLine()
{
    const ZnString file = GetPutCurrentPlayerFile(*this);
    m_playerFile = ZnInifile(m_app->DatDir() + file, false, true);
    ZnString name = PlayerNameIn(m_playerFile);
    if (name.IsEmpty()) {
        name = "Default Player";
        m_playerFile.PutValue("Params", "Name", name);
    }
    SetDlgItemText(IDC_START_PLAYER, "Current Player: " + name);
}

// "Quit" and "Options" share the row of the three buttons, meeting 4 pixels
// apart at its middle.
void ZnStartDlg::HideInstructionsButton()
{
    CWnd* quit = GetDlgItem(IDCANCEL);
    CWnd* options = GetDlgItem(IDC_START_OPTIONS);
    CWnd* help = GetDlgItem(IDC_START_HELP);
    // If one of the controls is absent, the row stays as it is.
    if (!quit || !options || !help)
        return;
    RECT q, h;
    quit->GetWindowRect(&q);
    ScreenToClient(&q);
    help->GetWindowRect(&h);
    ScreenToClient(&h);
    // The middle of the whole row: with q.left 10 and h.right 210, m is 110, "Quit" spans 10 to
    // 108 and "Options" 112 to 210.
    const int m = (q.left + h.right) / 2;
    help->ShowWindow(SW_HIDE);
    quit->MoveWindow(q.left, q.top, (m - 2) - q.left, q.bottom - q.top, TRUE);
    options->MoveWindow(m + 2, q.top, h.right - (m + 2), q.bottom - q.top, TRUE);
}

// Without anything to tell a friend about nor other games to show, the last
// row goes and the dialog gets shorter by its height.
void ZnStartDlg::HideLastRowWithoutGameIni()
{
    const ZnInifile ini = GameIni(*m_app);
    if (ini.SectionExists("TellAFriend") || ini.SectionExists("OtherGames"))
        return;
    CWnd* tell = GetDlgItem(IDC_START_TELL_A_FRIEND);
    CWnd* other = GetDlgItem(IDC_START_OTHER_GAMES);
    CWnd* engine = GetDlgItem(IDC_START_ENGINE);
    if (!tell || !other || !engine)
        return;
    RECT t;
    tell->GetWindowRect(&t);
    const int d = t.bottom - t.top;
    tell->ShowWindow(SW_HIDE);
    other->ShowWindow(SW_HIDE);

    RECT e;
    engine->GetWindowRect(&e);
    ScreenToClient(&e);
    engine->MoveWindow(e.left, e.top - d, e.right - e.left, e.bottom - e.top, TRUE);
    RECT w;
    GetWindowRect(&w);
    MoveWindow(w.left, w.top, w.right - w.left, (w.bottom - w.top) - d, TRUE);
}

void ZnStartDlg::ShowEngineText()
{
    m_engineText = CString("Graphics Engine: ") + VEXEL::EngineVersionString();
    SetDlgItemText(IDC_START_ENGINE, m_engineText);
}

void ZnStartDlg::OnPlay()
{
    if ((m_app->Supports3D() && m_3d == 1) || m_3d == 0) {
        ZnReg display(*m_app, ZnSettings::DisplayKey);
        display.Delete(ZnSettings::Is3D.name);
        display.Close();
        VEXEL::AutoEnable3D(m_3d == 1);
    }
    EndDialog(0);
}

void ZnStartDlg::OnOptions()
{
    {
        CWaitCursor wait;
        m_app->DisplayOptionsDialog();
    }
    ShowEngineText();
    GotoDlgCtrl(GetDlgItem(IDC_START_PLAY));
    DWORD setting = 0;
    if (Get(ZnSettings::AutoEnable3D.name, setting))
        m_3d = setting;
}

void ZnStartDlg::OnInstructions()
{
    m_app->ShowInstructions();
}

void ZnStartDlg::OnTellAFriend()
{
    const ZnInifile ini = GameIni(*m_app);
    HandMailOver("", ini.GetValue("TellAFriend", "Subject"), ini.GetValue("TellAFriend", "Body"));
}

void ZnStartDlg::OnOtherGames()
{
    {
        // The game's handler runs under the application's module state; ZnGameApp's own version
        // switches to the library's itself.
        AFX_MANAGE_STATE(AfxGetAppModuleState());
        m_app->OnOtherGames();
    }
    GotoDlgCtrl(GetDlgItem(IDC_START_PLAY));
}
