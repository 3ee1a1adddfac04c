#include "engine/core/ZnShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace {

// Points the recorder at a fresh file for one test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = m_dir / "opened.log";
        ::setenv("ZN_OPEN_RECORDER", m_log.c_str(), 1);
    }
    std::vector<std::vector<std::string>> Calls() const { return ReadRecordedCalls(m_log.c_str()); }

    TempFolder m_dir;
    std::string m_log;
};

const char* const kNasty[] = {
    "", "plain", "with \"quotes\" and 'single'", "a;b && c | d", "$(touch /tmp/pwned) `id`",
    "two\nlines\r\nand\ttab", "-leading-dash", "--help", "back\\slash\\t not a tab", "\x01\x7f ctrl",
    "\xC3\xA9t\xC3\xA9 UTF-8", "%41 percent", "?x=1&y=2#frag",
};

}  // namespace

TEST_F(ShellTest, RecorderGivesBackEveryArgumentExactly)
{
    for (const char* text : kNasty)
        EXPECT_TRUE(SendMail(text, text, text));
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), std::size(kNasty));
    for (size_t i = 0; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i].size(), 5u);
        EXPECT_EQ(calls[i][0], "mail");
        EXPECT_EQ(calls[i][1], kNasty[i]);
        EXPECT_EQ(calls[i][2], kNasty[i]);
        EXPECT_EQ(calls[i][3], kNasty[i]);
        EXPECT_EQ(calls[i][4], MailtoAddress(kNasty[i], kNasty[i], kNasty[i]));
    }
}

TEST_F(ShellTest, MailtoAddressEncodesEveryField)
{
    EXPECT_EQ(MailtoAddress("", "", ""), "mailto:?subject=&body=");
    EXPECT_EQ(MailtoAddress("a@b.c", "Hi there", "Line 1\nLine 2"),
              "mailto:a@b.c?subject=Hi%20there&body=Line%201%0D%0ALine%202");
    // No text can add a header or end the address early.
    EXPECT_EQ(MailtoAddress("x@y?bcc=evil@z", "a&body=b", "-c"),
              "mailto:x@y%3Fbcc%3Devil@z?subject=a%26body%3Db&body=-c");
    for (const char* text : kNasty) {
        const std::string m = MailtoAddress(text, text, text);
        EXPECT_EQ(m.find_first_of(" \t\r\n\"'`$;&|\\", 0), m.find('&'));  // only the one "&" separator
        EXPECT_EQ(m.rfind("mailto:", 0), 0u);
    }
}

TEST_F(ShellTest, OpenPassesAddressesAndNeverAnOption)
{
    m_dir.Write("Docs/Instructions.html", "x");
    m_dir.Write("-rf", "a file whose name starts with a dash");
    const std::string doc = m_dir.Path() + "DOCS\\instructions.HTML";
    EXPECT_TRUE(OpenWithDesktop("https://example.com/a?b=1&c=$(x)"));
    EXPECT_TRUE(OpenWithDesktop(doc.c_str()));
    EXPECT_FALSE(OpenWithDesktop("--help"));  // no such file: refused
    EXPECT_FALSE(OpenWithDesktop(""));
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(m_dir.Path().c_str()), 0);
    EXPECT_TRUE(OpenWithDesktop("-rf"));
    ASSERT_EQ(::chdir(here), 0);

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"open", "https://example.com/a?b=1&c=$(x)", "https://example.com/a?b=1&c=$(x)"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"open", doc, m_dir.Path() + "Docs/Instructions.html"}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"open", "--help", ""}));
    EXPECT_EQ(calls[3], (std::vector<std::string>{"open", "", ""}));
    ASSERT_EQ(calls[4].size(), 3u);
    EXPECT_EQ(calls[4][1], "-rf");
    EXPECT_EQ(calls[4][2].front(), '/');  // absolute, so never an option
    EXPECT_EQ(calls[4][2].substr(calls[4][2].size() - 4), "/-rf");
}

// Without the recorder the programs really start; a missing program is a
// failure, not a hang. (PATH is emptied so nothing is opened on this machine.)
TEST_F(ShellTest, MissingProgramReportsFailure)
{
    ::unsetenv("ZN_OPEN_RECORDER");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", m_dir.Path().c_str(), 1);
    EXPECT_FALSE(SendMail("", "s", "b"));
    EXPECT_FALSE(OpenWithDesktop("https://example.com"));
    ::setenv("PATH", path.c_str(), 1);
}

// The real path: the program gets exactly the argument vector, no shell sees
// it. A stand-in xdg-open/xdg-email in PATH writes its arguments NUL-separated.
TEST_F(ShellTest, ProgramsGetTheArgumentVectorUnchanged)
{
    ::unsetenv("ZN_OPEN_RECORDER");
    const std::string out = m_dir / "args";
    for (const char* program : {"xdg-open", "xdg-email"}) {
        m_dir.Write(program, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"" + out + ".tmp\" && mv \"" + out + ".tmp\" \"" + out + "\"\n");
        ASSERT_EQ(::chmod((m_dir / program).c_str(), 0755), 0);
    }
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (m_dir.Path() + ":" + path).c_str(), 1);
    auto waitForArgs = [&] {
        for (int i = 0; i < 500 && ::access(out.c_str(), F_OK) != 0; ++i)
            ::usleep(10000);
        std::string bytes = m_dir.Read("args");
        ::unlink(out.c_str());
        std::vector<std::string> args;
        for (size_t at = 0; at < bytes.size();) {
            const size_t nul = bytes.find('\0', at);
            args.push_back(bytes.substr(at, nul - at));
            at = nul + 1;
        }
        return args;
    };

    const std::string url = "https://example.com/?q=$(touch " + m_dir.Path() + "pwned);x=`id` 'a' \"b\"";
    ASSERT_TRUE(OpenWithDesktop(url.c_str()));
    std::vector<std::string> args = waitForArgs();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], url);

    ASSERT_TRUE(SendMail("", "-s subject; $(id)", "body\nline 2"));
    args = waitForArgs();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], MailtoAddress("", "-s subject; $(id)", "body\nline 2"));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(::access((m_dir / "pwned").c_str(), F_OK), 0);
}
