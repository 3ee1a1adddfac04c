#include "engine/core/CMD5Checksum.h"

#include <nettle/md5.h>

ZnString CMD5Checksum::GetMD5(const BYTE* bytes, UINT length)
{
    if (!bytes && length != 0)
        return ZnString();
    md5_ctx ctx;
    md5_init(&ctx);
    if (length != 0)
        md5_update(&ctx, length, bytes);
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static const char kHex[] = "0123456789abcdef";
    char text[2 * MD5_DIGEST_SIZE + 1];
    for (int i = 0; i < MD5_DIGEST_SIZE; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    text[2 * MD5_DIGEST_SIZE] = '\0';
    return ZnString(text);
}
