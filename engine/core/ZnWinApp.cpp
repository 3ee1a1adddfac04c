/*
 * Ties the application object to its folders, registry key and files. The constructor publishes
 * the object for ZnGetApp, and the empty hooks let a derived class override just what it needs.
 * Folder lookups run afresh on each call, with an environment variable taking precedence over the
 * platform's folder. The first-execution markers build on DatDir, and Abort passes its text
 * through the virtual OnAbort before the process ends.
 */
#include "engine/core/ZnWinApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/AppFolders.h"
#include "engine/core/ZnFiles.h"
#include "platform/system/Registry.h"

namespace {

ZnWinApp* g_app = nullptr;

std::string WithSlash(std::string folder)
{
    // An empty folder stays empty, since adding a slash would turn it into the root "/".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::string Env(const char* name) { return EnvironmentText(name); }

}  // namespace

ZnWinApp::ZnWinApp(const char* name) : CWinApp(name), m_name(name), m_version("1.0")
{
    m_pszAppName = m_name.c_str();  // our own copy outlives the caller's text
    g_app = this;
}

ZnWinApp::~ZnWinApp()
{
    // If a later object has registered itself since, its entry is left alone.
    if (g_app == this)
        g_app = nullptr;
}

ZnWinApp* ZnGetApp()
{
    return g_app;
}

BOOL ZnWinApp::InitInstance()
{
    // Without a settings key the game still runs; its settings are not kept.
    Open(HKEY_CURRENT_USER, RegistryPath());
    return Init() != 0 ? TRUE : FALSE;
}

int ZnWinApp::Run()
{
    // Uninit runs whatever Execute returned, failing results included.
    const int result = Execute();
    Uninit();
    return result;
}

void ZnWinApp::OnAbort(ZnString& text)
{
    std::fputs(text.c_str(), stderr);
    if (!text.tailequ("\n"))
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ZnWinApp::OnWMApp(unsigned message, long param) {}
int ZnWinApp::Init() { return 1; }
void ZnWinApp::Uninit() {}
int ZnWinApp::Execute() { return 0; }
int ZnWinApp::CheckSingleInstance() { return 1; }
int ZnWinApp::HasGameWindow() { return 0; }

ZnString ZnWinApp::RootDir() const
{
    const std::string root = Env("ZN_ROOT_DIR");
    if (!root.empty())
        return ZnString(WithSlash(root));
    return ZnString(ExecutableFolder());
}

ZnString ZnWinApp::DatDir() const
{
    std::string folder = Env("ZN_DATA_DIR");
    if (folder.empty())
        folder = WithSlash(UserDataHome()) + PlainFileName(m_name.str());
    // On POSIX, with HOME "/home/u", the name "Foo" and no overriding variables, this gives
    // "/home/u/.local/share/Foo/".
    folder = WithSlash(folder);
    MakeFolders(folder);
    return ZnString(folder);
}

ZnString ZnWinApp::Version() const
{
    return m_version;
}

void ZnWinApp::SetVersion(const char* version)
{
    m_version = version;
}

ZnString ZnWinApp::RegistryPath() const
{
    return ZnString("Software\\") + m_name;
}

ZnFileRef ZnWinApp::GetFile(const char* path, bool mustExist, bool forWriting)
{
    auto file = std::make_shared<ZnFile>(path, forWriting);
    // The test uses the path as ZnFile resolved it, not the caller's text. Without mustExist a
    // handle comes back even for a missing file.
    if (mustExist && !PathExists(file->Path().str()))
        return ZnFileRef();
    return file;
}

bool ZnWinApp::FirstExecutionMarkerExists(const char* markerName) const
{
    return PathExists(DatDir().str() + PlainFileName(markerName ? markerName : ""));
}

bool ZnWinApp::SetFirstExecutionMarker(const char* markerName, bool present)
{
    const std::string path = DatDir().str() + PlainFileName(markerName ? markerName : "");
    return present ? TouchFile(path) : RemoveFileIfThere(path);
}

void ZnWinApp::Abort(const char* text)
{
    ZnString report(text);
    OnAbort(report);
    // ExitNow may skip the C library's own clean-up (it is _exit on POSIX), so buffered output of
    // all streams is written out here.
    std::fflush(nullptr);
    ExitNow(3);
}
