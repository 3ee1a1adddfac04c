// The HTTP client's checks of its arguments, the same on every platform: a
// call it refuses sends nothing, says why, and leaves no answer behind.
#include "engine/core/GenericHTTPClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Drives the client through calls it must refuse, with one table row per call. Each row pairs a
// lambda, which turns that call's own way of reporting failure into true, with the expected error
// text. The loop then checks that status, length and body all read as empty.
TEST(HttpClientChecks, RefusedCallsSayWhyAndLeaveNoAnswer)
{
    struct Case {
        const char* call;
        std::function<bool(GenericHTTPClient&)> refused;
        const char* error;
    };
    // The row with method 7 passes a well-formed address, so the method alone is what gets it
    // refused.
    const Case cases[] = {
        {"Request(null)", [](GenericHTTPClient& c) { return !c.Request(nullptr); }, "bad request"},
        {"Request(\"\")", [](GenericHTTPClient& c) { return !c.Request(""); }, "bad request"},
        {"Request with no such method",
         [](GenericHTTPClient& c) { return !c.Request("http://127.0.0.1:9/", 7, "a=1"); }, "bad request"},
        {"InternetCheckConnectionA(null)", [](GenericHTTPClient& c) { return !c.InternetCheckConnectionA(nullptr); },
         "no address"},
        {"InternetCheckConnectionA(\"\")", [](GenericHTTPClient& c) { return !c.InternetCheckConnectionA(""); },
         "no address"},
        {"InternetAttemptConnect before any check",
         [](GenericHTTPClient& c) { return c.InternetAttemptConnect() == ERROR_INTERNET_CANNOT_CONNECT; },
         "no address was checked"},
    };
    for (const Case& c : cases) {
        // A new client for each row keeps an earlier error from passing for this one, and the last
        // row needs a client that has checked no address.
        GenericHTTPClient client;
        EXPECT_TRUE(c.refused(client)) << c.call;
        EXPECT_EQ(std::string(client.LastError()), c.error) << c.call;
        EXPECT_EQ(client.QueryHTTPStatus(), 0) << c.call;
        EXPECT_EQ(client.QueryHTTPResponseLength(), 0u) << c.call;
        EXPECT_STREQ(client.QueryHTTPResponse(), "") << c.call;
    }
}

}  // namespace
