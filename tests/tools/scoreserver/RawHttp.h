// A bare HTTP/1.1 connection for the tests that send what no polite client
// sends: a request a byte at a time, endless chunks, a flood of headers,
// several requests at once. Header-only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from the loopback address `source`.
    explicit RawConnection(int port, const char* source = "127.0.0.1") {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawConnection() { close(m_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_connected; }
    // False once the server no longer takes bytes.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    struct Reply {
        int status = 0;  // 0: the connection ended (or the time ran out) first
        std::string body;
    };
    // The next answer on the connection (answers to pipelined requests come
    // one per call); `toHead`: the answer to a HEAD request, without its body.
    Reply Read(double seconds = 30, bool toHead = false) {
        Reply reply;
        size_t end;
        while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos)
            if (!Fill(seconds)) return reply;
        std::string head = m_buffer.substr(0, end);
        size_t length = 0, mark = head.find("Content-Length: ");
        if (mark == std::string::npos) mark = head.find("content-length: ");
        if (mark != std::string::npos && !toHead) length = std::strtoul(head.c_str() + mark + 16, nullptr, 10);
        while (m_buffer.size() < end + 4 + length)
            if (!Fill(seconds)) return reply;
        reply.status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        reply.body = m_buffer.substr(end + 4, length);
        m_buffer.erase(0, end + 4 + length);
        return reply;
    }
    // True when the server closes the connection within `seconds`.
    bool ClosedWithin(double seconds) {
        while (Fill(seconds)) m_buffer.clear();
        return m_closed;
    }

private:
    bool Fill(double seconds) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
        char chunk[16384];
        ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            m_closed = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<size_t>(got));
        return true;
    }

    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    std::string m_buffer;
};

// This process's resident memory in bytes.
inline long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
