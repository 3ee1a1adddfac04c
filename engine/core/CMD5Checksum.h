// CMD5Checksum: the MD5 digest of a run of bytes, as text.
#pragma once

#include "engine/core/CoreExport.h"
#include "engine/core/ZnString.h"
#include "platform/system/WinTypes.h"

class ZNCORE_API CMD5Checksum {
public:
    // The digest of `length` bytes at `bytes` as 32 lower-case hexadecimal
    // digits. Null bytes with a length other than 0 give "".
    static ZnString GetMD5(const BYTE* bytes, UINT length);
};
