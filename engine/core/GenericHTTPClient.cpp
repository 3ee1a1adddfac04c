// What both HTTP clients share: settings, results and the request texts.
// The transfers themselves are per platform (curl/, winhttp/).
#include "engine/core/GenericHTTPClient.h"

#include "engine/core/HttpRequestText.h"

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

void GenericHTTPClient::SetConnectTimeout(DWORD ms) { m_connectTimeoutMs = ms; }
void GenericHTTPClient::SetTimeout(DWORD ms) { m_timeoutMs = ms; }
void GenericHTTPClient::SetMaxResponseSize(DWORD bytes) { m_maxResponse = bytes; }
void GenericHTTPClient::SetStopSignal(const ZnSignal* stop) { m_stop = stop; }
void GenericHTTPClient::SetCertificateAuthorities(const char* pemFile) { m_caFile = pemFile ? pemFile : ""; }

DWORD GenericHTTPClient::InternetAttemptConnect(DWORD)
{
    if (m_lastChecked.empty()) {
        m_error = "no address was checked";
        return ERROR_INTERNET_CANNOT_CONNECT;
    }
    const std::string url = m_lastChecked;
    return InternetCheckConnectionA(url.c_str()) ? ERROR_SUCCESS : ERROR_INTERNET_CANNOT_CONNECT;
}

const char* GenericHTTPClient::QueryHTTPResponse() const { return m_response.c_str(); }
DWORD GenericHTTPClient::QueryHTTPResponseLength() const { return static_cast<DWORD>(m_response.size()); }
long GenericHTTPClient::QueryHTTPStatus() const { return m_status; }
const ZnString& GenericHTTPClient::LastError() const { return m_error; }
