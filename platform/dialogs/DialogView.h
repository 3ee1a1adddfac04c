// A snapshot of a dialog and its controls as the user would see them: what
// tests read (the headless driver's Inspect and the records of closed
// dialogs).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/MfcExport.h"
#include "platform/system/WinTypes.h"

struct ZNMFC_API ZnControlView {
    int id = -1;
    DlgControlKind kind = DlgControlKind::Text;
    std::string text;
    bool shown = true;
    bool enabled = true;
    bool focused = false;
    RECT rect;      // pixels, relative to the dialog's client area
    int check = 0;  // check boxes and radio buttons: 1 checked
    int sliderMin = 0, sliderMax = 100, sliderPos = 0, sliderPage = 10;
    std::vector<std::string> items;  // list and combo boxes
    int selection = -1;              // list and combo boxes; -1 none
    bool droppedDown = false;        // drop-downs: the list is open
    unsigned limit = 0;              // edit boxes: input limit in characters, 0 none
    // Edit boxes: the selection as byte offsets into the text (equal: none,
    // both at the caret).
    std::size_t selectionStart = 0, selectionEnd = 0;
    bool readOnly = false;
    bool isDefault = false;          // the default push button
    int pictureWidth = 0, pictureHeight = 0;  // pictures: the bitmap shown, 0 x 0 none
};

struct ZNMFC_API ZnDialogView {
    unsigned templateId = 0;
    std::string caption;
    RECT windowRect;  // screen pixels, frame included
    RECT clientRect;  // 0, 0, width, height
    int result = -1;  // the end code (closed dialogs only)
    bool waitCursor = false;  // the wait cursor shows over it, not the arrow
    std::vector<ZnControlView> controls;  // in tab order

    // The control `id`; a test failure is easier to read than a crash, so an
    // unknown id gives an empty view with id -1.
    const ZnControlView& Control(int id) const;
    bool Has(int id) const;
    int FocusedId() const;  // -1 when no control has the focus
};
