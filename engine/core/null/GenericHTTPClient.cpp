// An HTTP client without a transfer of its own (the browser, for now): every
// check and request that passes the shared checks fails as an unreachable
// server does ("Connection failed."), so that callers show their usual
// message. In the browser the page's fetch is to take its place (docs/web.md).
#include "engine/core/GenericHTTPClient.h"

namespace {

constexpr const char* kNoConnection = "Connection failed.";

}  // namespace

GenericHTTPClient::GenericHTTPClient() = default;
GenericHTTPClient::~GenericHTTPClient() = default;

bool GenericHTTPClient::CheckReachable(const std::string&)
{
    m_error = kNoConnection;
    return false;
}

bool GenericHTTPClient::Send(const char*, const Outgoing&, std::string&)
{
    m_error = kNoConnection;
    return false;
}
