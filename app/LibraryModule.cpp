// Sets the library up as a module of its own when it is loaded: its own
// module state (so that its dialog templates are found while it is current)
// with a do-nothing application object, at the head of its resource chain.
// Links in dialogs open through the desktop, never through a shell.
#include "engine/core/ZnShell.h"
#include "platform/dialogs/CHyperLink.h"
#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/ModuleState.h"

namespace {

struct LibraryModule {
    LibraryModule() : setup(AfxGetStaticModuleState()) { AfxSetUrlOpener(&OpenWithDesktop); }
    ZnModuleSetup setup;
};

LibraryModule g_library;

}  // namespace
