#include "platform/dialogs/fltk/FltkBackend.h"

std::unique_ptr<ZnDialogBackend> MakeFltkBackend(std::string* why)
{
    if (why)
        *why = "not built";
    return nullptr;
}
