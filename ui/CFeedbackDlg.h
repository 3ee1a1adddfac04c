// CFeedbackDlg: the player rates six sides of the game from 1 to 5, answers
// three questions and may comment; FeedbackText turns the answers into the
// body of the feedback mail.
#pragma once

#include "engine/core/ZnString.h"
#include "platform/dialogs/CDialog.h"

class ZnWinApp;

class CFeedbackDlg : public CDialog {
public:
    explicit CFeedbackDlg(CWnd* parent);

    // The mail body built from the answers; call it after DoModal gave 1.
    CString FeedbackText() const;

    // Radio indexes, -1 while nothing is chosen.
    int m_gameplay = -1;
    int m_graphics = -1;
    int m_interface = -1;
    int m_music = -1;
    int m_overall = -1;
    int m_soundEffects = -1;
    int m_purchasedShareware = -1;  // 0 yes, 1 no
    int m_price = -1;               // 0 expensive, 1 average, 2 cheap
    int m_wouldPurchase = -1;       // 0 yes, 1 no
    CString m_comments;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;  // Enter presses the hidden default button: nothing happens
    afx_msg void OnSend();
    DECLARE_MESSAGE_MAP()
};

// Runs the feedback dialog and, when the player sends it, mails the answers
// to the maker's feedback mailbox with the subject `gameName` + " Feedback";
// true when it was sent (the mail handed to the mail program).
bool SendFeedback(const ZnWinApp& app, const ZnString& gameName);
