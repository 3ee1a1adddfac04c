/*
 * Computes an MD5 digest through Windows CNG, feeding the input to one hash object and finishing
 * into the caller's 16 bytes. A single flag carries success along, so a failure skips the later
 * hashing steps but still releases the handles.
 */
#include "engine/core/Md5Digest.h"

#include "engine/core/win32/Win32.h"

#include <bcrypt.h>

bool Md5Digest(const std::uint8_t* bytes, std::size_t length, std::uint8_t digest[16])
{
    // BCryptHash takes 32-bit lengths; longer runs go in pieces.
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0)))
        return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    while (ok && length != 0) {
        // A run of 0x50000000 bytes goes as 0x40000000, then 0x10000000.
        const ULONG piece = length > 0x40000000u ? 0x40000000u : static_cast<ULONG>(length);
        ok = BCRYPT_SUCCESS(::BCryptHashData(hash, const_cast<PUCHAR>(bytes), piece, 0));
        bytes += piece;
        length -= piece;
    }
    ok = ok && BCRYPT_SUCCESS(::BCryptFinishHash(hash, digest, 16, 0));
    // Still null when BCryptCreateHash failed.
    if (hash)
        ::BCryptDestroyHash(hash);
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
    return ok;
}
