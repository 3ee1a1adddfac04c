// The settings registry: the Win32 registry functions the library calls
// (RegCreateKeyExA, ...) and the library's own (ZnRegSetValuesTogether, ...),
// as the platform's registry back end defines them: the header
// platform/Backends.h names (the choice of cmake/platforms/<platform>.cmake).
#pragma once

#include "platform/Backends.h"

#include ZN_REGISTRY_HEADER
