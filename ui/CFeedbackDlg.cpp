/*
 * Asks the player to rate the game and turns the answers into the body of a mail. SendFeedback
 * drives it: it runs the dialog modally, and OnSend copies the controls into the members through
 * DoDataExchange before it ends the dialog with 1. Only after that result does SendFeedback call
 * FeedbackText, which reads nothing but those members, and pass the text to HandMailOver.
 */
#include "ui/CFeedbackDlg.h"

#include "app/MakerSettings.h"
#include "engine/core/ZnWinApp.h"
#include "resources/resource.h"
#include "ui/GotoPage.h"

BEGIN_MESSAGE_MAP(CFeedbackDlg, CDialog)
    ON_BN_CLICKED(IDC_FEEDBACK_SEND, &CFeedbackDlg::OnSend)
END_MESSAGE_MAP()

CFeedbackDlg::CFeedbackDlg(CWnd* parent) : CDialog(IDD_FEEDBACK, parent) {}

void CFeedbackDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Each id names the first button of its group, and the member receives the chosen button's
    // position counted from 0, so the order of the buttons in the dialog decides what Rating,
    // YesNo and Price print.
    DDX_Radio(dx, IDC_FEEDBACK_GAMEPLAY, m_gameplay);
    DDX_Radio(dx, IDC_FEEDBACK_GRAPHICS, m_graphics);
    DDX_Radio(dx, IDC_FEEDBACK_INTERFACE, m_interface);
    DDX_Radio(dx, IDC_FEEDBACK_MUSIC, m_music);
    DDX_Radio(dx, IDC_FEEDBACK_OVERALL, m_overall);
    DDX_Radio(dx, IDC_FEEDBACK_SOUND, m_soundEffects);
    DDX_Radio(dx, IDC_FEEDBACK_SHAREWARE_YES, m_purchasedShareware);
    DDX_Radio(dx, IDC_FEEDBACK_PRICE_EXPENSIVE, m_price);
    DDX_Radio(dx, IDC_FEEDBACK_PURCHASE_YES, m_wouldPurchase);
    DDX_Text(dx, IDC_FEEDBACK_COMMENTS, m_comments);
}

BOOL CFeedbackDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The default button stays the default but out of sight, so that Enter
    // never closes the dialog.
    if (CWnd* dummy = GetDlgItem(IDOK))
        dummy->MoveWindow(-1000, -1000, 10, 10, TRUE);
    return TRUE;
}

void CFeedbackDlg::OnOK() {}

void CFeedbackDlg::OnSend()
{
    // Must come before EndDialog: FeedbackText runs after the dialog has closed and sees only the
    // members.
    UpdateData(TRUE);
    EndDialog(1);
}

namespace {

// Index 0 gives "1" and index 4 gives "5"; a negative index, an unanswered row, gives "No
// opinion". The result ends with its own newline, so FeedbackText adds none.
CString Rating(int index)
{
    CString value;
    if (index < 0)
        value = "No opinion";
    else
        value.Format("%d", index + 1);
    CString line;
    line.Format("%s\n", value.c_str());
    return line;
}

const char* YesNo(int index)
{
    return index < 0 ? "Unknown" : index == 0 ? "Yes" : "No";
}

const char* Price(int index)
{
    switch (index) {
    case 0: return "Expensive";
    case 1: return "Average";
    case 2: return "Cheap";
    default: return "Unknown";
    }
}

}  // namespace

CString CFeedbackDlg::FeedbackText() const
{
    CString text = "Game rating:\n============\n";
    text += "Interface: " + Rating(m_interface);
    text += "Gameplay: " + Rating(m_gameplay);
    text += "Graphics: " + Rating(m_graphics);
    text += "Sound Effects: " + Rating(m_soundEffects);
    text += "Music: " + Rating(m_music);
    text += "Overall: " + Rating(m_overall);
    text += "\n";
    text += "Other Information:\n==================\n";
    CString line;
    line.Format("Would Purchase: %s\n", YesNo(m_wouldPurchase));
    text += line;
    line.Format("Have Purchased: %s\n", YesNo(m_purchasedShareware));
    text += line;
    text += "Price: ";
    text += Price(m_price);
    if (!m_comments.IsEmpty()) {
        text += "\n\n";
        text += "User comments:\n==============\n";
        text += m_comments;
        text += "\n\n";
    }
    return text;
}

bool SendFeedback(const ZnWinApp& app, const ZnString& gameName)
{
    CFeedbackDlg dialog(nullptr);
    if (dialog.DoModal() != 1)
        return false;
    return HandMailOver(MakerFeedbackMail(app), gameName + " Feedback", dialog.FeedbackText());
}
