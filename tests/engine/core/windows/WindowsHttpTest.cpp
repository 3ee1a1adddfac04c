// The HTTP client on WinHTTP against servers on loopback that misbehave on
// purpose: one that never answers (the stop ends a request within a second),
// one that redirects, one that answers too much.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GenericHTTPClient.h"
#include "engine/core/ZnThread.h"

namespace {

// Accepts connections on 127.0.0.1 and answers each request with `answer`
// (empty: never answers, keeps the connection open).
class LoopbackServer {
public:
    explicit LoopbackServer(std::string answer) : m_answer(std::move(answer))
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0, which lets the system pick a free one; getsockname then tells which,
        // for Url().
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        int size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        // Started last, because Serve() uses the listener and the answer at once.
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // Closing the listener makes a waiting accept() fail, which ends the loop in Serve(). A
        // recv() in progress ends only when the client sends or closes, so the tests declare the
        // server before the client: the client is then destroyed first.
        m_done = true;
        ::closesocket(m_listener);
        m_thread.join();
    }
    std::string Url(const char* path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void Serve()
    {
        // Clients stay open until the server ends. With an empty answer the request then meets
        // silence, not a closed connection.
        std::vector<SOCKET> open;
        while (!m_done) {
            SOCKET client = ::accept(m_listener, nullptr, nullptr);
            if (client == INVALID_SOCKET)
                break;
            std::string request;
            char buffer[4096];
            // A request may arrive in several pieces, so they are gathered until the blank line
            // that ends the headers. A body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = ::recv(client, buffer, sizeof buffer, 0);
                // 0 means the client closed its side, a negative number an error; either ends the
                // reading of this request.
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // The shutdown marks the end of the answer while the socket itself remains open for
            // the final cleanup.
            if (!m_answer.empty()) {
                ::send(client, m_answer.data(), static_cast<int>(m_answer.size()), 0);
                ::shutdown(client, SD_SEND);
            }
            open.push_back(client);
        }
        for (SOCKET s : open)
            ::closesocket(s);
    }

    std::string m_answer;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Each line in `headers` must bring its own "\r\n", as the text is put in unchanged before the
// Connection line. The length is counted from the body: "OK" gives "Content-Length: 2".
std::string Answer(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers +
           "Connection: close\r\n\r\n" + body;
}

TEST(WindowsHttp, AnAnswerComesBack)
{
    LoopbackServer server(Answer("200 OK", "", "OK"));
    GenericHTTPClient http;
    ASSERT_TRUE(http.InternetCheckConnectionA(server.Url().c_str()));
    ASSERT_TRUE(http.Request(server.Url("/submit").c_str(), GenericHTTPClient::RequestPostMethod, "a=1&b=Zo%C3%AB"))
        << http.LastError().c_str();
    // The body is taken by pointer and length, so the comparison does not depend on a terminating
    // zero.
    EXPECT_EQ(std::string(http.QueryHTTPResponse(), http.QueryHTTPResponseLength()), "OK");
    EXPECT_EQ(http.QueryHTTPStatus(), 200);
}

TEST(WindowsHttp, TheStopEndsARequestWithinASecond)
{
    LoopbackServer server("");  // never answers
    GenericHTTPClient http;
    // A minute is far beyond the limit checked below, so the timeout cannot be what ends the
    // request.
    http.SetTimeout(60000);
    ZnSignal stop;
    http.SetStopSignal(&stop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.Request(server.Url().c_str()));
    // Taken before the join, so that only the request is measured. The bound is the 300 ms until
    // the signal plus one second to react.
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_LT(took, std::chrono::milliseconds(300 + 1000));
    EXPECT_STREQ(http.LastError().c_str(), "stopped");
}

TEST(WindowsHttp, LimitsHold)
{
    {
        // Following the redirect would lead to another port. The request counts as failed, yet the
        // status of the answer stays readable.
        LoopbackServer server(Answer("302 Found", "Location: http://127.0.0.1:1/elsewhere\r\n", ""));
        GenericHTTPClient http;
        EXPECT_FALSE(http.Request(server.Url().c_str()));  // not followed
        EXPECT_EQ(http.QueryHTTPStatus(), 302);
    }
    {
        LoopbackServer server(Answer("200 OK", "", std::string(4096, 'x')));
        GenericHTTPClient http;
        // The body of 4096 bytes is four times the limit. The length of 0 below shows that no
        // partial answer is kept.
        http.SetMaxResponseSize(1024);
        EXPECT_FALSE(http.Request(server.Url().c_str()));
        EXPECT_STREQ(http.LastError().c_str(), "answer too large");
        EXPECT_EQ(http.QueryHTTPResponseLength(), 0u);
    }
    {
        LoopbackServer server("");
        GenericHTTPClient http;
        // The same silent server as in the stop test, but with no stop signal: here the client's
        // own limit ends the wait, and the error text tells the two cases apart.
        http.SetTimeout(500);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(http.Request(server.Url().c_str()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500 + 1000));
        EXPECT_STREQ(http.LastError().c_str(), "timed out");
    }
    // Schemes other than HTTP are refused, both for a request and for the connection check; no
    // server is needed for that.
    GenericHTTPClient http;
    EXPECT_FALSE(http.Request("ftp://127.0.0.1/file"));
    EXPECT_FALSE(http.Request("file:///C:/windows/win.ini"));
    EXPECT_FALSE(http.InternetCheckConnectionA("ftp://127.0.0.1/"));
}

}  // namespace
