/*
 * Moves effects from templates to the screen: DoEffect finds a definition by name, copies it,
 * starts the copy and appends it to the running list, which UpdateEffects and DrawTo then walk in
 * starting order. An effect leaves that list when an update finds it without live particles, or
 * when StopAllEffects empties it. Definitions stay until the destructor, since running particles
 * refer to their kinds.
 */
#include "particles/ZnParticleSystem.h"

#include "particles/ZnGenericEffect.h"
#include "particles/ZnParticleShapes.h"

ZnParticleSystem::ZnParticleSystem() : ZnSprite(1, true) {}

ZnParticleSystem::~ZnParticleSystem()
{
    // Running effects first: their particles refer to the definitions' kinds.
    for (POSITION pos = m_running.GetHeadPosition(); pos;)
        m_running.GetNext(pos)->Clear();
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;)
        m_definitions.GetNext(pos)->Clear();
    while (!m_definitions.IsEmpty())
        delete m_definitions.RemoveHead();
    while (!m_running.IsEmpty())
        delete m_running.RemoveHead();
}

bool ZnParticleSystem::LoadBasicShapes() { return ZnParticleShapes::LoadBuiltins(); }

bool ZnParticleSystem::AddCustomShape(const char* path, int a, int b, int n)
{
    return ZnParticleShapes::AddCustomShape(path, a, b, n);
}

void ZnParticleSystem::RemoveCustomShapes()
{
    // Nothing may draw with a deleted shape: kinds and particles lose them.
    // Both lists hold only ZnGenericEffects (definitions and their copies).
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;)
        static_cast<ZnGenericEffect*>(m_definitions.GetNext(pos))->ForgetCustomShapes();
    for (POSITION pos = m_running.GetHeadPosition(); pos;)
        static_cast<ZnGenericEffect*>(m_running.GetNext(pos))->ForgetCustomShapes();
    ZnParticleShapes::RemoveCustomShapes();
}

ZnEffect* ZnParticleSystem::FindDefinition(const char* name) const
{
    // Names need not be unique; the definition loaded first wins.
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) {
        ZnEffect* definition = m_definitions.GetNext(pos);
        if (definition->GetName().Compare(name) == 0)
            return definition;
    }
    return nullptr;
}

ZnEffect* ZnParticleSystem::DoEffect(const char* name, int x, int y)
{
    ZnEffect* definition = FindDefinition(name);
    if (!definition)
        return nullptr;
    // The system owns the copy, and the returned pointer is only borrowed: it dies in the first
    // UpdateEffects that leaves the effect without particles, or in StopAllEffects.
    ZnEffect* effect = definition->Copy();
    effect->Start(x, y);
    m_running.AddTail(effect);
    return effect;
}

ZnEffect* ZnParticleSystem::DoEffectSetShape(const char* name, int x, int y, int shape)
{
    // The shape is set on the definitions themselves, before DoEffect takes its copy, so it is not
    // limited to the one effect started here.
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) {
        ZnEffect* definition = m_definitions.GetNext(pos);
        if (definition->GetName().Compare(name) == 0)
            definition->SetCustomShape(shape);
    }
    return DoEffect(name, x, y);
}

void ZnParticleSystem::StopAllEffects()
{
    while (!m_running.IsEmpty()) {
        ZnEffect* effect = m_running.RemoveHead();
        effect->Stop();
        delete effect;
    }
}

void ZnParticleSystem::UpdateEffects()
{
    // The count is fixed up front, so an effect appended during an Update waits for the next
    // frame. Nothing called from Update may remove running effects, or the count and the saved
    // position would no longer fit the list.
    const int count = static_cast<int>(m_running.GetCount());
    POSITION pos = m_running.GetHeadPosition();
    for (int i = 0; i < count; ++i) {
        // GetNext moves pos on before the effect can be removed. With three effects of which the
        // second ends, pos already stands at the third when RemoveAt takes out current.
        POSITION current = pos;
        ZnEffect* effect = m_running.GetNext(pos);
        effect->Update();
        if (effect->ParticleCount() == 0) {
            effect->Clear();
            m_running.RemoveAt(current);
            delete effect;
        }
    }
}

void ZnParticleSystem::DrawTo(void* target)
{
    const int count = static_cast<int>(m_running.GetCount());
    POSITION pos = m_running.GetHeadPosition();
    for (int i = 0; i < count; ++i)
        m_running.GetNext(pos)->DrawTo(target);
}

int ZnParticleSystem::ParticleCount() const
{
    int total = 0;
    for (POSITION pos = m_running.GetHeadPosition(); pos;)
        total += m_running.GetNext(pos)->ParticleCount();
    return total;
}
