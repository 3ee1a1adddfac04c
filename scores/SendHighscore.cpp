// The worker of the "Internet Highscores" dialog: connection check, the local
// table, the signed request and the server's answer. It runs on its own
// thread and touches no window.
#include "engine/core/GenericHTTPClient.h"
#include "engine/core/ZnWinApp.h"
#include "scores/CInternetHighscoresDlg.h"
#include "scores/ScoreRequestText.h"

namespace {

const unsigned kSentEntries = 10;

}  // namespace

CInternetHighscoresDlg::SendHighscore::~SendHighscore()
{
    Stop(INFINITE);  // the body uses the members below
}

void CInternetHighscoresDlg::SendHighscore::Run(ZnSignal& stop)
{
    SMRO::Set();
    GenericHTTPClient http;
    http.SetStopSignal(&stop);  // Cancel aborts a connection or request in progress

    if (!http.InternetCheckConnectionA(site) && http.InternetAttemptConnect() != ERROR_SUCCESS) {
        if (!stop.Wait(0))
            status = ZnString("Connection failed.");
        return;
    }
    if (stop.Wait(0))
        return;
    status = ZnString("Sending Highscores...");

    if (!m_app)
        m_app = dynamic_cast<ZnGameApp*>(ZnGetApp());
    HIGHSCORE entries[kSentEntries];
    for (HIGHSCORE& entry : entries)
        entry.score = 0;
    if (m_app)
        m_app->LoadHighScoreTable(tableName, entries, kSentEntries);
    if (entries[0].score == 0) {
        status = ZnString("Failed to retrieve local highscore table...");
        return;
    }

    ZnString address = ScoreRequestAddress(site, ScoreParameterText(gameIdentity, entries, kSentEntries));
    bool answered = http.Request(address, GenericHTTPClient::RequestGetMethod, gameIdentity, nullptr, nullptr);
    if (stop.Wait(0))
        return;  // cancelled: the dialog reports it
    bool ok = answered && ScoreAnswerIsOK(http.QueryHTTPResponse(), http.QueryHTTPResponseLength());
    status = ZnString(ok ? "Completed." : "Send failed.");
}
