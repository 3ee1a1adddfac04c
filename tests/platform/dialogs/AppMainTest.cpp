// The framework's entry point runs the program's application object.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int RunProbe(const char* mode)
{
    const std::string command = std::string("ZN_PROBE=") + mode + " ZN_DIALOG_BACKEND=headless " ZN_PROBE_PATH;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppMain, InitInstanceThenRunOrExitInstance)
{
    EXPECT_EQ(RunProbe("run"), 5);   // Run: the quit code, through ExitInstance
    EXPECT_EQ(RunProbe("fail"), 3);  // InitInstance failed: ExitInstance's code
}

}  // namespace
