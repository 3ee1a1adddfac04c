// ZnParticleSystem: the sprite that brings effects to the screen.
//
// It keeps every loaded effect definition (in order of loading) and every
// running effect (in order of starting), and owns both. Each frame the
// application calls UpdateEffects; the render kernel draws the sprite, and
// with it every running effect. Definitions are templates: they are never
// updated or drawn; DoEffect starts a copy. The shapes are not the system's:
// they belong to the process (ZnParticleShapes). Game-loop thread only.
#pragma once

#include "engine/core/LIST.h"
#include "engine/core/ZnString.h"
#include "engine/render/ZnSprite.h"

class ZnEffect;
class ZnGenericEffect;
class ZnInifile;

// Why an effect file did not load.
enum class ZnEffectLoadError {
    None,
    NoFile,        // the file does not exist or cannot be read
    NoKinds,       // NumParticles is absent or 0
    TooManyKinds,  // NumParticles is above kMaxParticleKinds
    NoName,        // EffectName is absent or empty
    TooLarge,      // the file holds more than kMaxEffectFileBytes
};
const char* DescribeLoadError(ZnEffectLoadError error);
// NoFile when nothing can be read at `path`, TooLarge when the file is above
// kMaxEffectFileBytes, None otherwise. The loader and znfx check both ask
// this before reading a file.
ZnEffectLoadError CheckEffectFileSize(const char* path);

class ZnParticleSystem final : public ZnSprite {
public:
    ZnParticleSystem();  // on layer 1, registered with the kernel
    // Clears the running effects before the definitions their particles refer
    // to, then deletes both. The shapes are not touched.
    ~ZnParticleSystem() override;

    // Draws every running effect, later ones over earlier ones.
    void DrawTo(void* target) override;
    // The system has no image of its own, but always counts as loaded and
    // visible, so that the kernel draws it.
    bool IsLoaded() const override { return true; }
    bool IsVisible() const override { return true; }

    // The shapes (see ZnParticleShapes): loading the eight built-in images,
    // adding a custom shape, and deleting the custom shapes, after the loaded
    // definitions here have dropped their references to them.
    static bool LoadBasicShapes();
    static bool AddCustomShape(const char* path, int a, int b, int n);
    void RemoveCustomShapes();

    // Reads one effect file into a new definition at the end of the loaded
    // definitions; false (nothing kept) when it fails, with the reason in `why`.
    bool ReadEffectFile(const char* path, ZnEffectLoadError* why = nullptr);
    // Reads one effect file into a new definition owned by the caller; null
    // when it fails. Nothing of the system changes.
    static ZnGenericEffect* ReadEffect(const ZnInifile& ini, ZnEffectLoadError* why = nullptr);
    // Reads section "Particle" + k into a new kind appended to `effect`.
    static void ReadParticleKind(const ZnInifile& ini, ZnGenericEffect& effect, int k);

    // Starts a copy of the first definition named `name` at (x, y) and keeps it
    // running; null when no definition has the name.
    ZnEffect* DoEffect(const char* name, int x, int y);
    // First gives every definition named `name` custom shape `shape` (-1, or a
    // number beyond the custom shapes, changes nothing), then DoEffect.
    ZnEffect* DoEffectSetShape(const char* name, int x, int y, int shape);
    // Stops and deletes every running effect.
    void StopAllEffects();
    // Advances every running effect one frame, deleting those left without
    // live particles.
    void UpdateEffects();

    int DefinitionCount() const { return static_cast<int>(m_definitions.GetCount()); }
    int RunningCount() const { return static_cast<int>(m_running.GetCount()); }
    // Live particles of all running effects.
    int ParticleCount() const;

private:
    ZnEffect* FindDefinition(const char* name) const;

    LIST<ZnEffect*> m_definitions;  // owned, ZnGenericEffects
    LIST<ZnEffect*> m_running;      // owned
};
