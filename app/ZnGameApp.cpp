#include "app/ZnGameApp.h"

ZnGameApp::ZnGameApp(const char* name) : ZnVexelApp(name) {}

// The particle system is not touched here: Uninit has already released it.
ZnGameApp::~ZnGameApp() = default;

ZnSinglePlayerGameApp::~ZnSinglePlayerGameApp() = default;

int ZnGameApp::Init()
{
    if (!ZnVexelApp::Init())
        return 0;
    SyncOptionsWithRegistry();
    WarnIfSettingsStoreUnwritable();
    return 1;
}

void ZnGameApp::Uninit()
{
    if (m_particles)
        ReleaseParticleSystem();
    ZnVexelApp::Uninit();
}

// Deliberately no call of the inherited OnUpdate: the game's own override is
// the frame's work, this one only advances the effects.
void ZnGameApp::OnUpdate()
{
    if (m_particles)
        UpdateParticleSystem();
}

bool ZnGameApp::UsesSoundLibrary() { return true; }
int ZnGameApp::CheckSingleInstance() { return 0; }
int ZnGameApp::HasGameWindow() { return 1; }

bool ZnGameApp::Supports3D() { return false; }
void ZnGameApp::OnLeaveState(unsigned int, unsigned int) {}
void ZnGameApp::OnEnterState(unsigned int) {}
bool ZnGameApp::HasAdvancedOptions() { return false; }
bool ZnGameApp::HideInstructions() { return false; }
bool ZnGameApp::AutoEnable3DDefault() { return true; }
void ZnGameApp::OnFirstExecution() {}
