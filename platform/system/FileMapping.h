// Read-only file mapping (CreateFileA, CreateFileMappingA, MapViewOfFile, ...
// and ZnCreateFileUtf8), as the platform's file-mapping back end defines it:
// the header platform/Backends.h names (the choice of
// cmake/platforms/<platform>.cmake).
#pragma once

#include "platform/Backends.h"

#include ZN_FILE_MAPPING_HEADER
