#include "engine/core/SavedFiles.h"

// A file written is on disk already.
void KeepSavedFiles() {}
