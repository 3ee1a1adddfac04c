/*
 * Checks mailing and opening against a log of calls. A test first makes its calls, then reads them
 * back through Calls(), which keeps their order. A mail entry holds "mail", the three texts as
 * given and the finished mailto address; an open entry holds "open", the text as given and the
 * target it was resolved to. A refused open is logged as well, so the entries match the calls one
 * to one.
 */
#include "engine/core/ZnShell.h"

#include <gtest/gtest.h>

#include "engine/core/ZnFiles.h"

#include <filesystem>
#include <string>

#include "tests/engine/core/ShellFixture.h"

TEST_F(ShellTest, RecorderGivesBackEveryArgumentExactly)
{
    for (const char* text : kNasty)
        EXPECT_TRUE(SendMail(text, text, text));
    const auto calls = Calls();
    // Fatal on a mismatch, because the loop uses one index for both the log and kNasty.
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
    // The text travels as UTF-8, also when it came in single bytes.
    EXPECT_EQ(MailtoAddress("a@b.c", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e \xCE\xA9"),
              "mailto:a@b.c?subject=Gr%C3%BC%C3%9Fe&body=Gr%C3%BC%C3%9Fe%20%CE%A9");
    for (const char* text : kNasty) {
        const std::string m = MailtoAddress(text, text, text);
        // Both searches return the first hit, so they agree only if no blank, quote or shell
        // character stands before the first "&".
        EXPECT_EQ(m.find_first_of(" \t\r\n\"'`$;&|\\", 0), m.find('&'));  // only the one "&" separator
        EXPECT_EQ(m.rfind("mailto:", 0), 0u);
    }
}

TEST_F(ShellTest, OpenPassesAddressesAndNeverAnOption)
{
    m_dir.Write("Docs/Instructions.html", "x");
    m_dir.Write("-rf", "a file whose name starts with a dash");
    // Differs from the file written above in case and in its separator, so the open succeeds only
    // if the path is resolved first.
    const std::string doc = m_dir.Path() + "DOCS\\instructions.HTML";
    EXPECT_TRUE(OpenWithDesktop("https://example.com/a?b=1&c=$(x)"));
    EXPECT_TRUE(OpenWithDesktop(doc.c_str()));
    EXPECT_FALSE(OpenWithDesktop("--help"));  // no such file: refused
    EXPECT_FALSE(OpenWithDesktop(""));
    // The working folder belongs to the whole process: it is saved here and put back before the
    // log is read, so that later tests do not run inside the temporary folder.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    EXPECT_TRUE(OpenWithDesktop("-rf"));
    std::filesystem::current_path(here);

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"open", "https://example.com/a?b=1&c=$(x)", "https://example.com/a?b=1&c=$(x)"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"open", doc, ResolvePath(doc.c_str()).str()}));  // the file found
    EXPECT_EQ(calls[2], (std::vector<std::string>{"open", "--help", ""}));
    EXPECT_EQ(calls[3], (std::vector<std::string>{"open", "", ""}));
    ASSERT_EQ(calls[4].size(), 3u);
    EXPECT_EQ(calls[4][1], "-rf");
    EXPECT_FALSE(IsRelativePath(calls[4][2].c_str()));  // absolute, so never an option
    EXPECT_NE(calls[4][2].front(), '-');
    EXPECT_EQ(ExtractFileNameAndExt(calls[4][2].c_str()), "-rf");
}
