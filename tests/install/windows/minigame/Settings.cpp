// A game's own settings through the installed headers: the types they give
// (DWORD, HKEY) must be the ones zngame's DLLs were built with.
#include <cstdio>

#include "zngame.h"

int main()
{
    ZnReg key(HKEY_CURRENT_USER, "Software\\Mini Game\\Settings");
    DWORD level = 0;
    ZnString player;
    const bool ok = key.Put("Level", DWORD(7)) && key.Put("Player", "Zo\xC3\xAB") && key.Get("Level", level) &&
                    key.Get("Player", player);
    std::printf("%s level=%lu player=%s\n", ok ? "ok" : "failed", static_cast<unsigned long>(level), player.c_str());
    return ok ? 0 : 1;
}
