/*
 * Asks the dynamic linker which loaded module holds a code address: whether it is the main
 * program, and the module's file name without directories.
 */
#include "platform/dialogs/ModuleIdentity.h"

#include <dlfcn.h>
#include <link.h>

bool ModuleIsProgram(const void* code)
{
    struct Search {
        ElfW(Addr) address;
        bool found;
    } search{reinterpret_cast<ElfW(Addr)>(code), false};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD)
                    continue;
                // Segment addresses are relative to the load base, which differs from zero in a
                // position-independent program.
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                if (s->address >= start && s->address < start + ph.p_memsz)
                    s->found = true;
            }
            // Nonzero ends the walk, so an address inside a library leaves found false.
            return 1;  // the first entry is the program
        },
        &search);
    return search.found;
}

std::string ModuleFileName(const void* code)
{
    Dl_info info{};
    if (!::dladdr(code, &info) || !info.dli_fname)
        return "module";
    std::string name = info.dli_fname;
    const size_t slash = name.rfind('/');
    // "/usr/lib/libx.so" gives "libx.so".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
