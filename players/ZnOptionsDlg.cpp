#include "players/ZnOptionsDlg.h"

#include <cstdio>

#include "app/ZnGameApp.h"
#include "engine/core/Utf8Text.h"
#include "engine/core/ZnFiles.h"
#include "players/PlayerFiles.h"
#include "resources/resource.h"
#include "ui/MessageDlg.h"
#include "ui/YesNoDlg.h"
#include "ui/ZnQuestionDlg.h"

BEGIN_MESSAGE_MAP(ZnOptionsDlg, CBasicOptionsDlg)
    ON_BN_CLICKED(IDC_PLAYER_NEW, &ZnOptionsDlg::OnNewPlayer)
    ON_BN_CLICKED(IDC_PLAYER_RENAME, &ZnOptionsDlg::OnRename)
    ON_BN_CLICKED(IDC_PLAYER_DELETE, &ZnOptionsDlg::OnDelete)
    ON_BN_CLICKED(IDC_PLAYER_CLEAR, &ZnOptionsDlg::OnClear)
END_MESSAGE_MAP()

ZnOptionsDlg::ZnOptionsDlg(ZnGameApp* app) : CBasicOptionsDlg(app, IDD_PLAYER_OPTIONS, nullptr)
{
    ZnString file;
    GetPut(CURRENT_PLAYER_VALUE, file, DEFAULT_PLAYER_FILE);
    // The upper-case copy serves only the extension test, so "anna.plr" passes and `file` keeps
    // its own spelling.
    ZnString upper(file);
    upper.toupper();
    // Not a player file, or not one inside the data folder: start over with the default player.
    if (!upper.tailequ(".PLR") || !IsPlainPlayerFileName(file)) {
        file = DEFAULT_PLAYER_FILE;
        Put(CURRENT_PLAYER_VALUE, file);
    }
    m_currentPlayerFile = file;
}

void ZnOptionsDlg::DoDataExchange(CDataExchange* dx)
{
    CBasicOptionsDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_PLAYER_LIST, m_playerList);
}

BOOL ZnOptionsDlg::OnInitDialog()
{
    CBasicOptionsDlg::OnInitDialog();
    m_players = ZnInifile::LoadAllInifiles(m_app->DatDir(), "*.plr", false);
    int index = 0;
    for (POSITION pos = m_players.GetHeadPosition(); pos; ++index) {
        const ZnInifile& player = m_players.GetNext(pos);
        m_playerList.AddString(PlayerNameIn(player));
        if (ExtractFileNameAndExt(player.Path()).equi(m_currentPlayerFile))
            m_playerList.SetCurSel(index);
    }
    return TRUE;
}

ZnInifile* ZnOptionsDlg::PlayerFile(int index)
{
    // The result points at the list's own element, so a change made through it is seen by later
    // reads of the list. It must not be used once that element has been removed.
    const POSITION pos = m_players.FindIndex(index);
    return pos ? &m_players.GetAt(pos) : nullptr;
}

bool ZnOptionsDlg::DefaultPlayerSelected()
{
    // The file name decides, not the name shown. With nothing selected the result is false, so
    // callers still have to handle a missing selection themselves.
    const ZnInifile* player = PlayerFile(m_playerList.GetCurSel());
    return player && ExtractFileNameAndExt(player->Path()).equi(DEFAULT_PLAYER_FILE);
}

bool ZnOptionsDlg::NameFree(const ZnString& name) const
{
    for (POSITION pos = m_players.GetHeadPosition(); pos;)
        if (PlayerNameIn(m_players.GetNext(pos)).equi(name))
            return false;
    return true;
}

// The text returned becomes the next prompt of the question box, which is why it ends by asking
// for another name. `separator` lets the caller put that request on the same line or on a new one.
CString ZnOptionsDlg::Refusal(const ZnString& name, const char* separator) const
{
    // Spaces at the ends and line breaks would not survive the player file.
    if (!ZnInifile::IsStorable("Params", "Name", name))
        return "The player name " + name + " cannot be stored." + separator +
               "Please Enter a Name without spaces at its ends :";
    if (!NameFree(name))
        return "The player name " + name + " is already used." + separator + "Please Enter a New Name :";
    return CString();
}

void ZnOptionsDlg::CreatePlayer(const ZnString& name)
{
    // Files the list left out (unreadable ones) keep their numbers too, so a
    // new player never takes over an existing file.
    std::vector<ZnString> taken;
    // A file found both in the list and on disk is entered twice, which does no harm: its slot is
    // just marked again. With PLAYER0.PLR listed and PLAYER1.PLR only on disk, the new file is
    // PLAYER2.PLR.
    for (POSITION pos = m_players.GetHeadPosition(); pos;)
        taken.push_back(m_players.GetNext(pos).Path());
    for (const ZnString& path : FindFiles(m_app->DatDir(), "*.plr"))
        taken.push_back(path);
    const ZnString fileName = NewPlayerFileName(taken);
    if (fileName.IsEmpty())
        return;  // all 100 numbers are in use

    ZnInifile player(m_app->DatDir() + fileName, false, true);
    player.PutValue("Params", "Name", name);
    m_players.AddTail(player);
    m_playerList.AddString(name);
    // The new player was added at the end of both lists, so the last index selects it, and OnOK
    // will store it unless another entry is chosen first.
    m_playerList.SetCurSel(m_playerList.GetCount() - 1);
}

void ZnOptionsDlg::OnNewPlayer()
{
    ZnQuestionDlg ask(nullptr);
    ask.m_prompt = "Enter New Player Name :";
    while (ask.DoModal() == IDOK) {
        const ZnString name(Utf8FromAnyText(ask.m_answer.str()));  // stored as UTF-8
        if (name.IsEmpty()) {
            MessageBeep(0);
            continue;
        }
        const CString refusal = Refusal(name, " ");
        if (refusal.IsEmpty()) {
            CreatePlayer(name);
            break;
        }
        ask.m_prompt = refusal;
    }
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void ZnOptionsDlg::OnRename()
{
    if (DefaultPlayerSelected()) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageDlg("Cannot rename default player", nullptr).DoModal();
        return;
    }
    if (m_players.IsEmpty()) {
        MessageDlg("There are no defined players.", nullptr).DoModal();
        return;
    }
    const int selected = m_playerList.GetCurSel();
    ZnInifile* player = PlayerFile(selected);
    if (!player) {
        MessageBeep(0);  // players, but none chosen: nothing to rename
        return;
    }
    CString old;
    m_playerList.GetLBText(selected, old);
    ZnQuestionDlg ask(nullptr);
    ask.m_prompt = "Rename player " + old + " to :";
    while (ask.DoModal() == IDOK) {
        const ZnString name(Utf8FromAnyText(ask.m_answer.str()));  // stored as UTF-8
        if (name.IsEmpty()) {
            MessageBeep(0);
            continue;
        }
        const CString refusal = Refusal(name, "\n");
        if (refusal.IsEmpty()) {
            player->PutValue("Params", "Name", name);
            m_playerList.InsertString(selected, name);
            m_playerList.DeleteString(selected + 1);
            m_playerList.SetCurSel(selected);
            break;
        }
        ask.m_prompt = refusal;
    }
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void ZnOptionsDlg::OnDelete()
{
    if (DefaultPlayerSelected()) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageDlg("Cannot delete default player", nullptr).DoModal();
        return;
    }
    if (m_players.IsEmpty()) {
        MessageDlg("There are no players defined!", nullptr).DoModal();
        return;
    }
    const int selected = m_playerList.GetCurSel();
    const POSITION pos = m_players.FindIndex(selected);
    if (!pos) {
        MessageBeep(0);  // players, but none chosen: nothing to delete
        return;
    }
    CString name;
    m_playerList.GetLBText(selected, name);
    YesNoDlg ask(nullptr);
    ask.m_caption = "";
    ask.m_text = "Do you really want to delete player:\n\"" + name + "\"";
    if (ask.DoModal() == IDOK) {
        const ZnString path = m_players.GetAt(pos).Path();
        m_playerList.DeleteString(static_cast<UINT>(selected));
        m_players.RemoveAt(pos);
        // Only ever a file directly inside the data folder.
        const ZnString fileName = ExtractFileNameAndExt(path);
        if (ExtractDirectory(path) == m_app->DatDir() && IsPlainPlayerFileName(fileName))
            RemoveFile(path);
        m_playerList.SetCurSel(0);
    }
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void ZnOptionsDlg::OnClear()
{
    const int selected = m_playerList.GetCurSel();
    CString name;
    if (selected >= 0)
        m_playerList.GetLBText(selected, name);
    YesNoDlg ask(nullptr);
    ask.m_caption = "Confirm clear history";
    ask.m_text = "Are you sure you want to clear " + name + "'s history?";
    MessageBeep(MB_ICONEXCLAMATION);
    // Only the "Progress" section goes. The name under "Params" stays, so the player remains in
    // the list, and the default player can be cleared too.
    if (ask.DoModal() == IDOK && selected != -1)
        if (ZnInifile* player = PlayerFile(selected))
            player->DeleteSection("Progress");
}

void ZnOptionsDlg::OnOK()
{
    // With no entry selected, the name settled in the constructor is kept and stored again.
    if (const ZnInifile* player = PlayerFile(m_playerList.GetCurSel()))
        m_currentPlayerFile = ExtractFileNameAndExt(player->Path());
    Put(CURRENT_PLAYER_VALUE, m_currentPlayerFile);
    CBasicOptionsDlg::OnOK();
}
