// What Windows and Explorer read from the shipped files: the version
// resource of each of the library's DLLs (the project's version) and of the
// demo (its own), and the demo's icon and application manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the version resources of built DLLs and the version, icon and manifest of the demo
// against expected values. Folder() gives the running test's own directory, so the DLLs must lie
// beside the test program and the demo in a sibling demo folder. VersionInfo() loads a file's
// version block, which Text() and Fixed() then query. A missing block or entry becomes an empty
// string or a zeroed struct, so the comparison fails instead of a null pointer being read.
std::wstring Folder()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, n);
    return self.substr(0, self.find_last_of(L"\\/") + 1);
}

// The file's version resource, or empty.
std::vector<BYTE> VersionInfo(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<BYTE> info(size);
    if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, info.data()))
        info.clear();
    return info;
}

std::wstring Text(std::vector<BYTE>& info, const wchar_t* name)
{
    wchar_t* text = nullptr;
    UINT length = 0;
    // Only this one language and code page block is searched, so a string stored under another
    // translation reads as empty.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (info.empty() || !::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) ||
        !text)
        return L"";
    // The reported length counts the terminating null, which would make comparisons with literals
    // fail: "zngame" arrives as 7 and is returned as 6 characters. The zero test comes first so
    // that text[length - 1] never indexes before the start.
    return std::wstring(text, length && text[length - 1] == 0 ? length - 1 : length);
}

VS_FIXEDFILEINFO Fixed(std::vector<BYTE>& info)
{
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (info.empty() || !::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return {};
    // Returned by value, because the pointer leads into the caller's buffer.
    return *fixed;
}

TEST(WindowsResources, EachDllCarriesTheLibrarysVersion)
{
    for (const wchar_t* dll : {L"zngame.dll", L"zncore.dll", L"znvexel.dll", L"znmfc.dll", L"znwin32.dll"}) {
        SCOPED_TRACE(testing::Message() << std::string(dll, dll + wcslen(dll)));
        std::vector<BYTE> info = VersionInfo(Folder() + dll);
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(Text(info, L"ProductName"), L"zngame");
        EXPECT_EQ(Text(info, L"FileVersion"), L"" ZN_PROJECT_VERSION_W);
        EXPECT_EQ(Text(info, L"OriginalFilename"), dll);
        EXPECT_FALSE(Text(info, L"FileDescription").empty());
        const VS_FIXEDFILEINFO fixed = Fixed(info);
        EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DLL));
        // MAKELONG takes the low word first, so minor precedes major here.
        EXPECT_EQ(fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(ZN_PROJECT_VERSION_MINOR, ZN_PROJECT_VERSION_MAJOR)));
    }
}

TEST(WindowsResources, TheDemoHasItsVersionIconAndManifest)
{
    const std::wstring demo = Folder() + L"..\\demo\\zndemo.exe";
    std::vector<BYTE> info = VersionInfo(demo);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(Text(info, L"ProductName"), L"Gem Catcher");
    EXPECT_EQ(Text(info, L"FileVersion"), L"1.0.0.1007");  // the game's version and version.dat's build
    EXPECT_EQ(Text(info, L"OriginalFilename"), L"zndemo.exe");
    const VS_FIXEDFILEINFO fixed = Fixed(info);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 1)));
    // Together the two halves spell 1.0.0.1007: high word 1 and low word 0 above, then high word 0
    // and low word 1007.
    EXPECT_EQ(fixed.dwFileVersionLS, static_cast<DWORD>(MAKELONG(1007, 0)));

    // Mapped as data, the demo's resources can be read without running any of its code.
    HMODULE module = ::LoadLibraryExW(demo.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    // The icon, at the sizes the shell asks for.
    for (int size : {16, 32, 48, 256}) {
        // Loaded without LR_SHARED, so each icon belongs to the test and is destroyed below.
        HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon)
            ::DestroyIcon(icon);
    }
    // The manifest Windows reads when the program starts.
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    // Resource data carries no terminating null, so its size bounds the copy.
    const std::string manifest(bytes, ::SizeofResource(module, found));
    for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", ">PerMonitorV2",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "<longPathAware",
                             "level=\"asInvoker\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
    ::FreeLibrary(module);
}

}  // namespace
