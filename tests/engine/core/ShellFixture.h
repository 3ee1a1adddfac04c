// Pages and mails opened by a test go to a recorder file of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ZnShell.h"
#include "tests/support/TempFolder.h"

namespace {

// Points the recorder at a fresh file for one test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = m_dir / "opened.log";
        zntest::SetEnvironment("ZN_OPEN_RECORDER", m_log.c_str());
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
