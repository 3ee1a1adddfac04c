#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "tests/scores/windows/LoopbackProxy.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

const wchar_t kConnections[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
const wchar_t kDefaultConnection[] = L"DefaultConnectionSettings";

// Looks only after a line break, so the request line is never taken for a header. The name is
// compared without regard to case and together with its colon, so "Host" does not match
// "Hostname:". An absent header gives an empty string.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (_strnicmp(head.c_str() + at, (name + ":").c_str(), name.size() + 1) == 0) {
            size_t from = at + name.size() + 1, to = head.find("\r\n", from);
            while (from < to && head[from] == ' ')
                ++from;
            return head.substr(from, to - from);
        }
    }
    return {};
}

// One send may take only part of the bytes, so the rest is offered again until all are gone or the
// connection fails.
bool SendAll(SOCKET s, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const int n = ::send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Forwards one request of `client` to its host (127.0.0.1 only) and the
// answer back; returns the request line.
std::string Forward(SOCKET client)
{
    std::string request;
    char buffer[8192];
    size_t end;
    // The headers may arrive in several pieces, and the last piece may already hold the start of
    // the body. A client that closes early gives an empty line, which Serve does not record.
    while ((end = request.find("\r\n\r\n")) == std::string::npos) {
        const int n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        request.append(buffer, static_cast<size_t>(n));
    }
    // Keeps the line break of the last header, so that each header, the last one too, ends in
    // "\r\n" for the searches below.
    const std::string head = request.substr(0, end + 2);
    // Without a Content-Length the text is empty and the length 0, so the body loop is skipped.
    const size_t length = std::strtoul(HeaderValue(head, "Content-Length").c_str(), nullptr, 10);
    while (request.size() < end + 4 + length) {
        const int n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        request.append(buffer, static_cast<size_t>(n));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    // METHOD http://host:port/path HTTP/1.1, or the path alone with a Host header.
    const size_t space = line.find(' '), last = line.rfind(' ');
    std::string target = line.substr(space + 1, last - space - 1), host = HeaderValue(head, "Host");
    if (target.rfind("http://", 0) == 0) {
        const size_t slash = target.find('/', 7);
        host = target.substr(7, slash - 7);
        target = slash == std::string::npos ? "/" : target.substr(slash);
    }
    const size_t colon = host.find(':');
    // A host without an explicit port is refused as well; the client then gets no answer, but the
    // line is still recorded with the note.
    if (host.substr(0, colon) != "127.0.0.1" || colon == std::string::npos)
        return line + " (refused: not loopback)";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<u_short>(std::atoi(host.c_str() + colon + 1)));
    SOCKET upstream = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        // The same request in origin form, one per connection.
        std::string out = line.substr(0, space) + " " + target + line.substr(last) + "\r\n";
        // Starts after the request line. The client's own connection headers are left out because
        // "Connection: close" is added below; the server's close is what ends the answer loop.
        for (size_t at = head.find("\r\n") + 2; at < head.size();) {
            const size_t next = head.find("\r\n", at) + 2;
            const std::string header = head.substr(at, next - at);
            if (_strnicmp(header.c_str(), "Connection:", 11) != 0 &&
                _strnicmp(header.c_str(), "Proxy-Connection:", 17) != 0)
                out += header;
            at = next;
        }
        out += "Connection: close\r\n\r\n" + request.substr(end + 4);
        if (SendAll(upstream, out)) {
            std::string answer;
            int n;
            while ((n = ::recv(upstream, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<size_t>(n));
            SendAll(client, answer);
        }
    }
    ::closesocket(upstream);
    return line;
}

}  // namespace

struct LoopbackProxy::State {
    SOCKET listener = INVALID_SOCKET;
    unsigned short port = 0;
    std::atomic<bool> refused{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;

    void Serve()
    {
        for (;;) {
            SOCKET client = ::accept(listener, nullptr, nullptr);
            if (client == INVALID_SOCKET)
                return;
            const std::string line = Forward(client);
            ::shutdown(client, SD_SEND);
            ::closesocket(client);
            // Locked only after the exchange is over, so a slow server does not block Requests().
            std::lock_guard<std::mutex> lock(mutex);
            if (!line.empty())
                requests.push_back(line);
        }
    }
};

LoopbackProxy::LoopbackProxy() : m_state(std::make_unique<State>())
{
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    m_state->listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_state->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_state->listener, 8);
    // The address was bound with port 0, which lets the system choose a free port; it has to be
    // asked for here before Address() can name it.
    int size = sizeof address;
    ::getsockname(m_state->listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_state->port = ntohs(address.sin_port);
    m_state->thread = std::thread([this] { m_state->Serve(); });
}

LoopbackProxy::~LoopbackProxy() { Refuse(); }

std::string LoopbackProxy::Address() const { return "127.0.0.1:" + std::to_string(m_state->port); }

std::vector<std::string> LoopbackProxy::Requests() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->requests;
}

void LoopbackProxy::Refuse()
{
    // Only the first call closes and joins; the destructor calls this again, and a second join
    // would fail.
    if (m_state->refused.exchange(true))
        return;
    ::closesocket(m_state->listener);
    m_state->thread.join();
}

// The setting's binary form: a version, a change counter, flags (direct and
// a named proxy), then the proxy, the bypass list and the configuration
// script's address, each as a length and its bytes; then unused fields.
UserProxySetting::UserProxySetting(const std::string& proxy)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    DWORD size = 0;
    // The first query asks only for the size, the second reads the bytes. Without an earlier value
    // m_had is not set here, and the destructor deletes the value instead of restoring it.
    if (::RegQueryValueExW(key, kDefaultConnection, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        m_old.resize(size);
        m_had = ::RegQueryValueExW(key, kDefaultConnection, nullptr, nullptr, m_old.data(), &size) == ERROR_SUCCESS;
    }
    std::vector<unsigned char> blob;
    auto put = [&blob](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            blob.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(0x46);
    put(1);
    put(0x1 | 0x2);
    put(static_cast<std::uint32_t>(proxy.size()));
    blob.insert(blob.end(), proxy.begin(), proxy.end());
    // Zero lengths for the bypass list and the script address, so no bytes follow either.
    put(0);
    put(0);
    for (int i = 0; i < 8; ++i)
        put(0);
    m_ok = ::RegSetValueExW(key, kDefaultConnection, 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())) ==
           ERROR_SUCCESS;
    ::RegCloseKey(key);
}

UserProxySetting::~UserProxySetting()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kConnections, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    if (m_had)
        ::RegSetValueExW(key, kDefaultConnection, 0, REG_BINARY, m_old.data(), static_cast<DWORD>(m_old.size()));
    else
        ::RegDeleteValueW(key, kDefaultConnection);
    ::RegCloseKey(key);
}
