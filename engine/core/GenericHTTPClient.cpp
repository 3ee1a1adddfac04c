// What both HTTP clients share: settings, the checks of every call, the
// request texts and what an answer's status means. The transfers themselves
// are per platform (curl/, winhttp/).
#include "engine/core/GenericHTTPClient.h"

#include "engine/core/HttpRequestText.h"

// Bytes below 0x20 and 0x7F are dropped, not replaced, so "a\r\nb" gives "ab". The cast matters
// where char is signed: without it, bytes from 0x80 up would compare as negative and UTF-8 text
// would be lost.
std::string PrintableHeaderText(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F)
            out += *p;
    return out;
}

std::vector<std::string> HeaderLines(const char* headers)
{
    std::vector<std::string> out;
    const std::string lines = headers ? headers : "";
    // Cuts at either CR or LF. In "A: 1\r\nB: 2" the first cut is at 4, the next line starts at 5
    // on the LF and is empty, so it is dropped, and "B: 2" follows from 6.
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = PrintableHeaderText(lines.substr(start, end - start).c_str());
        if (!line.empty())
            out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

const char* TransferFailure(bool stopped, bool timedOut, bool tooLarge)
{
    if (stopped)
        return "stopped";
    if (timedOut)
        return "timed out";
    if (tooLarge)
        return "answer too large";
    return nullptr;
}

void GenericHTTPClient::SetConnectTimeout(DWORD ms) { m_connectTimeoutMs = ms; }
void GenericHTTPClient::SetTimeout(DWORD ms) { m_timeoutMs = ms; }
void GenericHTTPClient::SetMaxResponseSize(DWORD bytes) { m_maxResponse = bytes; }
void GenericHTTPClient::SetStopSignal(const ZnSignal* stop) { m_stop = stop; }
// The path is copied, so the caller's text need not outlive the call; null clears an earlier
// choice.
void GenericHTTPClient::SetCertificateAuthorities(const char* pemFile) { m_caFile = pemFile ? pemFile : ""; }

DWORD GenericHTTPClient::InternetAttemptConnect(DWORD)
{
    if (m_lastChecked.empty()) {
        m_error = "no address was checked";
        return ERROR_INTERNET_CANNOT_CONNECT;
    }
    // A copy, because the call below assigns to m_lastChecked while it still has the pointer it
    // was given.
    const std::string url = m_lastChecked;
    return InternetCheckConnectionA(url.c_str()) ? ERROR_SUCCESS : ERROR_INTERNET_CANNOT_CONNECT;
}

BOOL GenericHTTPClient::InternetCheckConnectionA(const char* url, DWORD, DWORD)
{
    m_error = "";
    // Stored before the check runs, so that InternetAttemptConnect can retry an address that
    // failed.
    m_lastChecked = url ? url : "";
    if (m_lastChecked.empty()) {
        m_error = "no address";
        return FALSE;
    }
    // The check takes no longer than connecting may (0: no limit), and
    // leaves the last request's status as it was.
    const DWORD total = m_timeoutMs;
    // With the defaults 10000 and 30000 the check gets 10000 ms; a total of 5000 would stay, being
    // the shorter.
    if (m_connectTimeoutMs != 0 && (total == 0 || m_connectTimeoutMs < total))
        m_timeoutMs = m_connectTimeoutMs;
    const long status = m_status;
    const bool reached = CheckReachable(m_lastChecked);
    m_timeoutMs = total;
    m_status = status;
    return reached ? TRUE : FALSE;
}

bool GenericHTTPClient::Request(const char* url, int method, const char* text, const char* headers,
                                const char* contentType)
{
    // Cleared before the arguments are checked, so even a refused call leaves no earlier answer or
    // status behind.
    m_response.clear();
    m_status = 0;
    m_error = "";
    if (!url || !*url || (method != RequestGetMethod && method != RequestPostMethod)) {
        m_error = "bad request";
        return false;
    }
    Outgoing request;
    request.post = method == RequestPostMethod;
    // `text` names the client only for GET; a POST, or a GET without text, goes out as "ZnGame".
    request.agent = !request.post && text && *text ? PrintableHeaderText(text) : "ZnGame";
    if (request.post) {
        // The body ends at the first NUL and, unlike header text, is not filtered.
        request.body = text ? text : "";
        request.headerLines.push_back(
            "Content-Type: " + PrintableHeaderText(contentType ? contentType : "application/x-www-form-urlencoded"));
    }
    // Extra header lines, one header each.
    for (std::string& line : HeaderLines(headers))
        request.headerLines.push_back(std::move(line));

    std::string answer;
    if (!Send(url, request, answer))
        return false;
    // A 302 ends here as "status 302": m_status keeps the number, but the answer's bytes are
    // discarded with `answer`.
    if (m_status < 200 || m_status > 299) {
        m_error.Format("status %ld", m_status);
        return false;
    }
    m_response = std::move(answer);
    return true;
}

// The pointer is good only until the next Request, which clears the buffer, or the client's end.
const char* GenericHTTPClient::QueryHTTPResponse() const { return m_response.c_str(); }
DWORD GenericHTTPClient::QueryHTTPResponseLength() const { return static_cast<DWORD>(m_response.size()); }
long GenericHTTPClient::QueryHTTPStatus() const { return m_status; }
const ZnString& GenericHTTPClient::LastError() const { return m_error; }
