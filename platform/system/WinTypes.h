// The Win32 base types, handles and records that the library and its stand-ins
// speak in, as the platform's system back end defines them: the header
// platform/Backends.h names (the choice of cmake/platforms/<platform>.cmake).
#pragma once

#include "platform/Backends.h"

#include ZN_SYSTEM_TYPES_HEADER
