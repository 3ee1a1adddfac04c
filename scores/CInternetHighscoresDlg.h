// CInternetHighscoresDlg: the "Internet Highscores" dialog (template 106). It
// sends one local high-score table to the score server from its worker
// thread and shows the worker's progress, polled twice a second.
//
// The worker touches no window: it writes its status text, the dialog reads
// it. "Cancel" (and Esc, and the close box) stops the worker: the request in
// flight is aborted and the worker ends well within the second that Cancel
// waits. The dialog never ends while its worker runs ("Done" stays disabled
// until it has ended), and its destructor waits for the worker.
#pragma once

#include "engine/core/LOCKED.h"
#include "engine/core/ZnString.h"
#include "engine/core/ZnThread.h"
#include "platform/dialogs/CDialog.h"

class ZnGameApp;

class CInternetHighscoresDlg : public CDialog {
public:
    // The thread that sends the table.
    class SendHighscore : public ZnThread {
    public:
        ~SendHighscore() override;

        LOCKED<ZnString> status;  // the last progress or result text
        CString gameIdentity;     // set before Start, read by the thread
        CString tableName;
        CString site;  // the maker's web site, ending with "/"

    protected:
        void Run(ZnSignal& stop) override;

    private:
        ZnGameApp* m_app = nullptr;  // found on the first run, kept for later ones
    };

    explicit CInternetHighscoresDlg(CWnd* parent);
    ~CInternetHighscoresDlg() override;

    SendHighscore worker;
    CString gameIdentity;  // set by the caller before DoModal
    CString tableName;
    CString site;  // the maker's web site; the configured one unless set

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    afx_msg void OnTryAgain();
    afx_msg void OnViewScores();
    DECLARE_MESSAGE_MAP()

private:
    void StartRun();
    void Enable(int id, bool enable);
    bool m_timerRunning = false;
};
