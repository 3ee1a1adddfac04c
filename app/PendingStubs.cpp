// Weak fallbacks for operations whose real definitions live with their
// subsystems; a strong definition anywhere in the library replaces each one.
// This file goes away once every subsystem has landed.
#include "app/ZnGameApp.h"

// Without the attribute, a subsystem's own definition would clash with the one here as a duplicate
// symbol at link time.
#define ZN_WEAK __attribute__((weak))

// m_keyboard's unique_ptr calls this only for a non-null layout.
ZN_WEAK void ZnKeyboardLayoutDeleter::operator()(ZnKeyboardLayout*) const {}

// Creates no system, so m_particles keeps its null and OnUpdate and Uninit skip their particle
// calls.
ZN_WEAK bool ZnGameApp::EnableParticleSystem() { return false; }
// True, unlike its counterpart: with no system there is nothing left to stop.
ZN_WEAK bool ZnGameApp::DisableParticleSystem() { return true; }
ZN_WEAK bool ZnGameApp::AddCustomParticleShape(ZnString, int, int, int) { return false; }
ZN_WEAK void ZnGameApp::SetParticleGroup(int) {}
ZN_WEAK bool ZnGameApp::LoadEffect(ZnString) { return false; }
ZN_WEAK ZnEffect* ZnGameApp::DoEffect(ZnString, int, int) { return nullptr; }
ZN_WEAK ZnEffect* ZnGameApp::DoEffectSetShape(ZnString, int, int, int) { return nullptr; }
// ChangeState calls this whenever a state is left, with or without a particle system, so it must
// not rely on one.
ZN_WEAK void ZnGameApp::StopAllEffects() {}
ZN_WEAK void ZnGameApp::UpdateParticleSystem() {}
// Clearing the pointer makes a second Uninit skip the release.
ZN_WEAK void ZnGameApp::ReleaseParticleSystem() { m_particles = nullptr; }

ZN_WEAK unsigned ZnGameApp::AddHighscore(ZnString, HIGHSCORE, HIGHSCORE*, unsigned, bool) { return 0xFFFFFFFF; }
ZN_WEAK bool ZnGameApp::GotHighscore(ZnString, int, unsigned) const { return false; }
// Leaves the entries as the caller passed them; default-constructed ones have score 0 and so read
// as an empty table.
ZN_WEAK void ZnGameApp::LoadHighScoreTable(ZnString, HIGHSCORE*, unsigned) const {}
ZN_WEAK void ZnGameApp::SaveHighScoreTable(ZnString, const HIGHSCORE*, unsigned) {}
ZN_WEAK void ZnGameApp::ClearHighscoreTable(ZnString) {}
ZN_WEAK void ZnGameApp::WWW_SendHighScoreTable(ZnString) {}

ZN_WEAK void ZnGameApp::DisplayOptionsDialog() {}
ZN_WEAK void ZnGameApp::SaveCurrSoundOptions() {}
ZN_WEAK void ZnGameApp::DisplayKeyboardOptionsDialog() {}
ZN_WEAK CDialog* ZnGameApp::GetOptionsDialog() { return nullptr; }
// Calls whichever DisplayKeyboardOptionsDialog was linked, so it works unchanged once the real
// dialog replaces the fallback.
ZN_WEAK void ZnGameApp::OnAdvanced() { DisplayKeyboardOptionsDialog(); }
ZN_WEAK ZnString ZnSinglePlayerGameApp::PlayerName() const { return ZnString(); }
ZN_WEAK ZnString ZnSinglePlayerGameApp::GetProgressString(ZnString) const { return ZnString(); }
ZN_WEAK void ZnSinglePlayerGameApp::SetProgressString(ZnString, ZnString) {}
ZN_WEAK CDialog* ZnSinglePlayerGameApp::GetOptionsDialog() { return nullptr; }

