/*
 * Writes each digest byte as two digits, high half first, so 0xA3 becomes "a3". When Md5Digest
 * reports failure the result is an empty string too.
 */
#include "engine/core/CMD5Checksum.h"

#include "engine/core/Md5Digest.h"

ZnString CMD5Checksum::GetMD5(const BYTE* bytes, UINT length)
{
    if (!bytes && length != 0)
        return ZnString();
    std::uint8_t digest[16];
    if (!Md5Digest(bytes, length, digest))
        return ZnString();
    static const char kHex[] = "0123456789abcdef";
    char text[2 * 16 + 1];
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    text[2 * 16] = '\0';
    return ZnString(text);
}
