// The game's particle calls: ZnGameApp's side of the particle system.
#include "app/ZnGameApp.h"
#include "engine/core/ZnFiles.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"

// A second call keeps the one system (and its effects) and loads the
// built-in images again.
bool ZnGameApp::EnableParticleSystem()
{
    if (!m_particles)
        m_particles = new ZnParticleSystem;
    return ZnParticleSystem::LoadBasicShapes();
}

bool ZnGameApp::DisableParticleSystem()
{
    // Effects go first, because their particles may still point at the custom shapes removed next.
    // The system object itself is kept.
    StopAllEffects();
    // AddCustomParticleShape works without a system, so there can be shapes to remove even when
    // m_particles is null.
    if (m_particles)
        m_particles->RemoveCustomShapes();
    else
        ZnParticleShapes::RemoveCustomShapes();
    return true;
}

bool ZnGameApp::AddCustomParticleShape(ZnString file, int a, int b, int n)
{
    return ZnParticleSystem::AddCustomShape(file, a, b, n);
}

void ZnGameApp::SetParticleGroup(int group)
{
    if (m_particles)
        m_particles->SetGroup(group);
}

bool ZnGameApp::LoadEffect(ZnString name)
{
    if (!m_particles)
        return false;
    // The name "fire" gives "fx_fire.ini", appended to RootDir().
    ZnString path = RootDir() + "fx_" + name + ".ini";
    {
        // The block ends the lock and drops this file reference before ReadEffectFile opens the
        // same path again.
        ZnFileRef file = GetFile(path, true, false);
        CSECTION::Guard lock(ZnFile::g_cs);
        if (!file || !file->IsValid())
            return false;
    }
    return m_particles->ReadEffectFile(path);
}

ZnEffect* ZnGameApp::DoEffect(ZnString name, int x, int y)
{
    return m_particles ? m_particles->DoEffect(name, x, y) : nullptr;
}

ZnEffect* ZnGameApp::DoEffectSetShape(ZnString name, int x, int y, int shape)
{
    return m_particles ? m_particles->DoEffectSetShape(name, x, y, shape) : nullptr;
}

void ZnGameApp::StopAllEffects()
{
    if (m_particles)
        m_particles->StopAllEffects();
}

void ZnGameApp::UpdateParticleSystem()
{
    if (m_particles)
        m_particles->UpdateEffects();
}

void ZnGameApp::ReleaseParticleSystem()
{
    delete m_particles;
    // Null again, so that UpdateParticleSystem, StopAllEffects and the like skip the deleted
    // object and EnableParticleSystem can create a new one.
    m_particles = nullptr;
}
