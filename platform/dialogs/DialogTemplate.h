// Dialog templates: what a dialog looks like before its code runs.
//
// A template has an id, a caption, a size in dialog units, a font (name and
// point size) and its controls in tab order, each with an id, a kind, a text,
// a rectangle in dialog units and style flags. Dialog units become pixels in
// one place (DialogUnits.h) from the font's base units.
//
// A module (the game library, a game) registers its templates and bitmaps
// when it is loaded, into its own module state (ModuleState.h):
//
//     static const DialogTemplate kMessage = {
//         IDD_MESSAGE, "Message", 186, 66, "MS Sans Serif", 8,
//         DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
//         {
//             {IDOK, DlgControlKind::DefPushButton, "OK", 67, 40, 50, 15},
//             {1013, DlgControlKind::Text, "", 13, 14, 160, 16, CS_CENTER},
//         }};
//     static ZnResourceRegistration registerMessage({&kMessage});
//
// Lookups (CDialog::DoModal, AfxFindTemplate) start at the current module
// state, so a module finds its own templates while its state is current.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialogs/MfcExport.h"

enum class DlgControlKind {
    PushButton,     // a button
    DefPushButton,  // the dialog's default button (Enter presses it)
    CheckBox,       // an automatic check box: a click toggles it
    RadioButton,    // an automatic radio button; a group is a run of radio
                    // buttons next to each other in tab order (CS_GROUP starts a new one)
    GroupBox,       // a labelled frame
    Text,           // static text (CS_CENTER / CS_RIGHT for alignment)
    Picture,        // a static picture: a bitmap (resource `bitmap`, or loaded by code)
    Edit,           // an edit box (CS_MULTILINE, CS_READONLY, CS_AUTOHSCROLL, CS_WANTRETURN)
    ComboBox,       // a drop-down list: choose one of its items
    ListBox,        // a list of items, one selectable
    Slider,         // a horizontal slider (trackbar)
};

// The kinds with their names as a template file or a viewer spells them; one
// table for reading and for checking.
struct DlgControlKindName {
    DlgControlKind kind;
    const char* name;
};
ZNMFC_API extern const DlgControlKindName kDlgControlKindNames[];
ZNMFC_API extern const std::size_t kDlgControlKindCount;
// The name of a kind ("PushButton", ...), or "?" for none.
ZNMFC_API const char* DlgControlKindToName(DlgControlKind kind);

// Control style flags (any combination; those not meant for a kind are ignored).
enum : unsigned {
    CS_HIDDEN = 1u << 0,        // not shown at first
    CS_DISABLED = 1u << 1,      // disabled at first
    CS_GROUP = 1u << 2,         // starts a group (radio buttons, tab navigation)
    CS_NOTABSTOP = 1u << 3,     // Tab skips it (texts, pictures and group boxes never take the focus)
    CS_CENTER = 1u << 4,        // text centred
    CS_RIGHT = 1u << 5,         // text right-aligned
    CS_BORDER = 1u << 6,        // a thin border
    CS_SUNKEN = 1u << 7,        // a sunken edge
    CS_RAISED = 1u << 8,        // a raised edge (buttons, pictures)
    CS_CENTERIMAGE = 1u << 9,   // picture centred in its rectangle
    CS_MULTILINE = 1u << 10,    // edit: several lines
    CS_READONLY = 1u << 11,     // edit: shown, not editable
    CS_AUTOHSCROLL = 1u << 12,  // edit: scrolls horizontally while typing
    CS_WANTRETURN = 1u << 13,   // edit (multi-line): Enter is a new line, not the default button
    CS_VSCROLL = 1u << 14,      // edit, list: vertical scroll bar
    CS_SORT = 1u << 15,         // list, combo: items kept sorted
    CS_NOTIFY = 1u << 16,       // text, picture: clicks are reported (STN_CLICKED)
};

// Dialog style flags.
enum : unsigned {
    DS_CAPTION = 1u << 0,     // a title bar
    DS_SYSMENU = 1u << 1,     // a close box in the title bar
    DS_MODALFRAME = 1u << 2,  // a dialog frame
    DS_CENTER = 1u << 3,      // centred on the screen (the default placement anyway)
};

struct DlgControl {
    int id = -1;  // IDC_STATIC (-1) for controls nobody addresses
    DlgControlKind kind = DlgControlKind::Text;
    std::string text;  // label, initial text, group caption; "" for none
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the client area
    unsigned style = 0;  // CS_... flags
    unsigned bitmap = 0;  // Picture: id of a registered bitmap shown at first; 0 for none
};

struct DialogTemplate {
    unsigned id = 0;
    std::string caption;
    int cx = 0, cy = 0;  // client size in dialog units
    std::string font = "MS Sans Serif";
    int pointSize = 8;
    unsigned style = DS_CAPTION | DS_MODALFRAME;  // DS_... flags
    std::vector<DlgControl> controls;  // in tab order

    // The control with `id`, or null.
    const DlgControl* Find(int id) const;
};

// A registered bitmap: the bytes of a BMP file.
struct DialogBitmap {
    unsigned id = 0;
    std::vector<unsigned char> bmp;
};
