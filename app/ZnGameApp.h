// ZnGameApp: the application class every game derives from.
//
// A game defines exactly one global object of its subclass, constructed with
// the game's name, and overrides the hooks it needs. The framework's entry
// point runs it: Init (window, stored sound settings), the game loop calling
// OnUpdate once a frame, then Uninit.
#pragma once

#include <memory>

#include "app/ZnExport.h"
#include "engine/core/ZnString.h"
#include "engine/render/ZnVexelApp.h"

class CDialog;
class ZnEffect;
class ZnParticleSystem;
struct KEYDEF;
struct ZnKeyboardLayout;
class ZnInifile;
template <class T> class LIST;

// Deletes the keyboard layout state; defined with the keyboard layouts, so
// that this header needs no definition of ZnKeyboardLayout.
struct ZNGAME_API ZnKeyboardLayoutDeleter {
    void operator()(ZnKeyboardLayout* layout) const;
};

class ZNGAME_API ZnGameApp : public ZnVexelApp {
public:
    // One high-score entry. score 0 marks an unused entry and ends a table.
    struct HIGHSCORE {
        CString name;  // UTF-8; stored as UTF-8, other bytes read as Windows-1252
        int score = 0;
        SYSTEMTIME time = {1980, 1, 0, 1, 0, 0, 0, 0};  // UTC
    };

    // Passes `name` to the render kernel; no state entered, no particle system.
    explicit ZnGameApp(const char* name);
    ~ZnGameApp() override;

    // Lifecycle. An override calls the ZnGameApp version.
    int Init() override;      // render kernel, then the stored sound settings
    void Uninit() override;   // releases the particle system, then the kernel
    void OnUpdate() override; // advances the running particle effects

    // Game states. Hooks run in this order: OnLeaveState(old, new), effects
    // stop, OnEnterState(new); then queued input is dropped and the state is
    // stored. The first change in the process announces no leaving.
    void ChangeState(unsigned int state, bool suppressEnter = false, bool suppressLeave = false);
    void SetReturnState(unsigned int state);
    void StateReturn();  // ChangeState(ReturnState)

    // Particle effects (valid after EnableParticleSystem unless noted).
    bool EnableParticleSystem();   // true when the eight built-in shapes loaded
    bool DisableParticleSystem();  // stops every effect, drops custom shapes; valid without a system
    bool AddCustomParticleShape(ZnString file, int a, int b, int n);  // valid without a system
    void SetParticleGroup(int group);
    bool LoadEffect(ZnString name);  // RootDir() + "fx_" + name + ".ini"
    ZnEffect* DoEffect(ZnString name, int x, int y);  // null when no effect has that name
    ZnEffect* DoEffectSetShape(ZnString name, int x, int y, int shape);
    void StopAllEffects();  // valid without a system

    // Local high-score tables, kept in the registry under a tamper check. A
    // load reads a table and its check value at one moment, so another
    // instance of the game saving meanwhile never makes it read as empty.
    // Names are stored and read back as UTF-8 (a name in Windows-1252 bytes
    // comes back in UTF-8), and the check value covers exactly what is
    // stored: no name, in any script or encoding, makes a table read empty.
    // Whether AddHighscore's save was kept: SettingsStoreWritable() after it.
    unsigned AddHighscore(ZnString table, HIGHSCORE entry, HIGHSCORE* entries, unsigned count, bool save);
    bool GotHighscore(ZnString table, int score, unsigned count) const;
    void LoadHighScoreTable(ZnString table, HIGHSCORE* entries, unsigned count) const;
    void SaveHighScoreTable(ZnString table, const HIGHSCORE* entries, unsigned count);
    // SaveHighScoreTable that tells whether the table was stored: false when
    // the settings store cannot be written, or when the name clashes with
    // another table's check value (tables T and T + "Check", compared without
    // case, cannot both be kept: the one stored first keeps its place).
    bool TrySaveHighScoreTable(ZnString table, const HIGHSCORE* entries, unsigned count);
    void ClearHighscoreTable(ZnString table);
    // The settings store (options, high-score tables, the current player):
    // false while it cannot keep changes: it can only be read (a read-only
    // file or folder, a full disk), or the last save to it failed (until one
    // succeeds). Reading goes on meanwhile with what it holds.
    bool SettingsStoreWritable() const;
    // The player is told once, in a message box, when the settings store
    // cannot keep changes: at Init, or at the first save that fails. On by
    // default; a game that tells its players in its own way turns it off
    // (before Init) and asks SettingsStoreWritable.
    static void SetSettingsStoreWarning(bool show);
    // Shows the dialog that sends a table to the score server.
    void WWW_SendHighScoreTable(ZnString table);

    // Dialogs.
    // Runs the start dialog: 0 after "Play Now!", 2 after "Quit" or Esc. With
    // `skipDialog` it shows nothing and returns 1. Either way the game's
    // OnFirstExecution runs first when its first-execution marker exists.
    unsigned int DisplayStartDialog(bool skipDialog);
    unsigned DisplayOptionsDialog();  // runs the options dialog; returns 0
    void SaveCurrSoundOptions();
    void DisplayKeyboardOptionsDialog();

    // Keyboard layouts: loads the game's KEYDEF records from `section` of `ini`.
    void InitializeKeyboardLayout(LIST<KEYDEF*> keys, const ZnInifile& ini, const char* section);

private:
    // Factories: a new dialog on the heap, run modally and deleted by the caller.
    virtual CDialog* GetStartDialog();
    virtual CDialog* GetOptionsDialog();

public:
    // Hooks a game overrides to tailor the library's dialogs and states.
    virtual bool Supports3D();
    virtual void OnLeaveState(unsigned int previous, unsigned int next);
    virtual void OnEnterState(unsigned int next);
    virtual bool HasAdvancedOptions();
    virtual bool HideInstructions();
    virtual bool AutoEnable3DDefault();
    virtual void OnFirstExecution();
    virtual void OnAdvanced();    // DisplayKeyboardOptionsDialog
    virtual void OnOtherGames();  // the other-games dialog

    ZnString SoundFilename(CString name) override;
    bool UsesSoundLibrary() override;  // true
    int CheckSingleInstance() override;  // 0
    int HasGameWindow() override;        // 1

protected:
    // Completes an abort report with the game version and build number.
    void OnAbort(ZnString& text) override;
    // The path of an image: absolute names unchanged, others the kernel's.
    // It hides the kernel's own resolution on purpose: a game's images go
    // through this check first.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    ZnString GraphicsFilename(CString name) const;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

public:
    // Opens RootDir() + "Docs\Instructions.html" in the desktop's viewer.
    ZNGAME_INTERNAL void ShowInstructions();
    // The build number from RootDir() + "version.dat", or "N/A"; read once.
    ZNGAME_INTERNAL CString BuildNumber();
    ZnParticleSystem* ParticleSystem() const { return m_particles; }
    // The message box of SetSettingsStoreWarning, once, when the store
    // cannot keep changes.
    ZNGAME_INTERNAL void WarnIfSettingsStoreUnwritable() const;

private:
    // Defined with the particle system: advance it / delete it.
    ZNGAME_INTERNAL void UpdateParticleSystem();
    ZNGAME_INTERNAL void ReleaseParticleSystem();

    // The members, in this order: the build-number cache, the three states,
    // the keyboard layout, the particle system.
    CString m_buildNumber;

public:
    // Game states: the state last entered, the one before it, and the one
    // StateReturn goes to; 0xFFFFFFFF until set.
    unsigned int CurrentState = 0xFFFFFFFF;
    unsigned int PreviousState = 0xFFFFFFFF;
    unsigned int ReturnState = 0xFFFFFFFF;

private:
    std::unique_ptr<ZnKeyboardLayout, ZnKeyboardLayoutDeleter> m_keyboard;  // filled by InitializeKeyboardLayout
    ZnParticleSystem* m_particles = nullptr;       // owned; released by Uninit

    friend struct ZnKeyboardLayout;
    friend class ZnSinglePlayerGameApp;
};

// A game with player profiles. The class body is the game's; the library
// supplies the operations declared here.
class ZNGAME_API ZnSinglePlayerGameApp : public ZnGameApp {
public:
    using ZnGameApp::ZnGameApp;
    ~ZnSinglePlayerGameApp() override;

    // The current player's name, from the player file, as UTF-8 (a file
    // written in Windows-1252 bytes reads as the same name).
    ZnString PlayerName() const;
    // The current player's progress text stored under `key`.
    ZnString GetProgressString(ZnString key) const;
    // Stores `value` under `key` for the current player; it is in the file
    // when the call returns. Every value reads back exactly (spaces at its
    // ends, quotes and line breaks included). A key the player file cannot
    // hold stores nothing and the old value stays: an empty key, one with
    // spaces or tabs at its ends, one holding "=", a line break or a NUL
    // byte, or one beginning with "[" or ";". ZnInifile::IsStorable("Progress",
    // key) tells beforehand.
    void SetProgressString(ZnString key, ZnString value);
    // SetProgressString that tells whether the value is in the file: false for
    // a key the file cannot hold, a player file that cannot be written (a
    // read-only file is left as it is), or a full disk.
    bool TrySetProgressString(ZnString key, ZnString value);

private:
    CDialog* GetStartDialog() override;
    CDialog* GetOptionsDialog() override;
};
