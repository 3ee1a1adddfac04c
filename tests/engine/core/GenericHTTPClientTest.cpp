/*
 * Runs the HTTP client against real sockets on loopback: a plain server, a closed port, a listener
 * that stalls and a TLS server with a throwaway certificate. The fixture gives each plain HTTP
 * test its own running server and client, and the TLS test builds its own pair. Tests read the
 * outcome from the return value first, then from the status, body and error text the client keeps
 * from its last call. Timing tests bound the elapsed time on both sides, to show that the client
 * did wait and that the expected event ended the wait.
 */
#include "engine/core/GenericHTTPClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/ZnThread.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start)
{
    // The cast drops fractions, so 299.9 ms counts as 299. The steady clock is unaffected by
    // changes to the system time.
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A server on loopback: /echo tells what it got, /slow holds the request until
// the test ends, /huge sends 100000 bytes, anything else is 404.
class LoopbackServer {
public:
    // The order matters: handlers are registered and the port is bound before the thread starts,
    // so m_port is already set when Url() reads it. The constructor returns only once the server
    // is running.
    LoopbackServer()
    {
        // Joining the fields with bars lets one string comparison check the method, the header and
        // the parameter together.
        m_server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("GET|" + req.get_header_value("User-Agent") + "|" + req.get_param_value("x"),
                            "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("POST|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Game") +
                                "|" + req.body,
                            "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            // The predicate covers a release that comes before the wait begins, as well as
            // spurious wake-ups. The 10 second cap is far above the time limits the tests use.
            m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; });
            res.set_content("OK late", "text/plain");
        });
        m_server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'z'), "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        {
            // The held /slow handler is released first, because the server thread cannot finish
            // while a handler still runs. Without this, the join could last until the 10 second
            // cap.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    // Guarded by m_mutex, and set once, by the destructor.
    bool m_done = false;
};

// A loopback port that nobody listens on.
int ClosedPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind() lets the system pick a free one and getsockname() reads it
    // back. The socket is closed without ever listening, so a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t length = sizeof(addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
    close(s);
    return ntohs(addr.sin_port);
}

// A loopback port whose listener never accepts and whose queue is full, so
// that a further connection attempt hangs.
class StalledListener {
public:
    StalledListener()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        // The smallest backlog, so that a few unaccepted connections are enough to fill the queue.
        listen(m_listener, 0);
        socklen_t length = sizeof(addr);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        for (int& filler : m_fillers) {  // fill the queue
            // Non-blocking, because a connect() that finds the queue full would otherwise hang
            // this constructor. The fillers stay open until the destructor to keep their places.
            filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        }
    }
    ~StalledListener()
    {
        for (int filler : m_fillers)
            close(filler);
        close(m_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listener = -1;
    int m_fillers[4] = {-1, -1, -1, -1};
    int m_port = 0;
};

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy named in the environment could otherwise take the loopback requests. This runs
        // after the fixture's members are constructed but before the test body sends anything.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }
    // Declared before the client, so it is destroyed after it.
    LoopbackServer server;
    GenericHTTPClient client;
};

TEST_F(HttpClient, AnswersAreRead)
{
    // For a GET the third argument arrives as the User-Agent. Its CR and LF are dropped, so
    // "X-Evil: 1" stays part of that value instead of becoming a header of its own.
    ASSERT_TRUE(client.Request(server.Url("/echo?x=1").c_str(), GenericHTTPClient::RequestGetMethod,
                               "CrystalMaze1.2\r\nX-Evil: 1"));
    EXPECT_EQ(std::string(client.QueryHTTPResponse(), client.QueryHTTPResponseLength()),
              "GET|CrystalMaze1.2X-Evil: 1|1");  // one header line, whatever the text holds
    EXPECT_EQ(client.QueryHTTPStatus(), 200);
    EXPECT_EQ(client.LastError(), "");

    // For a POST the third argument is the body and the fourth holds extra header lines. The form
    // content type is not passed here, so the client supplies it.
    ASSERT_TRUE(client.Request(server.Url("/echo").c_str(), GenericHTTPClient::RequestPostMethod, "a=1&b=2",
                               "X-Game: Maze\r\n"));
    EXPECT_STREQ(client.QueryHTTPResponse(), "POST|application/x-www-form-urlencoded|Maze|a=1&b=2");
}

TEST_F(HttpClient, ErrorStatusIsNoAnswer)
{
    // A 404 makes the request fail but its status stays readable. The response pointer is then an
    // empty string, not null.
    EXPECT_FALSE(client.Request(server.Url("/nothing-here").c_str()));
    EXPECT_EQ(client.QueryHTTPStatus(), 404);
    EXPECT_EQ(client.QueryHTTPResponseLength(), 0u);
    EXPECT_STREQ(client.QueryHTTPResponse(), "");
}

TEST_F(HttpClient, OnlyHttpAddressesAreFetched)
{
    // The last address in the list has an accepted scheme and fails only because nobody listens on
    // the port. Every failure must leave an error text.
    const std::string port = std::to_string(ClosedPort());
    for (std::string url : {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + port + "/",
                            std::string("gopher://127.0.0.1/"), std::string(""), "http://127.0.0.1:" + port + "/"}) {
        EXPECT_FALSE(client.Request(url.c_str())) << url;
        EXPECT_NE(client.LastError(), "") << url;
    }
    // An https address really speaks TLS: a plain HTTP server cannot answer it.
    std::string https = server.Url("/echo");
    // Only the four letters "http" are replaced, so host, port and path still point at the running
    // plain server.
    https.replace(0, 4, "https");
    EXPECT_FALSE(client.Request(https.c_str()));
    EXPECT_FALSE(client.Request(server.Url("/echo").c_str(), 7));  // no such method
}

TEST_F(HttpClient, TimeLimitEndsASlowAnswer)
{
    // The server would hold the answer for 10 seconds, so a return under 2000 ms comes from the
    // client's own 300 ms limit. The lower bound shows it did not fail at once.
    client.SetTimeout(300);
    const auto start = Clock::now();
    EXPECT_FALSE(client.Request(server.Url("/slow").c_str()));
    const long ms = MsSince(start);
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 2000);
    EXPECT_EQ(client.LastError(), "timed out");
}

TEST_F(HttpClient, StopSignalEndsARequestAtOnce)
{
    ZnSignal stop;
    client.SetStopSignal(&stop);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.Set();
    });
    // The clock starts after the canceller thread does, so slightly less than 150 ms may be
    // measured; hence the bound of 140. The upper bound allows 250 ms after the signal.
    const auto start = Clock::now();
    EXPECT_FALSE(client.Request(server.Url("/slow").c_str()));
    const long ms = MsSince(start);
    canceller.join();
    EXPECT_GE(ms, 140);
    EXPECT_LT(ms - 150, 250) << "took " << ms << " ms";
    EXPECT_EQ(client.LastError(), "stopped");

    // Already set: nothing is sent.
    const auto again = Clock::now();
    // The signal stays set until Reset(), so later calls fail too. The same /echo address succeeds
    // after the reset, which shows that the signal alone stopped it.
    EXPECT_FALSE(client.Request(server.Url("/echo").c_str()));
    EXPECT_FALSE(client.InternetCheckConnectionA(server.Url("/").c_str()));
    EXPECT_LT(MsSince(again), 100);
    stop.Reset();
    EXPECT_TRUE(client.Request(server.Url("/echo").c_str()));
}

TEST_F(HttpClient, AnswerBeyondTheSizeLimitIsRefused)
{
    // Without a limit set by the test, 100000 bytes are accepted. With a limit of 1000 the same
    // answer is refused whole, and no partial body is left.
    ASSERT_TRUE(client.Request(server.Url("/huge").c_str()));
    EXPECT_EQ(client.QueryHTTPResponseLength(), 100000u);
    client.SetMaxResponseSize(1000);
    EXPECT_FALSE(client.Request(server.Url("/huge").c_str()));
    EXPECT_EQ(client.LastError(), "answer too large");
    EXPECT_EQ(client.QueryHTTPResponseLength(), 0u);
}

TEST_F(HttpClient, ConnectionCheckAndRetry)
{
    GenericHTTPClient fresh;
    // This call takes no address: its result follows the client's latest connection check, and a
    // client that has made none reports failure.
    EXPECT_EQ(fresh.InternetAttemptConnect(), ERROR_INTERNET_CANNOT_CONNECT);  // nothing checked yet

    EXPECT_TRUE(client.InternetCheckConnectionA(server.Url("/").c_str()));
    EXPECT_EQ(client.InternetAttemptConnect(), ERROR_SUCCESS);
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    EXPECT_FALSE(client.InternetCheckConnectionA(closed.c_str()));
    EXPECT_EQ(client.InternetAttemptConnect(), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_FALSE(client.InternetCheckConnectionA(nullptr));
}

TEST_F(HttpClient, StopSignalEndsAConnectionCheck)
{
    StalledListener stalled;
    ZnSignal stop;
    client.SetStopSignal(&stop);
    // The connect limit of 5000 ms lies far beyond the 400 ms bound, so an early return can only
    // come from the signal, set after about 100 ms.
    client.SetConnectTimeout(5000);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.Set();
    });
    const auto start = Clock::now();
    EXPECT_FALSE(client.InternetCheckConnectionA(stalled.Url().c_str()));
    const long ms = MsSince(start);
    EXPECT_GE(ms, 90);  // it did hang until the signal came
    EXPECT_LT(ms, 400);
    EXPECT_EQ(client.LastError(), "stopped");
    // Joined before `stop` goes out of scope, since the thread uses it by reference.
    canceller.join();
}

// A self-signed certificate for 127.0.0.1, made with the openssl tool.
class TestCertificate {
public:
    TestCertificate()
        : m_dir(std::filesystem::temp_directory_path() / ("zn_tls_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_dir);
        // Named strings, because argv holds pointers into them until the tool has been started.
        const std::string key = Key(), cert = Cert();
        // "-nodes" leaves the key unencrypted, so the server can load it without a passphrase. The
        // alternative name carries the IP address, which is what the client's URL uses as host.
        const char* argv[] = {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", key.c_str(), "-out", cert.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Starts nonzero, so a tool that cannot be started counts as a failure. Only a normal exit
        // with code 0 gives status 0.
        int status = -1;
        if (posix_spawnp(&pid, "openssl", &quiet, nullptr, const_cast<char**>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&quiet);
        m_ok = status == 0;
    }
    // The files vanish with this object, so it must outlive their use by server and client.
    ~TestCertificate() { std::filesystem::remove_all(m_dir); }
    bool Ok() const { return m_ok; }
    std::string Key() const { return (m_dir / "key.pem").string(); }
    std::string Cert() const { return (m_dir / "cert.pem").string(); }

private:
    std::filesystem::path m_dir;
    bool m_ok = false;
};

TEST(HttpsClient, SpeaksTlsAndChecksTheCertificate)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Ok()) << "the openssl tool could not make a certificate";
    httplib::SSLServer server(certificate.Cert().c_str(), certificate.Key().c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK secure", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";

    GenericHTTPClient client;
    // The same client and URL fail here and succeed below. Only the certificate authority file
    // changes in between, so that is what decides the outcome.
    EXPECT_FALSE(client.Request(url.c_str()));  // not signed by anyone the system trusts
    EXPECT_NE(client.LastError(), "");
    client.SetCertificateAuthorities(certificate.Cert().c_str());
    EXPECT_TRUE(client.InternetCheckConnectionA(url.c_str()));
    ASSERT_TRUE(client.Request(url.c_str())) << client.LastError().c_str();
    EXPECT_STREQ(client.QueryHTTPResponse(), "OK secure");

    // listen_after_bind() returns only after stop(), so joining first would hang.
    server.stop();
    thread.join();
}

}  // namespace
