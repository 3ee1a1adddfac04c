// ZnWinApp: the core library's application base. It keeps the game's name,
// its folders and its registry key (the ZnReg base), and drives the game:
// InitInstance opens the key and calls Init; Run calls Execute, then Uninit.
#pragma once

#include <memory>

#include "engine/core/CoreExport.h"
#include "engine/core/ZnReg.h"
#include "engine/core/ZnString.h"
#include "platform/dialogs/CWinApp.h"

class ZnFile;
using ZnFileRef = std::shared_ptr<ZnFile>;  // empty when there is no such file

class ZNCORE_API ZnWinApp : public CWinApp, public ZnReg {
public:
    // `name` is the game's name: it names its registry key and data folder.
    explicit ZnWinApp(const char* name);
    ~ZnWinApp() override;

    // Opens the game's registry key, then calls Init; FALSE when Init fails.
    BOOL InitInstance() override;
    // Execute, then Uninit; returns Execute's result.
    int Run() override;

    // The virtual operations the application classes add, in this order.
protected:
    // Reports a fatal error's finished text (standard error; derived classes
    // add to the text and hand on).
    virtual void OnAbort(ZnString& text);

public:
    virtual void OnWMApp(unsigned message, long param);
    virtual int Init();  // nonzero on success
    virtual void Uninit();
    virtual int Execute();  // the program's loop; here it returns 0 at once
    // The game's installation folder (of its executable, or $ZN_ROOT_DIR),
    // ending with "/".
    virtual ZnString RootDir() const;
    virtual int CheckSingleInstance();  // 1; consulted by nothing here
    virtual int HasGameWindow();        // 0; consulted by nothing here

    // Not virtual.
    // The game's per-user data folder, ending with "/", created when missing:
    // $ZN_DATA_DIR, else $XDG_DATA_HOME/<name>/, else ~/.local/share/<name>/
    // (on Windows %APPDATA%\<name>\). <name> is the game's name as one file
    // name the platform takes, the same every run (SafeFileName.h): "/" and
    // "\" become "_", "." or ".." become "_." / "_..", so the folder always
    // lies inside the data home; on Windows a name with characters a file
    // name cannot hold, trailing dots or spaces, or a device name (CON, NUL,
    // COM1, ...) gets "_" for each and a short hash of the whole name.
    ZnString DatDir() const;
    // The game's version text ("1.0" unless the game set another).
    ZnString Version() const;
    void SetVersion(const char* version);
    // The game's name as given to the constructor.
    const ZnString& GameName() const { return m_name; }
    // The game's registry key below HKEY_CURRENT_USER: "Software\<name>".
    ZnString RegistryPath() const;

    // The file at `path` (resolved as every path of the core library is), or
    // an empty handle when `mustExist` is set and there is none. Ask the
    // handle's validity under ZnFile::g_cs.
    ZnFileRef GetFile(const char* path, bool mustExist, bool forWriting);

    // The first-execution marker: a file of that name (the game's name
    // followed by "firstexec") in DatDir(), put there by the game's installer.
    // Asking does not remove it; the game does that (SetFirstExecutionMarker
    // with false) once it has done its first-run work. Characters that cannot
    // be part of a plain file name ("/", "\") are replaced by "_", so the
    // marker never lies outside DatDir().
    bool FirstExecutionMarkerExists(const char* markerName) const;
    // Creates (true) or removes (false) the marker; true when done.
    bool SetFirstExecutionMarker(const char* markerName, bool present);

    // Ends the program with a fatal error: OnAbort completes and reports the
    // text, then the process exits with status 3.
    [[noreturn]] void Abort(const char* text);

private:
    ZnString m_name;
    ZnString m_version;
};

// The program's application object, or null before it is constructed.
ZNCORE_API ZnWinApp* ZnGetApp();
