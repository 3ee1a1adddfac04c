// Module states and the resource chain.
//
// Every module of the process (the program, each shared library that has
// dialogs) has a module state: its application object and its resources
// (dialog templates, bitmaps). Each thread has a current module state; when
// nothing switched it, that is the program's. Resource lookups start at the
// current module state and walk its resource chain: the module's own
// resources first, then those of extension modules added to it. So a library
// that switches to its own state for the length of a call finds its own
// templates, and the program's are found under the program's state.
//
// A module reaches its own state with AfxGetStaticModuleState() (compiled
// into each module from the static library znmfc_module; in the program it
// is the program's state). Switching for the duration of a call:
//
//     void ZnGameApp::DisplayOptionsDialog()
//     {
//         AFX_MANAGE_STATE(AfxGetStaticModuleState());
//         ...
//     }
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/MfcExport.h"

class CWinApp;

class ZNMFC_API AFX_MODULE_STATE {
public:
    explicit AFX_MODULE_STATE(std::string name);
    ~AFX_MODULE_STATE();
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

    // The module's name (its file name without folders, or "program").
    const std::string& Name() const { return m_name; }

    // The module's application object (set by the CWinApp constructor while
    // this state is current); null when it has none.
    CWinApp* m_pCurrentWinApp = nullptr;

    // Resources of this module. A template or bitmap with an id already
    // registered replaces the old one. Copies are kept.
    void AddTemplate(const DialogTemplate& dialog);
    void AddBitmap(const DialogBitmap& bitmap);
    // Only this module's own resources, not the chain.
    const DialogTemplate* FindOwnTemplate(unsigned id) const;
    const DialogBitmap* FindOwnBitmap(unsigned id) const;

    // The resource chain: modules whose resources are found, after this
    // module's own, while this state is current. Adding twice adds once.
    void AddToResourceChain(AFX_MODULE_STATE* extension);
    void RemoveFromResourceChain(AFX_MODULE_STATE* extension);

    // False after the module's set-up failed: its resources are not found.
    void SetResourcesAvailable(bool available);

    // Searches this module, then its chain in order; null when none has it.
    const DialogTemplate* FindTemplate(unsigned id) const;
    const DialogBitmap* FindBitmap(unsigned id) const;

private:
    struct Resources;
    std::string m_name;
    std::unique_ptr<Resources> m_resources;
};

// The current module state of the calling thread (the program's when none was set).
ZNMFC_API AFX_MODULE_STATE* AfxGetModuleState();
// The program's module state.
ZNMFC_API AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes `state` current on this thread (null: the program's); returns the previous one.
ZNMFC_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// Switches the thread to a module state for the lifetime of the object.
class ZNMFC_API AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE();
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE afxManageStateHere_(state)

// Lookups from the current module state (see above); null when not found.
ZNMFC_API const DialogTemplate* AfxFindTemplate(unsigned id);
ZNMFC_API const DialogBitmap* AfxFindBitmap(unsigned id);

// --- Per module (from the static library znmfc_module, linked into every
// --- module through znmfc; each module gets its own copy).

// This module's own state; in the program, the program's state.
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// Registers templates and bitmaps into this module's state when the module is
// loaded: one static object per resource file.
class __attribute__((visibility("hidden"))) ZnResourceRegistration {
public:
    ZnResourceRegistration(std::initializer_list<const DialogTemplate*> templates,
                           std::initializer_list<const DialogBitmap*> bitmaps = {});
};

// --- Module set-up of a shared library with its own state.

// One static object in a library sets it up when the library is loaded: under
// the library's own state it makes the module's application object (a
// do-nothing CWinApp unless `makeApp` makes another) and runs its
// InitInstance; if that fails it runs ExitInstance, says so on standard error
// and the module's resources are not found. Then it restores the thread's
// previous state (the program's, as a rule) and, when the set-up succeeded,
// joins that state's resource chain as an extension module: the program's own
// dialogs find the library's templates and bitmaps after its own. Under the
// library's own state its own resources still come first. The destructor
// (when the library is unloaded) leaves the chain and ends the module:
// ExitInstance, the application object goes, resources unreachable.
//
//     static ZnModuleSetup g_moduleSetup(AfxGetStaticModuleState());
class ZNMFC_API ZnModuleSetup {
public:
    explicit ZnModuleSetup(AFX_MODULE_STATE* own, std::unique_ptr<CWinApp> (*makeApp)() = nullptr);
    ~ZnModuleSetup();
    ZnModuleSetup(const ZnModuleSetup&) = delete;
    ZnModuleSetup& operator=(const ZnModuleSetup&) = delete;

    // False when the module's InitInstance failed.
    bool Ok() const { return m_ok; }

private:
    AFX_MODULE_STATE* m_own;
    AFX_MODULE_STATE* m_joined = nullptr;  // whose resource chain it joined
    std::unique_ptr<CWinApp> m_app;
    bool m_ok = false;
};
