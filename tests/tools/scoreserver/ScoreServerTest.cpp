// The score server over loopback HTTP, in-process, on an SQLite store.
#include "tools/scoreserver/ScoreServer.h"

#include "tests/tools/scoreserver/ServerFixture.h"
#include "tests/tools/scoreserver/RawHttp.h"

#include <algorithm>
#include <ctime>
#include <fstream>

namespace {

using ScoreServerTest = ServerFixture;

TEST_F(ScoreServerTest, StoresASubmissionAndShowsItOnThePage) {
    // Bob is sent first with the lower score, so the order found on the page cannot be the order
    // of arrival.
    EXPECT_EQ(Submit("~game=CrystalMaze1.2&Bob=900@20070621101500&Ann%20Lee=1200@20070620194712"), "OK\n");
    std::string page = Page("CrystalMaze1.2");
    size_t ann = page.find("Ann Lee"), bob = page.find("Bob");
    ASSERT_NE(ann, std::string::npos) << page;
    ASSERT_NE(bob, std::string::npos) << page;
    EXPECT_LT(ann, bob);  // best first
    EXPECT_NE(page.find("2007-06-20 19:47:12"), std::string::npos);
    // The game list links the game's page.
    auto list = m_client->Get("/scoredb/highscores");
    ASSERT_TRUE(list);
    EXPECT_NE(list->body.find("/scoredb/highscores?game=CrystalMaze1.2"), std::string::npos) << list->body;
}

TEST_F(ScoreServerTest, SendingTheSameTableAgainStoresNothingTwice) {
    std::string params = "~game=G&Ann=5@20070620194712";
    EXPECT_EQ(Submit(params), "OK\n");
    EXPECT_EQ(Submit(params), "OK\n");
    std::vector<ScoreEntry> entries;
    std::string error;
    ASSERT_TRUE(m_store->Top("G", 100, entries, error));
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(ScoreServerTest, RefusesAWrongSignatureAndStoresNothing) {
    // A digest of another text has the right length and alphabet, so the refusal comes from the
    // comparison and not from the shape.
    auto res = m_client->Get("/scoredb/ss1.php?~sig=" + Md5Hex("x") + "&~game=G&Ann=5@20070620194712");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_EQ(res->body, "bad signature\n");
    EXPECT_NE(Page("G").find("No scores yet."), std::string::npos);
}

TEST_F(ScoreServerTest, TakesTheSameRequestByPost) {
    std::string params = "~game=G&Ann=5@20070620194712";
    std::string query = "~sig=" + Md5Hex(m_keys.head + params + m_keys.tail) + "&" + params;
    // The parameters stay in the address and the body is empty: the server reads the query for
    // both methods.
    auto res = m_client->Post("/scoredb/ss1.php?" + query, "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK\n");
}

TEST_F(ScoreServerTest, RefusesOversizedRequests) {
    // The length alone is refused, before any of the body is sent.
    RawConnection raw(m_server->Port());
    // One mebibyte is announced and none of it sent. A server that waited for the body would leave
    // Read() without an answer until its 30 seconds ran out, and the status would be 0.
    ASSERT_TRUE(raw.Send("POST /scoredb/ss1.php?~sig=0&~game=G HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n"));
    EXPECT_EQ(raw.Read().status, 413);
    // The signature is wrong here too, so 414 instead of 403 shows that the length of the address
    // is judged first.
    auto address = m_client->Get("/scoredb/ss1.php?~sig=0&~game=" + std::string(20000, 'g'));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->status, 414);
}

TEST_F(ScoreServerTest, PageEscapesEveryStoredText) {
    std::string game = "G<script>";
    // The markup travels in both the game and the name, since the page prints both. The raw forms
    // must be missing and the escaped forms present; absence alone would also hold for a page that
    // dropped the entry.
    EXPECT_EQ(Submit("~game=G<script>&<img%20src=x%20onerror=alert(1)>=5@20070620194712"), "OK\n");
    std::string page = Page(game);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<img"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("G&lt;script&gt;"), std::string::npos) << page;
}

TEST_F(ScoreServerTest, UnknownGameShowsAnEmptyBoard) {
    EXPECT_NE(Page("Nobody1.0").find("No scores yet."), std::string::npos);
}

}  // namespace

namespace {

// Gives an empty string when the file is not there yet, which lets the caller poll for a log the
// server has still to create.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(ScoreServerTest, EveryRequestLeavesAnAccessLineWithoutItsQuery) {
    EXPECT_EQ(Submit("~game=Crystal%20Maze&Ann=5@20070620194712"), "OK\n");
    // The time has 13 digits, so this request is refused with 400. Its log line must show "-" in
    // place of the game and a count of 0.
    Submit("~game=G&Ann=5@2007062019471", 400);
    std::string log;
    // The line is written when the answer has gone out: wait for it.
    for (int i = 0; i < 1000 && std::count(log.begin(), log.end(), '\n') < 2; ++i) {
        // Waits up to 1000 times 10 ms, about ten seconds. Counting line ends rather than
        // searching for text means the second line is complete when the loop stops early.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = ReadAll(m_dir / "access.log");
    }
    EXPECT_NE(log.find(" 127.0.0.1 \"GET\" \"/scoredb/ss1.php\" \"Crystal Maze\" 1 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" 127.0.0.1 \"GET\" \"/scoredb/ss1.php\" - 0 400 "), std::string::npos) << log;
    EXPECT_EQ(log.find("~sig"), std::string::npos) << log;
    EXPECT_EQ(log.find(m_keys.head), std::string::npos) << log;
    EXPECT_EQ(log.find("Ann"), std::string::npos) << log;
}

TEST_F(ScoreServerTest, MetricsCountAnswersByStatus) {
    EXPECT_EQ(Submit("~game=G&Ann=5@20070620194712"), "OK\n");
    auto missing = m_client->Get("/nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    std::string text;
    // Counted when each answer has gone out.
    for (int i = 0; i < 1000 && text.find("code=\"404\"} 1") == std::string::npos; ++i) {
        // Each poll is itself a request answered with 200, so that counter keeps growing and is
        // checked below without a number, while the 404 count stays at exactly 1.
        auto metrics = m_client->Get("/metrics");
        ASSERT_TRUE(metrics);
        text = metrics->body;
    }
    EXPECT_NE(text.find("znscoreserver_requests_total{code=\"200\"} "), std::string::npos) << text;
    EXPECT_NE(text.find("znscoreserver_requests_total{code=\"404\"} 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("znscoreserver_request_seconds_bucket{le=\"+Inf\"} "), std::string::npos) << text;
    // At least the one asking (earlier ones may not have been seen closing yet).
    const std::string gauge = "\nznscoreserver_open_connections ";
    // The leading line break in the searched text matches the sample line itself and not a mention
    // of the name inside a comment line. The number starts right behind the trailing space, where
    // atoi reads it.
    size_t open = text.find(gauge);
    ASSERT_NE(open, std::string::npos) << text;
    EXPECT_GE(std::atoi(text.c_str() + open + gauge.size()), 1) << text;
    EXPECT_NE(text.find("znscoreserver_store_errors_total 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nznscoreserver_store_log_bytes "), std::string::npos) << text;
}

// The store's folder removed under the running server: nothing may be
// answered OK that is not kept.
TEST_F(ScoreServerTest, AStoreThatCannotBeWrittenAnswers503AndFailsTheHealthCheck) {
    auto health = m_client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // Unlinking does not close files the server holds open, so its writes could still succeed on
    // files that no longer have a name. The store has to notice this and refuse.
    std::filesystem::remove(m_dir / "scores.db");
    std::filesystem::remove(m_dir / "scores.db-wal");
    std::filesystem::remove(m_dir / "scores.db-shm");
    EXPECT_EQ(Submit("~game=G&Ann=5@20070620194712", 503), "storage failed\n");
    health = m_client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    auto metrics = m_client->Get("/metrics");
    ASSERT_TRUE(metrics);
    // Accepts a count other than zero, as the test does not fix how many errors the steps above
    // add up to.
    EXPECT_EQ(metrics->body.find("znscoreserver_store_errors_total 0\n"), std::string::npos) << metrics->body;
}

// A removed entry sent again (a replayed request, the player's old table)
// is answered OK, as the game wants to hear, and stays removed.
TEST_F(ScoreServerTest, ARemovedEntrySentAgainStaysRemoved) {
    const std::string params = "~game=G&Cheat=999999@20070620194712&Ann=5@20070620194712";
    EXPECT_EQ(Submit(params), "OK\n");
    std::string error;
    ASSERT_EQ(m_store->Remove("G", {"Cheat", "", ""}, error), 1) << error;
    EXPECT_EQ(Submit(params), "OK\n");
    std::string page = Page("G");
    EXPECT_EQ(page.find("Cheat"), std::string::npos) << page;
    EXPECT_NE(page.find("Ann"), std::string::npos) << page;
}

class SubmissionWindow : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override { settings.submissionWindowDays = 30; }
};

// With a window, an old entry (a request captured long ago, an old table)
// is not stored; the table's recent entries are, and the game hears OK.
TEST_F(SubmissionWindow, EntriesPlayedBeforeTheWindowAreNotStored) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Fourteen digits and the closing zero need 15 bytes. strftime leaves the buffer's content
    // undefined if the text does not fit, so a longer format needs a larger array.
    char recent[16];
    std::strftime(recent, sizeof recent, "%Y%m%d%H%M%S", &utc);
    EXPECT_EQ(Submit(std::string("~game=G&Old=9@20070620194712&New=5@") + recent), "OK\n");
    // Both entries fall outside, one too old and one far in the future, and a submission of which
    // nothing is stored still hears OK.
    EXPECT_EQ(Submit("~game=G&Older=8@20070620194713&Future=7@29990101000000"), "OK\n");
    std::string page = Page("G");
    EXPECT_NE(page.find("New"), std::string::npos) << page;
    for (const char* gone : {"Old", "Future"}) EXPECT_EQ(page.find(gone), std::string::npos) << page;
}

class SmallGamePages : public ServerFixture {
protected:
    // A page of two makes three games enough to reach a second page.
    void Adjust(ScoreServerSettings& settings) override { settings.gamesPageSize = 2; }
};

// The list of games comes a page at a time, each linking the next; a new
// game shows at once.
TEST_F(SmallGamePages, TheListOfGamesIsPaged) {
    // Beta is sent before Alpha, so a sorted list cannot come from the order of arrival. Two games
    // fill the page exactly and must not produce a link to an empty next one.
    for (const char* game : {"Beta", "Alpha"}) EXPECT_EQ(Submit(std::string("~game=") + game + "&A=1@20070620194712"), "OK\n");
    auto first = m_client->Get("/scoredb/highscores");
    ASSERT_TRUE(first);
    EXPECT_NE(first->body.find("game=Alpha"), std::string::npos) << first->body;
    EXPECT_EQ(first->body.find("after="), std::string::npos) << first->body;  // all on one page
    // The third game pushes the list over one page. Alpha and Beta stay on it, and the link
    // carries Beta, the last game shown, as the point after which the next page starts.
    EXPECT_EQ(Submit("~game=Gamma&A=1@20070620194712"), "OK\n");
    first = m_client->Get("/scoredb/highscores");
    ASSERT_TRUE(first);
    EXPECT_NE(first->body.find("game=Beta"), std::string::npos) << first->body;
    EXPECT_EQ(first->body.find("game=Gamma"), std::string::npos) << first->body;
    EXPECT_NE(first->body.find("/scoredb/highscores?after=Beta"), std::string::npos) << first->body;
    auto second = m_client->Get("/scoredb/highscores?after=Beta");
    ASSERT_TRUE(second);
    EXPECT_NE(second->body.find("game=Gamma"), std::string::npos) << second->body;
    EXPECT_EQ(second->body.find("game=Alpha"), std::string::npos) << second->body;
}

TEST_F(ScoreServerTest, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection raw(m_server->Port());
    // All four requests leave in one Send(), before an answer is read. The first and last answers
    // look the same, so the page and the 404 between them are what shows the order.
    ASSERT_TRUE(raw.Send("GET " + Target("~game=G&Ann=5@20070620194712") + " HTTP/1.1\r\nHost: x\r\n\r\n"
                         "GET /scoredb/highscores?game=G HTTP/1.1\r\nHost: x\r\n\r\n"
                         "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n"
                         "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    // The declarators are initialised from left to right, each Read() taking one answer off the
    // connection, so the names match the order of sending.
    RawConnection::Reply stored = raw.Read(), page = raw.Read(), missing = raw.Read(), health = raw.Read();
    EXPECT_EQ(stored.status, 200);
    EXPECT_EQ(stored.body, "OK\n");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Ann"), std::string::npos) << page.body;  // stored before the page was read
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "OK\n");
}

}  // namespace
