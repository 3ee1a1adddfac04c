#include "engine/core/SavedFiles.h"

#include <emscripten.h>

// The copy runs on the page's thread, which owns the file system; the page's
// start-up (MountSavedFiles.js) says whether the folder is kept anywhere.
void KeepSavedFiles()
{
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module['znKeepSavedFiles'])
            Module['znKeepSavedFiles']();
    });
}
