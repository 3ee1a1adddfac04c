/*
 * Keeps each module's dialog templates and bitmaps and decides which modules a lookup searches. A
 * thread-local pointer selects the current state, and the Afx lookups start there and go on
 * through its chain. ZnModuleSetup starts a library's application object under the library's own
 * state, then adds that state to the chain of whichever state was current before; its destructor
 * undoes this.
 */
#include "platform/dialogs/ModuleState.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/dialogs/CWinApp.h"

// The chain holds plain pointers and owns nothing, so a module must leave it before its state is
// destroyed.
struct AFX_MODULE_STATE::Resources {
    std::map<unsigned, DialogTemplate> templates;
    std::map<unsigned, DialogBitmap> bitmaps;
    std::vector<AFX_MODULE_STATE*> chain;
    bool available = true;
};

namespace {
thread_local AFX_MODULE_STATE* t_current = nullptr;
}

AFX_MODULE_STATE::AFX_MODULE_STATE(std::string name)
    : m_name(std::move(name)), m_resources(std::make_unique<Resources>())
{
}

// Defined here because unique_ptr needs the complete Resources type to delete it.
AFX_MODULE_STATE::~AFX_MODULE_STATE() = default;

void AFX_MODULE_STATE::AddTemplate(const DialogTemplate& dialog) { m_resources->templates[dialog.id] = dialog; }

void AFX_MODULE_STATE::AddBitmap(const DialogBitmap& bitmap) { m_resources->bitmaps[bitmap.id] = bitmap; }

// The result points into a map node: adding other ids leaves it valid, while adding the same id
// overwrites the object it points to.
const DialogTemplate* AFX_MODULE_STATE::FindOwnTemplate(unsigned id) const
{
    if (!m_resources->available)
        return nullptr;
    auto it = m_resources->templates.find(id);
    return it == m_resources->templates.end() ? nullptr : &it->second;
}

const DialogBitmap* AFX_MODULE_STATE::FindOwnBitmap(unsigned id) const
{
    if (!m_resources->available)
        return nullptr;
    auto it = m_resources->bitmaps.find(id);
    return it == m_resources->bitmaps.end() ? nullptr : &it->second;
}

void AFX_MODULE_STATE::AddToResourceChain(AFX_MODULE_STATE* extension)
{
    auto& chain = m_resources->chain;
    if (extension && extension != this && std::find(chain.begin(), chain.end(), extension) == chain.end())
        chain.push_back(extension);
}

void AFX_MODULE_STATE::RemoveFromResourceChain(AFX_MODULE_STATE* extension)
{
    auto& chain = m_resources->chain;
    chain.erase(std::remove(chain.begin(), chain.end(), extension), chain.end());
}

void AFX_MODULE_STATE::SetResourcesAvailable(bool available) { m_resources->available = available; }

// Chain members are asked only for their own resources, so two modules chained to each other
// cannot loop. If A and B, chained in that order, both hold id 100, A's is returned.
const DialogTemplate* AFX_MODULE_STATE::FindTemplate(unsigned id) const
{
    if (const DialogTemplate* t = FindOwnTemplate(id))
        return t;
    for (const AFX_MODULE_STATE* m : m_resources->chain)
        if (const DialogTemplate* t = m->FindOwnTemplate(id))
            return t;
    return nullptr;
}

const DialogBitmap* AFX_MODULE_STATE::FindBitmap(unsigned id) const
{
    if (const DialogBitmap* b = FindOwnBitmap(id))
        return b;
    for (const AFX_MODULE_STATE* m : m_resources->chain)
        if (const DialogBitmap* b = m->FindOwnBitmap(id))
            return b;
    return nullptr;
}

AFX_MODULE_STATE* AfxGetAppModuleState()
{
    // Never destroyed: application objects and modules refer to it until the
    // very end of the process.
    static AFX_MODULE_STATE* program = new AFX_MODULE_STATE("program");
    return program;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state)
{
    // Read through the getter, so the caller gets the program's state instead of null and can pass
    // it straight back.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    t_current = state;
    return previous;
}

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_previous); }

const DialogTemplate* AfxFindTemplate(unsigned id) { return AfxGetModuleState()->FindTemplate(id); }

const DialogBitmap* AfxFindBitmap(unsigned id) { return AfxGetModuleState()->FindBitmap(id); }

ZnModuleSetup::ZnModuleSetup(AFX_MODULE_STATE* own, std::unique_ptr<CWinApp> (*makeApp)()) : m_own(own)
{
    if (!own)
        return;
    {
        // This scope must end before the chain is joined: with own still current,
        // AddToResourceChain would refuse to add it to itself.
        AFX_MAINTAIN_STATE switched(own);
        m_app = makeApp ? makeApp() : std::make_unique<CWinApp>(own->Name().c_str());
        m_ok = m_app && m_app->InitInstance();
        if (!m_ok) {
            if (m_app)
                m_app->ExitInstance();
            m_app.reset();
            own->SetResourcesAvailable(false);
            std::fprintf(stderr, "%s: module set-up failed (InitInstance); its dialogs are not available\n",
                         own->Name().c_str());
            return;
        }
    }
    // Back in the previous state: the module joins its chain.
    m_joined = AfxGetModuleState();
    m_joined->AddToResourceChain(own);
}

ZnModuleSetup::~ZnModuleSetup()
{
    if (!m_own)
        return;
    if (m_joined)
        m_joined->RemoveFromResourceChain(m_own);
    AFX_MAINTAIN_STATE switched(m_own);
    if (m_app)
        m_app->ExitInstance();
    // Reset while own is still current; left to member destruction, the object would go after the
    // switch had ended.
    m_app.reset();
    m_own->SetResourcesAvailable(false);
}
