/*
 * Keeps a game's key codes in step with one section of an INI file. Of creates the layout state on
 * the application at first use. InitializeKeyboardLayout then fills it with the game's key records
 * and, entry by entry, loads or repairs their codes. Store writes one code into the file and
 * section set there, so it has to come after that call.
 */
#include "options/ZnKeyboardLayout.h"

void ZnKeyboardLayoutDeleter::operator()(ZnKeyboardLayout* layout) const
{
    delete layout;
}

ZnKeyboardLayout& ZnKeyboardLayout::Of(ZnGameApp& app)
{
    if (!app.m_keyboard)
        app.m_keyboard.reset(new ZnKeyboardLayout);
    return *app.m_keyboard;
}

void ZnKeyboardLayout::Store(const char* name, int code)
{
    ZnString text;
    text.appendf("%u", static_cast<unsigned>(code));
    ZnInifile::SECTION(KeyboardFile, KeyboardSection).Put(name, text);
}

void ZnGameApp::InitializeKeyboardLayout(LIST<KEYDEF*> keys, const ZnInifile& file, const char* section)
{
    ZnKeyboardLayout& layout = ZnKeyboardLayout::Of(*this);
    layout.KeyboardLayoutSet = true;
    layout.KeyboardFile = file;
    layout.KeyboardSection = section;
    layout.KeyDefs.RemoveAll();
    for (POSITION pos = keys.GetHeadPosition(); pos;)
        layout.KeyDefs.AddTail(keys.GetNext(pos));
    layout.DefaultKeyDefs.RemoveAll();

    ZnInifile::SECTION entries(layout.KeyboardFile, layout.KeyboardSection);
    for (POSITION pos = layout.KeyDefs.GetHeadPosition(); pos;) {
        KEYDEF* key = layout.KeyDefs.GetNext(pos);
        // Copied before the entry is read, because the load below overwrites key->key in the
        // game's own record.
        layout.DefaultKeyDefs.AddTail(*key);
        const ZnString text = entries.Get(key->name);
        if (text.IsEmpty()) {
            // A missing entry is repaired with the code the game compiled in.
            ZnString code;
            code.appendf("%u", static_cast<unsigned>(key->key));
            entries.Put(key->name, code);
        } else {
            key->key = static_cast<int32_t>(text.atol(nullptr));
        }
    }
}
