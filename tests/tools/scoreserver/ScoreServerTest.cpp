// The score server over loopback HTTP, in-process, on an SQLite store.
#include "tools/scoreserver/ScoreServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/scoreserver/LeaderboardPage.h"

namespace {

// Gives each test a store, a server running on its own thread and a client. The server holds a
// reference to the store, so the store has to be created first and destroyed last.
class ScoreServerTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("zn_server_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        std::string error;
        m_store = OpenScoreStore((m_dir / "scores.db").string(), error);
        ASSERT_TRUE(m_store) << error;
        ScoreServerSettings settings = DefaultScoreServerSettings();
        // Port 0 lets the system choose a free port; the client asks for the chosen one through
        // Port() once Bind has succeeded.
        settings.port = 0;
        settings.keys = m_keys;
        m_server = std::make_unique<ScoreServer>(*m_store, settings);
        // Binding happens here rather than on the server thread, so a failure ends the test at
        // once with its reason and the port is known before the client is built.
        ASSERT_TRUE(m_server->Bind(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
        while (!m_server->IsRunning()) std::this_thread::yield();
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->Port());
    }
    // The order matters: Stop lets Run return, the join waits for that, and only then may the
    // server go, followed by the store it refers to. The checks on the pointer and the thread
    // cover a SetUp that ended early.
    void TearDown() override {
        if (m_server) m_server->Stop();
        if (m_thread.joinable()) m_thread.join();
        m_server.reset();
        m_store.reset();
        std::filesystem::remove_all(m_dir);
    }
    // Sends `params` as a game does: the bytes an address cannot carry
    // percent-encoded, and the signature over what travels.
    std::string Submit(const std::string& params, int expectedStatus = 200) {
        std::string wire;
        for (char c : params) {
            // The percent sign passes unchanged, so text a test has already encoded, such as
            // Ann%20Lee, is not encoded twice. A character such as < becomes %3C. The cast keeps
            // bytes above 127 from reaching isalnum as negative values.
            if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("~=&@.%-_()").find(c) != std::string_view::npos) {
                wire += c;
            } else {
                // Room for the percent sign, two hex digits and the closing zero.
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                wire += hex;
            }
        }
        // The signed text starts after the signature parameter and its &, and is the encoded form,
        // not `params`.
        std::string query = "~sig=" + Md5Hex(m_keys.head + wire + m_keys.tail) + "&" + wire;
        auto res = m_client->Get("/scoredb/ss1.php?" + query);
        if (!res) return "no answer";
        EXPECT_EQ(res->status, expectedStatus);
        return res->body;
    }
    std::string Page(const std::string& game) {
        auto res = m_client->Get("/scoredb/highscores?game=" + UrlEncode(game));
        return res && res->status == 200 ? res->body : "no page";
    }

    SignKeys m_keys{"ServerHead42", "ServerTail42"};
    std::filesystem::path m_dir;
    std::unique_ptr<ScoreStore> m_store;
    std::unique_ptr<ScoreServer> m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(ScoreServerTest, StoresASubmissionAndShowsItOnThePage) {
    // Bob is sent first with the lower score, so the order checked below cannot come from the
    // order of arrival.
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
    // The digest has the right form but covers the wrong text, so the refusal comes from comparing
    // it.
    auto res = m_client->Get("/scoredb/ss1.php?~sig=" + Md5Hex("x") + "&~game=G&Ann=5@20070620194712");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_EQ(res->body, "bad signature\n");
    EXPECT_NE(Page("G").find("No scores yet."), std::string::npos);
}

TEST_F(ScoreServerTest, TakesTheSameRequestByPost) {
    std::string params = "~game=G&Ann=5@20070620194712";
    std::string query = "~sig=" + Md5Hex(m_keys.head + params + m_keys.tail) + "&" + params;
    // The signed parameters stay in the address and the body is empty. They hold no byte that
    // needs encoding, so they are signed as they stand.
    auto res = m_client->Post("/scoredb/ss1.php?" + query, "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK\n");
}

TEST_F(ScoreServerTest, RefusesOversizedRequests) {
    // The signature is wrong too, yet the expected answers are about size: 1 MiB of body gives 413
    // and a 20000-letter game name gives 414, not the 403 of a bad signature.
    auto body = m_client->Post("/scoredb/ss1.php?~sig=0&~game=G", std::string(1 << 20, 'x'), "text/plain");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->status, 413);
    auto address = m_client->Get("/scoredb/ss1.php?~sig=0&~game=" + std::string(20000, 'g'));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->status, 414);
}

TEST_F(ScoreServerTest, PageEscapesEveryStoredText) {
    std::string game = "G<script>";
    // The name contains = signs of its own, so the score has to be split off at the last one:
    // 5@20070620194712 remains after it.
    EXPECT_EQ(Submit("~game=G<script>&<img%20src=x%20onerror=alert(1)>=5@20070620194712"), "OK\n");
    std::string page = Page(game);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<img"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("G&lt;script&gt;"), std::string::npos) << page;
}

TEST_F(ScoreServerTest, UnknownGameShowsAnEmptyBoard) {
    // Page returns its text only for status 200, so an unknown game has to be answered as a normal
    // page.
    EXPECT_NE(Page("Nobody1.0").find("No scores yet."), std::string::npos);
}

}  // namespace
