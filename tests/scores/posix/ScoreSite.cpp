/*
 * Backs the score site with a RealScoreServer that lives as long as its TestScoreSite and answers
 * both the address and page queries.
 */
#include "tests/scores/ScoreSite.h"

#include "tests/scores/LoopbackServers.h"

struct TestScoreSite::Server {
    RealScoreServer real;
};

TestScoreSite::TestScoreSite() : m_server(std::make_unique<Server>()) {}
TestScoreSite::~TestScoreSite() = default;
std::string TestScoreSite::Site() const { return m_server->real.Site(); }
std::string TestScoreSite::Page(const std::string& game) const { return m_server->real.Page(game); }
