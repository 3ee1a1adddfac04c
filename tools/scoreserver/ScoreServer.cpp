#include "tools/scoreserver/ScoreServer.h"

#include <httplib.h>

#include "scores/ScoreKeys.h"
#include "tools/scoreserver/LeaderboardPage.h"

namespace {

const char kScorePath[] = "/scoredb/ss1.php";
const char kBoardPath[] = "/scoredb/highscores";

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

}  // namespace

ScoreServerSettings DefaultScoreServerSettings() {
    ScoreServerSettings settings;
    settings.keys = {zn_score_keys::kSignHead, zn_score_keys::kSignTail};
    return settings;
}

ScoreServer::ScoreServer(ScoreStore& store, ScoreServerSettings settings)
    : m_store(store), m_settings(std::move(settings)), m_http(std::make_unique<httplib::Server>()) {
    m_http->set_payload_max_length(m_settings.maxBodyBytes);
    m_http->set_read_timeout(m_settings.readTimeoutSeconds, 0);
    m_http->set_write_timeout(m_settings.readTimeoutSeconds, 0);
    m_http->set_keep_alive_max_count(10);

    auto submit = [this](const httplib::Request& req, httplib::Response& res) {
        size_t mark = req.target.find('?');
        std::string_view query;
        if (mark != std::string::npos) query = std::string_view(req.target).substr(mark + 1);
        ScoreSubmission submission;
        std::string reason = ParseScoreRequest(query, m_settings.keys, m_settings.limits, submission);
        if (!reason.empty()) {
            Answer(res, reason == "bad signature" ? 403 : 400, reason);
            return;
        }
        std::string error;
        if (m_store.Add(submission.game, submission.entries, error) < 0) {
            Answer(res, 503, "storage failed");
            return;
        }
        Answer(res, 200, "OK");
    };
    m_http->Get(kScorePath, submit);
    m_http->Post(kScorePath, submit);

    m_http->Get(kBoardPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        if (req.has_param("game")) {
            std::string game = req.get_param_value("game");
            std::vector<ScoreEntry> entries;
            if (game.size() > m_settings.limits.maxGameBytes ||
                !m_store.Top(game, m_settings.leaderboardSize, entries, error)) {
                Answer(res, game.size() > m_settings.limits.maxGameBytes ? 400 : 503, "no leaderboard");
                return;
            }
            res.set_content(LeaderboardPage(game, entries), "text/html; charset=utf-8");
            return;
        }
        std::vector<std::string> games;
        if (!m_store.Games(games, error)) {
            Answer(res, 503, "no leaderboard");
            return;
        }
        res.set_content(GameListPage(games, kBoardPath), "text/html; charset=utf-8");
    });
    m_http->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                 {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"}});
}

ScoreServer::~ScoreServer() { Stop(); }

bool ScoreServer::Bind(std::string& error) {
    if (m_settings.port == 0)
        m_port = m_http->bind_to_any_port(m_settings.bind);
    else
        m_port = m_http->bind_to_port(m_settings.bind, m_settings.port) ? m_settings.port : -1;
    if (m_port <= 0) {
        error = "cannot listen on " + m_settings.bind + ":" + std::to_string(m_settings.port);
        return false;
    }
    return true;
}

void ScoreServer::Run() { m_http->listen_after_bind(); }

bool ScoreServer::IsRunning() const { return m_http->is_running(); }

void ScoreServer::Stop() { m_http->stop(); }
