// The test programs' main: runs the tests, or, given "--zn-child NAME ARGS...",
// the part NAME of a ChildProcess (how Windows starts one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/ChildProcess.h"

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--zn-child") {
        const zntest::ChildBody body = zntest::FindChild(argv[2]);
        if (!body) {
            std::fprintf(stderr, "no child part named %s\n", argv[2]);
            return 100;
        }
        return body(zntest::ChildArgs(argv + 3, argv + argc));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
