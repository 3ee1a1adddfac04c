// Sets the library up as a module of its own when it is loaded: its own
// module state (its own templates come first while it is current) with a
// do-nothing application object, joined to the program's resource chain as
// an extension module (a game's own dialogs can use the library's templates
// and bitmaps).
// Links in dialogs open through the desktop, never through a shell, and
// pictures in dialogs are found as every other file is.
#include <string>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnShell.h"
#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/CHyperLink.h"
#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/ModuleState.h"

namespace {

std::string ResolvePicturePath(const char* path)
{
    return ResolvePath(path).str();
}

struct LibraryModule {
    LibraryModule() : setup(AfxGetStaticModuleState())
    {
        AfxSetUrlOpener(&OpenWithDesktop);
        AfxSetPathResolver(&ResolvePicturePath);
    }
    ZnModuleSetup setup;
};

LibraryModule g_library;

}  // namespace
