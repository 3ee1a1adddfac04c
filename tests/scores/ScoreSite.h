// The score server a display test sends its table to, on loopback: on Linux
// one of the test's own (RealScoreServer), under Wine the project's server
// that the test runner started ($ZN_SCORE_SERVER_SITE).
#pragma once

#include <memory>
#include <string>

class TestScoreSite {
public:
    TestScoreSite();
    ~TestScoreSite();
    // "http://127.0.0.1:PORT/", or "" when there is no server.
    std::string Site() const;
    // The leaderboard page of `game` (letters, digits and dots), or "" when
    // it cannot be fetched.
    std::string Page(const std::string& game) const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};
