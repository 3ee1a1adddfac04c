// The raw MD5 digest of a run of bytes. Per platform: nettle/ and
// bcrypt/. Internal to the core library.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the 16 digest bytes of `length` bytes at `bytes` into `digest`;
// false when the platform's hash cannot be used.
bool Md5Digest(const std::uint8_t* bytes, std::size_t length, std::uint8_t digest[16]);
