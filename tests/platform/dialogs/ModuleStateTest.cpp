// Module states: lookups start at the current state; each module finds its
// own templates and application object.
#include <gtest/gtest.h>

#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

// Id 9100 is registered only in the module states these tests build, so whether a lookup finds it
// shows which module was searched.
const DialogTemplate kLibraryOnly = {9100, "Library", 100, 40, "MS Sans Serif", 8, DS_CAPTION,
                                     {{IDOK, DlgControlKind::DefPushButton, "OK", 25, 20, 50, 14, 0, 0}}};

TEST(ModuleState, LookupsStartAtTheCurrentState)
{
    AFX_MODULE_STATE library("libtest.so");
    library.AddTemplate(kLibraryOnly);

    ASSERT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());  // in the program
    EXPECT_NE(AfxFindTemplate(kFormTemplate), nullptr);
    EXPECT_EQ(AfxFindTemplate(9100), nullptr);
    {
        // The switch lasts until the end of the enclosing block, so the braces are part of the
        // test: they put back the state that was current before.
        AFX_MANAGE_STATE(&library);
        EXPECT_EQ(AfxGetModuleState(), &library);
        ASSERT_NE(AfxFindTemplate(9100), nullptr);
        EXPECT_EQ(AfxFindTemplate(9100)->caption, "Library");
        EXPECT_EQ(AfxFindTemplate(kFormTemplate), nullptr);  // the program's are not the library's
        {
            AFX_MANAGE_STATE(AfxGetAppModuleState());
            EXPECT_NE(AfxFindTemplate(kFormTemplate), nullptr);
        }
        EXPECT_EQ(AfxGetModuleState(), &library);
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST(ModuleState, DoModalFindsTheTemplateOnlyUnderItsModule)
{
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    user.Reset();
    AFX_MODULE_STATE library("libtest.so");
    library.AddTemplate(kLibraryOnly);
    CDialog outside(9100);
    // Without a template there is no window and no loop, so DoModal returns -1 at once and no
    // script is queued for it.
    EXPECT_EQ(outside.DoModal(), -1);

    // The script must be queued before DoModal, which doesn't return until something ends the
    // dialog, here the click on OK.
    user.Expect(9100, ZnDialogScript().Click(IDOK));
    AFX_MANAGE_STATE(&library);
    CDialog inside(9100);
    EXPECT_EQ(inside.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty());
}

TEST(ModuleState, ResourceChain)
{
    AFX_MODULE_STATE game("game"), extension("libext.so");
    extension.AddTemplate(kLibraryOnly);
    DialogBitmap bmp{77, {'B', 'M'}};
    extension.AddBitmap(bmp);
    EXPECT_EQ(game.FindTemplate(9100), nullptr);
    game.AddToResourceChain(&extension);
    // Adding the same module twice is deliberate: the single removal below must be enough to make
    // its template unreachable again.
    game.AddToResourceChain(&extension);
    EXPECT_NE(game.FindTemplate(9100), nullptr);
    EXPECT_NE(game.FindBitmap(77), nullptr);
    // FindOwnTemplate leaves the chain out, so 9100 stays unknown to it while FindTemplate reaches
    // the extension.
    EXPECT_EQ(game.FindOwnTemplate(9100), nullptr);
    game.RemoveFromResourceChain(&extension);
    EXPECT_EQ(game.FindTemplate(9100), nullptr);
}

class FailingApp : public CWinApp {
public:
    FailingApp() : CWinApp("failing") {}
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override
    {
        ++exits;
        return 0;
    }
    // Static, because the set-up creates the object through a factory and the test holds no
    // pointer to it.
    static inline int exits = 0;
};

TEST(ModuleState, ModuleSetUpMakesTheModulesOwnApplication)
{
    CWinApp* programApp = AfxGetApp();
    AFX_MODULE_STATE library("libgood.so");
    library.AddTemplate(kLibraryOnly);
    {
        // With no factory given, the set-up makes an application named after the module; leaving
        // this block unloads it again.
        ZnModuleSetup setup(&library);
        EXPECT_TRUE(setup.Ok());
        EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());  // restored
        EXPECT_EQ(AfxGetApp(), programApp);
        ASSERT_NE(library.m_pCurrentWinApp, nullptr);
        EXPECT_STREQ(library.m_pCurrentWinApp->m_pszAppName, "libgood.so");
        // Declared after setup, so it is destroyed first: the library stops being the current
        // state before its application goes away.
        AFX_MANAGE_STATE(&library);
        EXPECT_EQ(AfxGetApp(), library.m_pCurrentWinApp);
        EXPECT_NE(AfxFindTemplate(9100), nullptr);
    }
    EXPECT_EQ(library.m_pCurrentWinApp, nullptr);  // unloaded

    AFX_MODULE_STATE failing("libbad.so");
    failing.AddTemplate(kLibraryOnly);
    // InitInstance returns FALSE here, so set-up fails inside the constructor. ExitInstance has
    // still run once by then, and the template added above can no longer be found, although the
    // object is still in scope.
    ZnModuleSetup bad(&failing, [] { return std::unique_ptr<CWinApp>(new FailingApp); });
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(FailingApp::exits, 1);
    EXPECT_EQ(failing.FindTemplate(9100), nullptr);
}

}  // namespace
