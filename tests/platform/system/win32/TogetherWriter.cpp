// Stores pairs of values together, over and over, until it is killed: value
// "Table" = n and "TableCheck" = "check n". Used by RealRegistryTest.
#include <string>

#include "platform/system/Registry.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, argv[1], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 1;
    for (unsigned n = 1;; ++n) {
        const std::string table = std::to_string(n) + std::string(4000, '.');  // a long write, like a full table
        const std::string check = "check " + std::to_string(n);
        const ZnRegValue values[] = {
            {"Table", REG_SZ, reinterpret_cast<const BYTE*>(table.c_str()), static_cast<DWORD>(table.size() + 1)},
            {"TableCheck", REG_SZ, reinterpret_cast<const BYTE*>(check.c_str()), static_cast<DWORD>(check.size() + 1)},
        };
        if (ZnRegSetValuesTogether(key, values, 2) != ERROR_SUCCESS)
            return 1;
    }
}
