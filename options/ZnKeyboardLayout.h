// ZnKeyboardLayout: the keyboard-layout state of the application object,
// filled by ZnGameApp::InitializeKeyboardLayout and worked on by the keyboard
// settings dialog.
#pragma once

#include "app/ZnGameApp.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "options/KEYDEF.h"

struct ZnKeyboardLayout {
    bool KeyboardLayoutSet = false;  // InitializeKeyboardLayout has run
    ZnInifile KeyboardFile;          // shares its contents with the game's file
    CString KeyboardSection;         // the section holding "action=code" entries
    LIST<KEYDEF*> KeyDefs;           // the game's records, not owned, in the game's order
    LIST<KEYDEF> DefaultKeyDefs;     // the records as handed over, same order

    // The layout state of `app`, made empty on first use.
    static ZnKeyboardLayout& Of(ZnGameApp& app);

    // Writes "name=code" ("%u") into the layout's section.
    void Store(const char* name, int code);
};
