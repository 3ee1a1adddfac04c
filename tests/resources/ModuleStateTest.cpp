// The library's templates are found only under the library's module state:
// the game (this program) does not see them, the library's own operations do.
#include <gtest/gtest.h>

#include "app/ZnGameApp.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "resources/resource.h"

namespace {

const unsigned kLibraryTemplates[] = {103, 104, 105, 106, 116, 133, 134, 136, 137, 138, 1001, 1002};

class Game : public ZnGameApp {
public:
    Game() : ZnGameApp("Module State Test") {}
};

TEST(ModuleState, TheGameDoesNotFindTheLibrarysTemplates)
{
    ASSERT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    for (unsigned id : kLibraryTemplates)
        EXPECT_EQ(AfxFindTemplate(id), nullptr) << id;

    // A dialog of the game on a library template cannot be shown.
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    user.Expect(IDD_MESSAGE, ZnDialogScript().Click(IDOK));
    CDialog dialog(IDD_MESSAGE, nullptr);
    EXPECT_EQ(dialog.DoModal(), -1);
    user.Reset();
}

TEST(ModuleState, TheLibrarysOperationsFindItsTemplates)
{
    Game game;
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    AFX_MODULE_STATE* inside = nullptr;
    std::vector<unsigned> missing;
    user.Expect(IDD_KEYBOARD, ZnDialogScript()
                                  .Do([&](CDialog&) {
                                      inside = AfxGetModuleState();
                                      for (unsigned id : kLibraryTemplates)
                                          if (!AfxFindTemplate(id))
                                              missing.push_back(id);
                                  })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();

    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
    ASSERT_EQ(user.Closed().size(), 1u);
    EXPECT_EQ(user.Closed()[0].templateId, IDD_KEYBOARD);
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(inside, AfxGetAppModuleState());
    EXPECT_TRUE(missing.empty()) << missing.size() << " templates missing, the first " << missing.front();
    // Back in the game's state when the operation returns.
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxFindTemplate(IDD_KEYBOARD), nullptr);
    user.Reset();
}

}  // namespace
