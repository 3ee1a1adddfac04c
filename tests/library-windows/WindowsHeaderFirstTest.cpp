// A game that includes <windows.h> before the library's headers compiles
// and reaches every name of them without undoing a macro of the SDK's.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/ZnGameApp.h"
#include "engine/render/ZnVexelApp.h"

namespace {

TEST(WindowsHeaderFirst, TheLibrarysNamesAreReachable)
{
    // No window, no event queue: the message is not queued.
    EXPECT_FALSE(ZnVexelApp::PostWMApp(WM_APP, 1));
    RECT r{1, 2, 3, 4};  // the SDK's record, which the library's headers then use
    EXPECT_EQ(r.right - r.left, 2);
}

}  // namespace
