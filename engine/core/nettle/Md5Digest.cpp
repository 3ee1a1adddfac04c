/*
 * Computes an MD5 digest with Nettle's in-memory calls, which report no errors, so the result is
 * always true.
 */
#include "engine/core/Md5Digest.h"

#include <nettle/md5.h>

bool Md5Digest(const std::uint8_t* bytes, std::size_t length, std::uint8_t digest[16])
{
    md5_ctx ctx;
    md5_init(&ctx);
    // With no input, `bytes` is not touched and may be null.
    if (length != 0)
        md5_update(&ctx, length, bytes);
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    return true;
}
