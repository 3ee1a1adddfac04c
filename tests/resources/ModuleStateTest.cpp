// The library joins the program's resource chain as an extension module: a
// game's own dialogs find the library's templates (after the game's own), and
// the library's own operations find the library's first.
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

TEST(ModuleState, TheGameFindsTheLibrarysTemplatesThroughTheChain)
{
    ASSERT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    for (unsigned id : kLibraryTemplates) {
        EXPECT_NE(AfxFindTemplate(id), nullptr) << id;
        EXPECT_EQ(AfxGetAppModuleState()->FindOwnTemplate(id), nullptr) << id << " is the library's, not the game's";
    }

    // A dialog of the game on a library template is shown.
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    std::string caption;
    user.Expect(IDD_MESSAGE, ZnDialogScript().Inspect([&](const ZnDialogView& v) { caption = v.caption; }).Click(IDOK));
    CDialog dialog(IDD_MESSAGE, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Message");
    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
    user.Reset();
}

TEST(ModuleState, TheGamesOwnTemplateComesFirstForTheGameAndTheLibrarysForTheLibrary)
{
    // The game has a template of its own with the id of the library's keyboard dialog.
    DialogTemplate own = *AfxFindTemplate(IDD_KEYBOARD);
    own.caption = "The Game's Own";
    AfxGetAppModuleState()->AddTemplate(own);
    ASSERT_EQ(AfxFindTemplate(IDD_KEYBOARD)->caption, "The Game's Own");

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
    EXPECT_EQ(user.Closed()[0].caption, "Keyboard Settings");  // the library's, not the game's
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(inside, AfxGetAppModuleState());
    EXPECT_TRUE(missing.empty()) << missing.size() << " templates missing, the first " << missing.front();
    // Back in the game's state when the operation returns.
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxFindTemplate(IDD_KEYBOARD)->caption, "The Game's Own");
    user.Reset();
}

TEST(ModuleState, AModuleLeavesTheChainWhenItIsUnloaded)
{
    const DialogTemplate only = {9300, "Only Here", 100, 40, "MS Sans Serif", 8, DS_CAPTION, {}};
    AFX_MODULE_STATE library("libunloaded.so");
    library.AddTemplate(only);
    {
        ZnModuleSetup setup(&library);
        ASSERT_TRUE(setup.Ok());
        ASSERT_NE(AfxFindTemplate(9300), nullptr);
    }
    // Unloaded, its resources are unreachable; were it still in the chain,
    // they would be found again once available.
    EXPECT_EQ(AfxFindTemplate(9300), nullptr);
    library.SetResourcesAvailable(true);
    EXPECT_EQ(AfxFindTemplate(9300), nullptr);
}

}  // namespace
