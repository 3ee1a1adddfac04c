// The desktop's own programs (xdg-open, xdg-email) started for real, with a
// PATH of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/engine/core/ShellFixture.h"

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

// Whether the page or mail was handed over is the launcher's exit status, and
// of what it says on standard error (a line for each browser it looked for)
// only one line reaches the terminal.
TEST_F(ShellTest, TheLaunchersExitStatusSaysWhetherAnythingTookIt)
{
    ::unsetenv("ZN_OPEN_RECORDER");
    struct Case {
        const char* name;
        const char* script;  // the stand-in xdg-open and xdg-email
        bool handed;
        const char* said;  // on standard error: "" for nothing
    } cases[] = {
        {"no browser",
         "for b in www-browser links2 elinks links lynx w3m; do echo \"$0: 882: $b: not found\" >&2; done\n"
         "echo \"$(basename \"$0\"): no method available for opening '$1'\" >&2\nexit 3\n",
         false, "no method available for opening"},
        {"silent failure", "exit 4\n", false, "ended with status 4"},
        {"handed over", "echo 'noise' >&2\nexit 0\n", true, ""},
        {"a browser run in the foreground", "exec sleep 5\n", true, ""},
    };
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (m_dir.Path() + ":" + path).c_str(), 1);
    for (const auto& c : cases) {
        for (const char* program : {"xdg-open", "xdg-email"}) {
            m_dir.Write(program, std::string("#!/bin/sh\n") + c.script);
            ASSERT_EQ(::chmod((m_dir / program).c_str(), 0755), 0);
        }
        for (bool mail : {false, true}) {
            ::testing::internal::CaptureStderr();
            const bool handed = mail ? SendMail("a@example.org", "s", "b") : OpenWithDesktop("https://example.com/");
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(handed, c.handed) << c.name << (mail ? " (mail)" : " (page)");
            if (!*c.said) {
                EXPECT_EQ(said, "") << c.name;
                continue;
            }
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find(mail ? "a@example.org" : "https://example.com/"), std::string::npos) << said;
            EXPECT_EQ(said.find("not found"), std::string::npos) << said;
        }
    }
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
