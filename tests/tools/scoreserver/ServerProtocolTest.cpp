// The score server against requests that bend HTTP, and what /metrics and
// /healthz tell of them and of the store.
#include <sqlite3.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "tests/tools/scoreserver/RawHttp.h"
#include "tests/tools/scoreserver/ServerFixture.h"

namespace {

// Sends the server raw bytes an ordinary client would not produce, then slows or locks its store,
// and checks the status of each answer together with what /metrics and /healthz report.
// RawConnection carries the malformed requests; the fixture's client carries the proper ones. The
// derived fixtures change the settings through Adjust, and HungDisk also puts HangingStore around
// the real store through Wrap. Counters and health may change after an answer has left, so those
// checks poll with PollUntil before they judge the text. This submission is unsigned: Target or
// Submit makes the request from it.
const char kSubmission[] = "~game=G&Ann=5@20070620194712";

using ServerProtocolTest = ServerFixture;

// One raw request and the status it must get, at once.
struct RawCase {
    const char* what;
    // A std::string, since one request holds a NUL byte, at which a C string would end.
    std::string request;
    int status;
};

TEST_F(ServerProtocolTest, RefusesRequestsThatBendTheProtocol) {
    // Properly signed, so a refusal comes from the form of the request and not from its signature.
    const std::string signedTarget = Target(kSubmission);
    const RawCase cases[] = {
        {"HEAD of a submission", "HEAD " + signedTarget + " HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"a length and chunks", "POST " + signedTarget +
                                    " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    "0\r\n\r\n",
         400},
        {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n", 400},
        {"a control byte in the target", "GET /heal\x01thz HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"a NUL in the target", std::string("GET /heal\0thz HTTP/1.1\r\nHost: x\r\n\r\n", 36), 400},
        {"a space in the target", "GET /heal thz HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"HTTP/1.0 needs no Host", "GET /healthz HTTP/1.0\r\n\r\n", 200},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, as the server may close one after refusing its request.
        RawConnection raw(m_server->Port());
        ASSERT_TRUE(raw.Send(c.request));
        // The second argument says whether the request was a HEAD, whose answer carries no body
        // whatever its headers announce.
        EXPECT_EQ(raw.Read(3, c.request.rfind("HEAD", 0) == 0).status, c.status);
    }
    // The HEAD and the chunked POST both carried Ann's valid submission, so her name would show
    // here if either had been taken.
    EXPECT_EQ(Page("G").find("Ann"), std::string::npos);  // nothing was stored
}

// Every answer is counted by its status, the library's own too, and no
// answer is counted as none.
TEST_F(ServerProtocolTest, MetricsCountTheLibrarysOwnAnswers) {
    // Each status occurs once in this table, which is why the counters below must read exactly 1.
    // The two long cases differ in where the 40 000 bytes stand: in the target for 414, in a
    // header for 431.
    const RawCase cases[] = {
        {"a request line without a version", "GET /x\r\n\r\n", 400},
        {"a target longer than the header room", "GET /" + std::string(40000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"headers past their room", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(40000, 'b') + "\r\n\r\n",
         431},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection raw(m_server->Port());
        // The result is not checked: the server may answer and close before it has taken all the
        // bytes.
        raw.Send(c.request);
        EXPECT_EQ(raw.Read(5).status, c.status);
    }
    // The newline after the 1 is part of the match, so that 10 or 12 does not pass for 1.
    std::string text = PollUntil("/metrics", [](int, const std::string& body) {
        return body.find("code=\"400\"} 1\n") != std::string::npos && body.find("code=\"414\"} 1\n") != std::string::npos &&
               body.find("code=\"431\"} 1\n") != std::string::npos;
    });
    EXPECT_NE(text.find("code=\"400\"} 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("code=\"414\"} 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("code=\"431\"} 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("code=\"none\"} 0\n"), std::string::npos) << text;
}

// A chunked body past the limit is answered 413 before the connection
// closes.
TEST_F(ServerProtocolTest, AChunkedBodyPastTheLimitIsAnswered413) {
    RawConnection raw(m_server->Port());
    std::string body;
    // Chunk sizes are hexadecimal: "400" announces 1024 bytes, and twenty chunks make 20 480. With
    // no Content-Length, the server learns of the excess only while reading.
    for (int i = 0; i < 20; ++i) body += "400\r\n" + std::string(0x400, 'x') + "\r\n";  // 20 KiB
    ASSERT_TRUE(raw.Send("POST " + Target(kSubmission) +
                         " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + body + "0\r\n\r\n"));
    EXPECT_EQ(raw.Read(5).status, 413);
}

// /healthz tells of the store without writing it: many asking cost no
// commits, and the store's check row is written by the probe alone.
class HealthProbe : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override {
        // A short interval, so that a change in the store shows in /healthz soon after it happens.
        settings.healthProbeMillis = 50;
        settings.adminToken = "AdminToken0123456789";
    }
};

TEST_F(HealthProbe, DeepCheckWantsTheAdminToken) {
    // The third token is the right one without its last digit and the fourth differs only in case,
    // so a comparison by prefix or without regard to case would fail here.
    const struct {
        const char* authorization;  // null: none sent
        int status;
    } cases[] = {
        {nullptr, 403},
        {"Bearer wrong", 403},
        {"Bearer AdminToken012345678", 403},
        {"Bearer admintoken0123456789", 403},
        {"Bearer AdminToken0123456789", 200},
    };
    for (const auto& c : cases) {
        httplib::Headers headers;
        if (c.authorization) headers.emplace("Authorization", c.authorization);
        auto res = m_client->Get("/healthz?deep=1", headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << (c.authorization ? c.authorization : "no token");
    }
    // The requests above, the accepted one among them, must leave no part of the token in the log.
    auto log = std::ifstream(m_dir / "access.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("AdminToken"), std::string::npos) << text;
}

// The file stays, but another writer holds it: the probe cannot write, and
// /healthz says so within its own time; then well again.
TEST_F(HealthProbe, AStoreThatCannotBeWrittenFailsTheHealthCheck) {
    int status = 0;
    // Starts from a healthy answer, so that the 503 below can be put down to the lock.
    PollUntil("/healthz", [](int got, const std::string&) { return got == 200; }, &status);
    ASSERT_EQ(status, 200);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "scores.db").c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);  // past the probe writing now
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing a row; the probe's write
    // then finds it held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string body = PollUntil("/healthz", [](int got, const std::string&) { return got == 503; }, &status);
    // EXPECT and not ASSERT while the lock is held, so that a failure still reaches the ROLLBACK
    // and the close.
    EXPECT_EQ(status, 503);
    EXPECT_NE(body.find("store"), std::string::npos) << body;
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PollUntil("/healthz", [](int got, const std::string&) { return got == 200; }, &status);
    EXPECT_EQ(status, 200);
}

// A store whose commits hang until let go (a frozen disk).
class HangingStore final : public ScoreStore {
public:
    explicit HangingStore(std::unique_ptr<ScoreStore> inner) : m_inner(std::move(inner)) {}
    // Waits before calling the inner store, so a group held at the gate has written nothing yet.
    bool AddGroup(const std::vector<PendingAdd*>& group, std::string& error) override {
        Gate();
        return m_inner->AddGroup(group, error);
    }
    // Not gated: reading goes on while commits hang.
    bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) override {
        return m_inner->Top(game, limit, out, error);
    }
    bool Games(const std::string& after, int limit, std::vector<std::string>& out, std::string& error) override {
        return m_inner->Games(after, limit, out, error);
    }
    // Gated like AddGroup, so the health probe meets the same frozen disk.
    bool CheckWritable(std::string& error) override {
        Gate();
        return m_inner->CheckWritable(error);
    }
    bool List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
              std::string& error) override {
        return m_inner->List(game, filter, out, error);
    }
    int Remove(const std::string& game, const EntryFilter& filter, std::string& error) override {
        return m_inner->Remove(game, filter, error);
    }
    void Hang(bool hang) {
        std::lock_guard lock(m_mutex);
        m_hang = hang;
        // Wakes all waiters, since a commit and a probe may both stand at the gate.
        m_changed.notify_all();
    }

private:
    // Returns at once unless hung; the condition is tested again after each wake-up. The lock ends
    // with this method, so the inner store runs without it and Hang never has to wait for a
    // commit.
    void Gate() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_hang; });
    }
    std::unique_ptr<ScoreStore> m_inner;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hang = false;
};

class HungDisk : public ServerFixture {
protected:
    void Adjust(ScoreServerSettings& settings) override {
        settings.commitLimitMillis = 300;
        settings.healthProbeMillis = 50;
    }
    std::unique_ptr<ScoreStore> Wrap(std::unique_ptr<ScoreStore> store) override {
        auto hanging = std::make_unique<HangingStore>(std::move(store));
        // Ownership moves on with the return value; this plain pointer is good only while that
        // store lives.
        m_hanging = hanging.get();
        return hanging;
    }
    void TearDown() override {
        // The gate opens before the base class tears down, or a thread still waiting in it could
        // hold up the server's stop.
        if (m_hanging) m_hanging->Hang(false);
        ServerFixture::TearDown();
    }
    HangingStore* m_hanging = nullptr;
};

TEST_F(HungDisk, SubmissionsGet503WithinTheLimitAndTheWaitShows) {
    EXPECT_EQ(Submit(kSubmission), "OK\n");
    m_hanging->Hang(true);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Submit("~game=G&Bob=4@20070620194712", 503), "storage slow\n");
    // Far above the 300 ms limit, to allow for a slow machine, yet it still bounds the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    int status = 0;
    std::string body = PollUntil("/healthz", [](int got, const std::string&) { return got == 503; }, &status);
    EXPECT_EQ(status, 503);
    EXPECT_NE(body.find("store slow"), std::string::npos) << body;
    // Bob's client has its 503, but his entry still waits at the gate and so still counts as one.
    std::string metrics = PollUntil("/metrics", [](int, const std::string& text) {
        return text.find("znscoreserver_submissions_waiting 1\n") != std::string::npos;
    });
    EXPECT_NE(metrics.find("znscoreserver_submissions_waiting 1\n"), std::string::npos) << metrics;
    // The wait has begun, so its age may no longer read as zero.
    EXPECT_EQ(metrics.find("znscoreserver_oldest_wait_seconds 0.000\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("znscoreserver_store_healthy 0\n"), std::string::npos) << metrics;
    m_hanging->Hang(false);
    PollUntil("/healthz", [](int got, const std::string&) { return got == 200; }, &status);
    EXPECT_EQ(status, 200);
    // After the release new submissions are taken again. What became of Bob's entry is not
    // checked.
    EXPECT_EQ(Submit("~game=G&Cy=3@20070620194712"), "OK\n");
}

}  // namespace
