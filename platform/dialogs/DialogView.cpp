/*
 * Copies a live dialog and its controls into a plain value, then answers lookups by id or focus
 * from that copy alone. Later changes to the dialog do not show in a view already taken; call
 * ViewOf again to see them.
 */
#include "platform/dialogs/DialogView.h"

#include "platform/dialogs/ControlKeys.h"
#include "platform/dialogs/WindowObject.h"

const ZnControlView& ZnDialogView::Control(int id) const
{
    // Where controls share an id, as statics with -1 may, the first in tab order wins.
    for (const ZnControlView& c : controls)
        if (c.id == id)
            return c;
    // Static because the function returns a reference, which must outlive the call.
    static const ZnControlView none;
    return none;
}

bool ZnDialogView::Has(int id) const
{
    for (const ZnControlView& c : controls)
        if (c.id == id)
            return true;
    return false;
}

int ZnDialogView::FocusedId() const
{
    for (const ZnControlView& c : controls)
        if (c.focused)
            return c.id;
    return -1;
}

namespace zn_dialogs {

ZnDialogView ViewOf(HWND dialog)
{
    ZnDialogView v;
    // A null or dead handle gives the default view: template 0, result -1, no controls.
    if (!IsWindow(dialog))
        return v;
    v.templateId = dialog->templateId;
    v.caption = dialog->text;
    v.windowRect = dialog->rect;
    v.clientRect = dialog->ClientRect();
    v.result = dialog->result;
    v.waitCursor = dialog->waitCursor;
    for (const auto& c : dialog->controls) {
        ZnControlView cv;
        cv.id = c->id;
        cv.kind = c->kind;
        cv.text = c->text;
        cv.shown = c->shown;
        cv.enabled = c->enabled;
        // The focus may lie outside this dialog; then no control is marked and FocusedId gives -1.
        cv.focused = GetFocus() == c.get();
        cv.rect = c->rect;
        cv.check = c->check;
        cv.sliderMin = c->sliderMin;
        cv.sliderMax = c->sliderMax;
        cv.sliderPos = c->sliderPos;
        cv.sliderPage = c->sliderPage;
        cv.items = c->items;
        cv.selection = c->selection;
        cv.droppedDown = c->droppedDown;
        cv.limit = c->limit;
        if (c->kind == DlgControlKind::Edit)
            EditSelection(c.get(), &cv.selectionStart, &cv.selectionEnd);
        cv.readOnly = c->readOnly;
        cv.isDefault = c->isDefault;
        cv.pictureWidth = c->pictureWidth;
        cv.pictureHeight = c->pictureHeight;
        v.controls.push_back(std::move(cv));
    }
    return v;
}

}  // namespace zn_dialogs
