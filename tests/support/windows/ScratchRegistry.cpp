#include <windows.h>

#include <string>

#include "tests/support/Environment.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/windows/WideText.h"

namespace zntest {

namespace {

const wchar_t kParent[] = L"Software\\ZnTestScratch";

}  // namespace

// While the test runs, HKEY_CURRENT_USER of this process is a key of its
// own below the real one.
ScratchRegistry::ScratchRegistry()
{
    static int counter = 0;
    const std::wstring name = std::wstring(kParent) + L"\\" + std::to_wstring(CurrentProcessId()) + L"-" +
                              std::to_wstring(counter++);
    m_place = std::string(name.begin(), name.end());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, name.c_str());
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    m_ready = ::RegOverridePredefKey(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
    ::RegCloseKey(key);
}

ScratchRegistry::~ScratchRegistry()
{
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Wide(m_place).c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kParent);  // when it is empty
}

}  // namespace zntest
