/*
 * Takes the score site's address from ZN_SCORE_SERVER_SITE once, at construction, and fetches
 * pages over HTTP; an unset variable or a failed request gives an empty page.
 */
#include "tests/scores/ScoreSite.h"

#include <cstdlib>

#include "engine/core/GenericHTTPClient.h"

struct TestScoreSite::Server {
    std::string site;
};

TestScoreSite::TestScoreSite() : m_server(std::make_unique<Server>())
{
    if (const char* site = std::getenv("ZN_SCORE_SERVER_SITE"))
        m_server->site = site;
}
TestScoreSite::~TestScoreSite() = default;
std::string TestScoreSite::Site() const { return m_server->site; }

std::string TestScoreSite::Page(const std::string& game) const
{
    if (m_server->site.empty())
        return {};
    // The path is appended directly, so the site must end with "/".
    GenericHTTPClient http;
    if (!http.Request((m_server->site + "scoredb/highscores?game=" + game).c_str()))
        return {};
    return std::string(http.QueryHTTPResponse(), http.QueryHTTPResponseLength());
}
