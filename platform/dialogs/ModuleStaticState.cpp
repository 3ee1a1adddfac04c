// Compiled into every module (the static library znmfc_module): the module's
// own state. Each shared library gets its own copy (the symbols are hidden);
// in the program the state is the program's.
#include <dlfcn.h>
#include <link.h>

#include <string>

#include "platform/dialogs/ModuleState.h"

namespace {

// True when this code is part of the program itself (not a shared library).
bool InProgram()
{
    struct Search {
        ElfW(Addr) address;
        bool found;
    } search{reinterpret_cast<ElfW(Addr)>(&InProgram), false};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD)
                    continue;
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                if (s->address >= start && s->address < start + ph.p_memsz)
                    s->found = true;
            }
            return 1;  // the first entry is the program
        },
        &search);
    return search.found;
}

std::string ModuleName()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ModuleName), &info) || !info.dli_fname)
        return "module";
    std::string name = info.dli_fname;
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    // Never destroyed, like the program's: the module's objects refer to it
    // until the module is gone.
    static AFX_MODULE_STATE* own = InProgram() ? AfxGetAppModuleState() : new AFX_MODULE_STATE(ModuleName());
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
