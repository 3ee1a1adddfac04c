// zndialogview: opens the library's dialog templates one after the other in
// real windows, for a look at their layout.
//
//     zndialogview                 every template, in order of their ids
//     zndialogview 136 1002        only these
//     zndialogview --list          ids and captions
//     zndialogview --bare          as the templates are, without sample contents
//     zndialogview --png DIR       saves each as DIR/dialog-<id>.png and closes it
//
// Close a dialog (any of its buttons, Esc or the close box) to see the next.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs/testing/DialogScreenshot.h"
#include "resources/LibraryTemplates.h"
#include "tools/dialogview/TemplateViewDlg.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zndialogview [--list] [--bare] [--png DIR] [TEMPLATE-ID ...]\n");
    return 2;
}

const DialogTemplate* FindTemplate(const std::vector<const DialogTemplate*>& all, unsigned id)
{
    for (const DialogTemplate* t : all)
        if (t->id == id)
            return t;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<const DialogTemplate*> all = LibraryTemplates();
    std::vector<const DialogTemplate*> chosen;
    bool list = false, samples = true;
    std::string pngFolder;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
        } else if (arg == "--bare") {
            samples = false;
        } else if (arg == "--png" && i + 1 < argc) {
            pngFolder = argv[++i];
        } else {
            char* end = nullptr;
            const unsigned long id = std::strtoul(arg.c_str(), &end, 10);
            const DialogTemplate* t = (end && *end == '\0' && !arg.empty()) ? FindTemplate(all, id) : nullptr;
            if (!t) {
                std::fprintf(stderr, "zndialogview: no template %s\n", arg.c_str());
                return Usage();
            }
            chosen.push_back(t);
        }
    }
    if (chosen.empty())
        chosen = all;

    if (list) {
        for (const DialogTemplate* t : chosen)
            std::printf("%5u  %3d x %3d  \"%s\"\n", t->id, t->cx, t->cy, t->caption.c_str());
        return 0;
    }

    int failures = 0;
    for (const DialogTemplate* t : chosen) {
        std::printf("template %u \"%s\"\n", t->id, t->caption.c_str());
        std::fflush(stdout);
        TemplateViewDlg dialog(*t, samples);
        if (!pngFolder.empty()) {
            const std::string path = pngFolder + "/dialog-" + std::to_string(t->id) + ".png";
            std::string error;
            if (ScreenshotDialog(dialog, path, &error) == -1 || !error.empty()) {
                std::fprintf(stderr, "zndialogview: %s: %s\n", path.c_str(),
                             error.empty() ? "the dialog could not be shown" : error.c_str());
                ++failures;
            }
        } else if (dialog.DoModal() == -1) {
            std::fprintf(stderr, "zndialogview: template %u could not be shown (is there a display?)\n", t->id);
            return 1;
        }
    }
    return failures ? 1 : 0;
}
