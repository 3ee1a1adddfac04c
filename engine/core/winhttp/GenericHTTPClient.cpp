// GenericHTTPClient on WinHTTP, through the proxy the system's settings name.
//
// WinHTTP calls block: they run on a thread of their own while the caller
// watches the stop signal and the whole time limit; when either comes, the
// call's handles are closed and the caller returns at once.
// The SDK first, then our headers (platform/win32/windows/include).
#include "engine/core/win32/Win32.h"

#include <winhttp.h>

#include "engine/core/GenericHTTPClient.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/HttpRequestText.h"
#include "engine/core/ZnThread.h"
#include "engine/core/win32/WideText.h"

namespace {

// How often the watcher looks at the stop signal.
constexpr DWORD kPollMs = 20;

// The parts of an http:// or https:// address; false for anything else.
struct Address {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // with the query
};

bool Parse(const char* url, Address& out)
{
    const std::wstring wide = WideFromUtf8(url ? url : "");
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (wide.empty() || !::WinHttpCrackUrl(wide.c_str(), 0, 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    if (!parts.lpszHostName || parts.dwHostNameLength == 0)
        return false;
    out.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    out.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    out.port = parts.nPort;
    out.path.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
    if (parts.lpszExtraInfo)
        out.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (out.path.empty())
        out.path = L"/";
    return true;
}

// Closes a call's handles once, from whichever thread comes first.
class Handles {
public:
    void Set(HINTERNET session, HINTERNET connect, HINTERNET request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_session = session;
        m_connect = connect;
        m_request = request;
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (HINTERNET* h : {&m_request, &m_connect, &m_session})
            if (*h) {
                ::WinHttpCloseHandle(*h);
                *h = nullptr;
            }
    }

private:
    std::mutex m_mutex;
    HINTERNET m_session = nullptr;
    HINTERNET m_connect = nullptr;
    HINTERNET m_request = nullptr;
};

// One request's exchange, shared by the caller and the thread that runs the
// blocking WinHTTP calls: the caller may give up on it (stop, time limit) and
// leave the thread to end by itself once its closed handles fail.
struct Exchange {
    Handles handles;
    std::wstring headers;
    std::string body;
    DWORD maxAnswer = 0;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    DWORD failure = 0;
    long status = 0;
    std::string answer;
    bool tooLarge = false;

    void Run(HINTERNET request)
    {
        bool sent = ::WinHttpSendRequest(request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                         headers.empty() ? 0 : static_cast<DWORD>(-1L),
                                         body.empty() ? WINHTTP_NO_REQUEST_DATA : body.data(),
                                         static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) &&
                    ::WinHttpReceiveResponse(request, nullptr);
        DWORD error = sent ? 0 : ::GetLastError();
        DWORD code = 0;
        if (sent) {
            DWORD size = sizeof(code);
            sent = ::WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                         WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX);
            error = sent ? 0 : ::GetLastError();
        }
        std::string read;
        bool large = false;
        while (sent) {
            char buffer[8192];
            DWORD n = 0;
            if (!::WinHttpReadData(request, buffer, sizeof(buffer), &n)) {
                sent = false;
                error = ::GetLastError();
                break;
            }
            if (n == 0)
                break;
            if (read.size() + n > maxAnswer) {
                large = true;
                sent = false;
                break;
            }
            read.append(buffer, n);
        }
        std::lock_guard<std::mutex> lock(mutex);
        ok = sent;
        failure = error;
        status = static_cast<long>(code);
        answer = std::move(read);
        tooLarge = large;
        done = true;
        finished.notify_all();
    }
};

std::string SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    HMODULE winhttp = ::GetModuleHandleW(L"winhttp.dll");
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     winhttp, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = n && text ? Utf8FromWide(std::wstring(text, n)) : std::string();
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    if (message.empty())
        message = "error " + std::to_string(code);
    return message;
}

// Frees what WinHTTP allocated for a proxy setting.
void FreeText(LPWSTR text)
{
    if (text)
        ::GlobalFree(text);
}

// A WinHTTP session that goes where the player's system sends its traffic:
// the proxy of the Internet settings when one is set (with its bypass list),
// else WinHTTP's own default proxy when one is configured, else the automatic
// proxy (auto-detection and configuration scripts, Windows 8.1 and later),
// else WinHTTP's default (direct where nothing is set).
HINTERNET OpenSession(const std::wstring& agent)
{
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG user{};
    if (::WinHttpGetIEProxyConfigForCurrentUser(&user)) {
        const std::wstring proxy = user.lpszProxy ? user.lpszProxy : L"";
        const std::wstring bypass = user.lpszProxyBypass ? user.lpszProxyBypass : L"";
        FreeText(user.lpszProxy);
        FreeText(user.lpszProxyBypass);
        FreeText(user.lpszAutoConfigUrl);
        if (!proxy.empty())
            return ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.c_str(),
                                 bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : bypass.c_str(), 0);
    }
    WINHTTP_PROXY_INFO machine{};
    bool named = false;
    if (::WinHttpGetDefaultProxyConfiguration(&machine)) {
        named = machine.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && machine.lpszProxy && *machine.lpszProxy;
        FreeText(machine.lpszProxy);
        FreeText(machine.lpszProxyBypass);
    }
    if (!named)
        if (HINTERNET session = ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0))
            return session;
    return ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                         WINHTTP_NO_PROXY_BYPASS, 0);
}

}  // namespace

struct GenericHTTPClient::Transfer {
    Address address;
    std::wstring verb;
    std::wstring headers;
    std::string body;
    std::wstring agent;
    std::string answer;
    bool tooLarge = false;
};

GenericHTTPClient::GenericHTTPClient() = default;
GenericHTTPClient::~GenericHTTPClient() = default;

bool GenericHTTPClient::Perform(Transfer& t)
{
    if (m_stop && m_stop->Wait(0)) {
        m_error = "stopped";
        return false;
    }
    if (t.address.secure && !m_caFile.empty()) {
        // WinHTTP checks certificates against the system's store only.
        m_error = "a certificate authority file is not supported on Windows";
        return false;
    }
    auto exchange = std::make_shared<Exchange>();
    Handles& handles = exchange->handles;
    HINTERNET session = OpenSession(t.agent);
    if (!session) {
        m_error = SystemMessage(::GetLastError()).c_str();
        return false;
    }
    const int connectMs = m_connectTimeoutMs == 0 ? 0 : static_cast<int>(m_connectTimeoutMs);
    const int ioMs = m_timeoutMs == 0 ? 0 : static_cast<int>(m_timeoutMs);
    ::WinHttpSetTimeouts(session, connectMs, connectMs, ioMs, ioMs);
    HINTERNET connect = ::WinHttpConnect(session, t.address.host.c_str(), t.address.port, 0);
    HINTERNET request = connect ? ::WinHttpOpenRequest(connect, t.verb.c_str(), t.address.path.c_str(), nullptr,
                                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                        t.address.secure ? WINHTTP_FLAG_SECURE : 0)
                                : nullptr;
    handles.Set(session, connect, request);
    if (!request) {
        m_error = SystemMessage(::GetLastError()).c_str();
        handles.Close();
        return false;
    }
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    ::WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never));

    exchange->headers = t.headers;
    exchange->body = t.body;
    exchange->maxAnswer = m_maxResponse;
    std::thread worker([exchange, request] { exchange->Run(request); });
    // Wait for the answer, looking at the stop signal and the time limit.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    bool stopped = false, timedOut = false;
    {
        std::unique_lock<std::mutex> lock(exchange->mutex);
        while (!exchange->done) {
            if (m_stop && m_stop->Wait(0)) {
                stopped = true;
                break;
            }
            if (m_timeoutMs != 0 && Clock::now() >= deadline) {
                timedOut = true;
                break;
            }
            exchange->finished.wait_for(lock, std::chrono::milliseconds(kPollMs));
        }
    }
    // Closing the handles ends the blocking calls (on Windows at once; Wine
    // may take until its own time limit, so the caller does not wait for it).
    exchange->handles.Close();
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(exchange->mutex);
        finished = exchange->finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return exchange->done; });
    }
    if (finished)
        worker.join();
    else
        worker.detach();  // it ends by itself and frees the exchange

    if (stopped || timedOut) {
        m_error = stopped ? "stopped" : "timed out";
        return false;
    }
    std::lock_guard<std::mutex> lock(exchange->mutex);
    m_status = exchange->status;
    t.answer = std::move(exchange->answer);
    t.tooLarge = exchange->tooLarge;
    if (t.tooLarge)
        m_error = "answer too large";
    else if (exchange->failure == ERROR_WINHTTP_TIMEOUT)
        m_error = "timed out";
    else if (!exchange->ok)
        m_error = SystemMessage(exchange->failure).c_str();
    if (!exchange->ok)
        t.answer.clear();
    return exchange->ok;
}

BOOL GenericHTTPClient::InternetCheckConnectionA(const char* url, DWORD, DWORD)
{
    m_error = "";
    m_lastChecked = url ? url : "";
    Transfer t;
    if (m_lastChecked.empty()) {
        m_error = "no address";
        return FALSE;
    }
    if (!Parse(m_lastChecked.c_str(), t.address)) {
        m_error = "not an http:// or https:// address";
        return FALSE;
    }
    // The route to the host is the system's to choose (a proxy, a script
    // that names one), so the check asks for the address's headers along
    // that route: any answer means the host can be reached.
    t.verb = L"HEAD";
    t.agent = L"ZnGame";
    // The check takes no longer than connecting may (0: no limit).
    const DWORD total = m_timeoutMs;
    if (m_connectTimeoutMs != 0 && (total == 0 || m_connectTimeoutMs < total))
        m_timeoutMs = m_connectTimeoutMs;
    const long status = m_status;
    const bool answered = Perform(t);
    m_timeoutMs = total;
    m_status = status;
    return answered ? TRUE : FALSE;
}

bool GenericHTTPClient::Request(const char* url, int method, const char* text, const char* headers,
                                const char* contentType)
{
    m_response.clear();
    m_status = 0;
    m_error = "";
    Transfer t;
    if (!url || !*url || (method != RequestGetMethod && method != RequestPostMethod)) {
        m_error = "bad request";
        return false;
    }
    if (!Parse(url, t.address)) {
        m_error = "not an http:// or https:// address";
        return false;
    }
    t.agent = WideFromUtf8(method == RequestGetMethod && text && *text ? PrintableHeaderText(text) : "ZnGame");
    std::string lines;
    if (method == RequestPostMethod) {
        t.verb = L"POST";
        t.body = text ? text : "";
        lines = "Content-Type: " + PrintableHeaderText(contentType ? contentType : "application/x-www-form-urlencoded") +
                "\r\n";
    } else {
        t.verb = L"GET";
    }
    // Extra header lines, one header each.
    for (const std::string& line : HeaderLines(headers))
        lines += line + "\r\n";
    t.headers = WideFromUtf8(lines);

    if (!Perform(t))
        return false;
    if (m_status < 200 || m_status > 299) {
        m_error.Format("status %ld", m_status);
        return false;
    }
    m_response = std::move(t.answer);
    return true;
}

