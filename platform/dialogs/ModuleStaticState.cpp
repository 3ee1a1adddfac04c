// Compiled into every module (the static library znmfc_module): the module's
// own state. Each shared library gets its own copy (the symbols are hidden);
// in the program the state is the program's.
#include "platform/dialogs/ModuleIdentity.h"
#include "platform/dialogs/ModuleState.h"

namespace {

// An address in this module's copy of the code.
void Here() {}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    // Never destroyed, like the program's: the module's objects refer to it
    // until the module is gone.
    const void* here = reinterpret_cast<const void*>(&Here);
    static AFX_MODULE_STATE* own =
        ModuleIsProgram(here) ? AfxGetAppModuleState() : new AFX_MODULE_STATE(ModuleFileName(here));
    return own;
}

ZnResourceRegistration::ZnResourceRegistration(std::initializer_list<const DialogTemplate*> templates,
                                               std::initializer_list<const DialogBitmap*> bitmaps)
{
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    for (const DialogTemplate* t : templates)
        if (t)
            own->AddTemplate(*t);
    for (const DialogBitmap* b : bitmaps)
        if (b)
            own->AddBitmap(*b);
}
