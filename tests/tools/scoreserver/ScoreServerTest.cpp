// The score server over loopback HTTP, in-process, on an SQLite store.
#include "tools/scoreserver/ScoreServer.h"

#include "tests/tools/scoreserver/ServerFixture.h"
#include "tests/tools/scoreserver/RawHttp.h"

namespace {

using ScoreServerTest = ServerFixture;

TEST_F(ScoreServerTest, StoresASubmissionAndShowsItOnThePage) {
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
    auto res = m_client->Get("/scoredb/ss1.php?~sig=" + Md5Hex("x") + "&~game=G&Ann=5@20070620194712");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_EQ(res->body, "bad signature\n");
    EXPECT_NE(Page("G").find("No scores yet."), std::string::npos);
}

TEST_F(ScoreServerTest, TakesTheSameRequestByPost) {
    std::string params = "~game=G&Ann=5@20070620194712";
    std::string query = "~sig=" + Md5Hex(m_keys.head + params + m_keys.tail) + "&" + params;
    auto res = m_client->Post("/scoredb/ss1.php?" + query, "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK\n");
}

TEST_F(ScoreServerTest, RefusesOversizedRequests) {
    // The length alone is refused, before any of the body is sent.
    RawConnection raw(m_server->Port());
    ASSERT_TRUE(raw.Send("POST /scoredb/ss1.php?~sig=0&~game=G HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n"));
    EXPECT_EQ(raw.Read().status, 413);
    auto address = m_client->Get("/scoredb/ss1.php?~sig=0&~game=" + std::string(20000, 'g'));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->status, 414);
}

TEST_F(ScoreServerTest, PageEscapesEveryStoredText) {
    std::string game = "G<script>";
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
