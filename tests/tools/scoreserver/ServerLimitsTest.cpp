// The score server against clients that are slow or hostile: none of them can
// hold it, and none can make it keep more than its limits.
#include <atomic>
#include <chrono>
#include <vector>

#include "tests/tools/scoreserver/RawHttp.h"
#include "tests/tools/scoreserver/ServerFixture.h"

namespace {

const char kSubmission[] = "~game=G&Ann=5@20070620194712";

class ServerLimitsTest : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override {
        // Zero lifts the per-client limit, which the 200 connections opened from a single address
        // would otherwise run into.
        settings.maxConnectionsPerClient = 0;
        // Long enough that the slow requests are still open while the submission is timed, rather
        // than already cut off.
        settings.requestSeconds = 60;
    }
};

TEST_F(ServerLimitsTest, ClientsTricklingBytesDoNotHoldTheServer) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_server->Port()));
        ASSERT_TRUE(slow.back()->Connected());
    }
    std::atomic<bool> done{false};
    // Sends one byte on every connection, then waits half a second in steps of 50 ms so that
    // `done` is noticed quickly. The request has about 150 bytes, enough for over a minute, and
    // lacks the closing empty line, so it never completes.
    std::thread trickle([&] {
        const std::string request = "GET /scoredb/highscores HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'a');
        for (size_t at = 0; !done && at < request.size(); ++at) {
            for (auto& connection : slow) connection->Send(request.substr(at, 1));
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Every slow connection is open and in the middle of its request.
    auto start = std::chrono::steady_clock::now();
    // If the slow connections did hold the server, the submission would return "no answer" after
    // 30 seconds instead of hanging the test.
    m_client->set_read_timeout(30, 0);
    EXPECT_EQ(Submit(kSubmission), "OK\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time is recorded, not checked, so a slow machine does not fail the test.
    RecordProperty("submission_seconds", std::to_string(seconds));
    done = true;
    trickle.join();
}

class ShortRequestTime : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override { settings.requestSeconds = 1; }
};

TEST_F(ShortRequestTime, ARequestThatNeverEndsIsCutOff) {
    RawConnection slow(m_server->Port());
    ASSERT_TRUE(slow.Send("GET /scoredb/highscores HTTP/1.1\r\n"));
    // A byte every 200 ms keeps the connection from ever being idle.
    std::atomic<bool> done{false};
    // The loop ends when a send fails, which is how this side notices the cut, or when `done` is
    // set after the wait below.
    std::thread trickle([&] {
        while (!done && slow.Send("X")) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    // The limit is one second; the wait of 30 leaves room for a loaded machine.
    EXPECT_TRUE(slow.ClosedWithin(30));
    done = true;
    trickle.join();
    auto metrics = m_client->Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("znscoreserver_requests_cut_off_total 1"), std::string::npos) << metrics->body;
}

TEST_F(ServerLimitsTest, AnEndlessChunkedBodyIsRefusedWithinTheLimit) {
    long long before = ResidentBytes();
    RawConnection raw(m_server->Port());
    ASSERT_TRUE(raw.Send("POST /scoredb/ss1.php?~sig=0 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // The chunk size is written in hex: 10000 is 65536 bytes, the length of the data that follows.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    size_t sent = 0;
    // 256 MiB, about 4096 chunks, only keeps the loop from running forever if the server takes
    // everything.
    const size_t total = 256u << 20;
    while (sent < total && raw.Send(chunk)) sent += chunk.size();
    EXPECT_LT(sent, total);  // the server stopped taking it
    RawConnection::Reply reply = raw.Read(10);
    // Status 0 means no answer was read. It is allowed because a connection closed while data is
    // still arriving can be reset, and the 413 lost with it.
    EXPECT_TRUE(reply.status == 413 || reply.status == 0) << reply.status;
    // Server and test share one process, so the 16 MiB bound covers both; it is far below the 256
    // MiB on offer.
    EXPECT_LT(ResidentBytes() - before, 16 << 20);
    EXPECT_EQ(Submit(kSubmission), "OK\n");  // and serves on
}

TEST_F(ServerLimitsTest, AFloodOfHeadersIsRefusedWithinTheLimit) {
    long long before = ResidentBytes();
    RawConnection raw(m_server->Port());
    ASSERT_TRUE(raw.Send("GET /scoredb/highscores HTTP/1.1\r\nHost: x\r\n"));
    std::string headers;
    for (int i = 0; i < 1000; ++i) headers += "X-H" + std::to_string(i) + ": v\r\n";
    int sent = 0;
    while (sent < 100 && raw.Send(headers)) ++sent;  // up to 100 000 headers
    // Ends the headers, so a server that had taken them all would now have a complete request to
    // answer.
    raw.Send("\r\n");
    RawConnection::Reply reply = raw.Read(10);
    EXPECT_TRUE(reply.status == 431 || reply.status == 413 || reply.status == 400 || reply.status == 0)
        << reply.status;
    EXPECT_NE(reply.status, 200);
    EXPECT_LT(ResidentBytes() - before, 16 << 20);
    EXPECT_EQ(Submit(kSubmission), "OK\n");
}

class FewPerClient : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override {
        settings.maxConnectionsPerClient = 4;
        settings.idleSeconds = 600;  // the four held connections stay, however slow the machine
        settings.requestSeconds = 600;
    }
};

TEST_F(FewPerClient, OneAddressCannotTakeEveryConnection) {
    std::vector<std::unique_ptr<RawConnection>> held;
    // These come from a second loopback address, so they are counted apart from m_client, which
    // has to be served at the end.
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(m_server->Port(), "127.0.0.2"));
    // Each is accepted: it gets an answer.
    for (auto& connection : held) {
        // Reading the answers proves that all four are accepted before the fifth connects.
        // HTTP/1.1 keeps them open afterwards, so they go on filling the limit of 4.
        ASSERT_TRUE(connection->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(connection->Read().status, 200);
    }
    RawConnection extra(m_server->Port(), "127.0.0.2");
    extra.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(extra.Read(10).status, 0);  // closed unanswered
    EXPECT_EQ(Submit(kSubmission), "OK\n");  // another address is served
}

}  // namespace
