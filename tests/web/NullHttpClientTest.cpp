/*
 * Puts one client object without a network through failing calls, and checks after each the error
 * text, the zero status and the empty answer that callers read.
 */
#include "engine/core/GenericHTTPClient.h"

#include <gtest/gtest.h>

#include <string>

// Without a network every call fails at once, as an unreachable server does,
// and leaves no answer behind: callers show "Connection failed.".
TEST(NullHttpClient, EveryCallFailsAsAnUnreachableServer)
{
    GenericHTTPClient client;
    // The rows tell two failures apart: a well-formed request gets the connection error, while an
    // empty URL or the method 7 is turned down as "bad request".
    struct Case {
        const char* url;
        int method;
        const char* error;
    } cases[] = {
        {"http://127.0.0.1:1/scores", GenericHTTPClient::RequestPostMethod, "Connection failed."},
        {"https://example.org/Zoë/日本", GenericHTTPClient::RequestGetMethod, "Connection failed."},
        {"", GenericHTTPClient::RequestGetMethod, "bad request"},
        {"http://example.org/", 7, "bad request"},
    };
    // All rows share one client, so LastError() must follow the latest call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(client.Request(c.url, c.method, "score=1"));
        EXPECT_EQ(std::string(client.LastError()), c.error);
        EXPECT_EQ(client.QueryHTTPStatus(), 0);
        EXPECT_EQ(client.QueryHTTPResponseLength(), 0u);
        EXPECT_STREQ(client.QueryHTTPResponse(), "");
    }
    EXPECT_FALSE(client.InternetCheckConnectionA("http://example.org/"));
    EXPECT_EQ(std::string(client.LastError()), "Connection failed.");
    EXPECT_EQ(client.InternetAttemptConnect(), ERROR_INTERNET_CANNOT_CONNECT);
}
