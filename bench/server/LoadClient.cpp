#include "bench/server/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

// From `source`, a loopback address (empty: the system's choice).
int ConnectFrom(int port, const std::string& source) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (!source.empty()) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            close(fd);
            return -1;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int Connect(int port) { return ConnectFrom(port, ""); }

bool SendAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, a connection
        // closed by the peer would raise SIGPIPE and end the process.
        ssize_t sent = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        at += static_cast<size_t>(sent);
    }
    return true;
}

// Reads one answer; its status, or 0 when the connection ended.
int ReadAnswer(int fd, std::string& buffer) {
    size_t end;
    char chunk[16384];
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return 0;
        buffer.append(chunk, static_cast<size_t>(got));
    }
    size_t length = 0;
    for (const char* key : {"Content-Length: ", "content-length: "}) {
        size_t mark = buffer.find(key);
        // A match at or past `end` lies in the body and is ignored. Both spellings are 16
        // characters long, so the number starts at mark + 16; with neither present the length
        // stays 0.
        if (mark != std::string::npos && mark < end) length = std::strtoul(buffer.c_str() + mark + 16, nullptr, 10);
    }
    while (buffer.size() < end + 4 + length) {
        ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return 0;
        buffer.append(chunk, static_cast<size_t>(got));
    }
    // "HTTP/1.1 " takes 9 characters, so the status digits start there.
    int status = std::atoi(buffer.c_str() + 9);
    // Drops just this answer; bytes read beyond it stay for the next call.
    buffer.erase(0, end + 4 + length);
    return status;
}

}  // namespace

double LoadResult::Millis(double q) const {
    if (latencies.empty()) return 0;
    std::vector<double> sorted = latencies;
    // With 4 latencies, q = 0.5 gives index 2, the third smallest; q = 1.0 would give 4 and is
    // capped at 3, the slowest.
    size_t at = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    return sorted[at] * 1000;
}

LoadResult RunLoad(const std::vector<int>& ports, int clients, double seconds,
                   const std::function<std::string(int client, long long n)>& target, int expectedStatus,
                   bool newConnections) {
    LoadResult result;
    std::mutex mutex;
    std::atomic<bool> go{false};
    Clock::time_point until;  // set before `go`, read after it
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            const int port = ports[static_cast<size_t>(c) % ports.size()];
            int fd = newConnections ? -1 : Connect(port);
            std::vector<double> latencies;
            long long answered = 0, failed = 0;
            std::string buffer;
            while (!go) std::this_thread::yield();
            for (long long n = 0; (fd >= 0 || newConnections) && Clock::now() < until; ++n) {
                std::string request = "GET " + target(c, n) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                      (newConnections ? "Connection: close\r\n\r\n" : "\r\n");
                auto start = Clock::now();
                if (newConnections) {  // as the game does: a connection a request, its time counted
                    if (fd >= 0) close(fd);
                    buffer.clear();
                    fd = Connect(port);
                }
                int status = fd >= 0 && SendAll(fd, request) ? ReadAnswer(fd, buffer) : 0;
                latencies.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                if (status == expectedStatus) {
                    ++answered;
                } else {
                    ++failed;
                    if (status == 0) {  // connected again, as a client would
                        close(fd);
                        buffer.clear();
                        fd = Connect(port);
                    }
                }
            }
            if (fd >= 0) close(fd);
            std::lock_guard lock(mutex);
            result.answered += answered;
            result.failed += failed;
            result.latencies.insert(result.latencies.end(), latencies.begin(), latencies.end());
        });
    }
    auto start = Clock::now();
    until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    go = true;
    for (std::thread& thread : threads) thread.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

struct Trickler::State {
    std::vector<int> fds;
    std::atomic<bool> stop{false};
    std::atomic<int> open{0};
    std::atomic<long long> reconnects{0};
    std::thread thread;
};

namespace {

const char kSlowStart[] = "GET /scoredb/highscores HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

std::string TricklerSource(int i, int addresses) {
    return addresses > 1 ? "127.0.0." + std::to_string(10 + i % addresses) : "";
}

}  // namespace

Trickler::Trickler(int port, int connections, int everyMillis, int addresses) : m_state(new State) {
    for (int i = 0; i < connections; ++i) {
        int fd = ConnectFrom(port, TricklerSource(i, addresses));
        if (fd >= 0 && SendAll(fd, kSlowStart)) m_state->fds.push_back(fd);
    }
    m_state->open = static_cast<int>(m_state->fds.size());
    m_state->thread = std::thread([state = m_state, everyMillis, port, addresses] {
        while (!state->stop) {
            int open = 0;
            for (size_t i = 0; i < state->fds.size(); ++i) {
                int& fd = state->fds[i];
                if (fd < 0) continue;
                if (send(fd, "a", 1, MSG_NOSIGNAL) == 1) {
                    ++open;
                    continue;
                }
                // Cut off: a persistent client comes back at once.
                close(fd);
                fd = ConnectFrom(port, TricklerSource(static_cast<int>(i), addresses));
                if (fd >= 0 && !SendAll(fd, kSlowStart)) {
                    close(fd);
                    fd = -1;
                }
                ++state->reconnects;
                if (fd >= 0) ++open;
            }
            state->open = open;
            for (int waited = 0; waited < everyMillis && !state->stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

Trickler::~Trickler() {
    m_state->stop = true;
    // Only after the join may the descriptors be closed and the state deleted, as the thread uses
    // both.
    m_state->thread.join();
    for (int fd : m_state->fds)
        if (fd >= 0) close(fd);
    delete m_state;
}

int Trickler::Open() const { return m_state->open; }
long long Trickler::Reconnects() const { return m_state->reconnects; }
