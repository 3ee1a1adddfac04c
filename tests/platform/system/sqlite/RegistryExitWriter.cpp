// Writes settings while the program ends, as a game's global application
// object may: a global made before the registry is first used writes, after
// main has returned, from its destructor. Used by RegistryTest.
#include <cstring>

#include "platform/system/Registry.h"

namespace {

struct WritesAtExit {
    HKEY key = nullptr;
    ~WritesAtExit()
    {
        const char text[] = "written at exit";
        RegSetValueExA(key, "Farewell", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
        RegCloseKey(key);
        HKEY later = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest\\Late", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &later, nullptr) == ERROR_SUCCESS)
            RegCloseKey(later);
    }
} g_writer;

}  // namespace

int main()
{
    return RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZnTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &g_writer.key, nullptr) == ERROR_SUCCESS
               ? 0
               : 1;
}
