// An HTTP client without a transfer of its own (the browser, for now):
// every request and check fails at once as an unreachable server does
// ("Connection failed."), so that callers show their usual message. In the
// browser the page's fetch is to take its place (docs/web.md).
#include "engine/core/GenericHTTPClient.h"

namespace {

constexpr const char* kNoConnection = "Connection failed.";

}  // namespace

GenericHTTPClient::GenericHTTPClient() = default;
GenericHTTPClient::~GenericHTTPClient() = default;

BOOL GenericHTTPClient::InternetCheckConnectionA(const char* url, DWORD, DWORD)
{
    m_lastChecked = url ? url : "";
    m_error = m_lastChecked.empty() ? "no address" : kNoConnection;
    return FALSE;
}

bool GenericHTTPClient::Request(const char* url, int method, const char*, const char*, const char*)
{
    m_response.clear();
    m_status = 0;
    if (!url || !*url || (method != RequestGetMethod && method != RequestPostMethod)) {
        m_error = "bad request";
        return false;
    }
    m_error = kNoConnection;
    return false;
}
