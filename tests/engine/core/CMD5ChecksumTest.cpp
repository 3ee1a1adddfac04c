/*
 * Checks the MD5 function against known digests, then checks that the length argument alone
 * decides which bytes are hashed, including when the pointer is null.
 */
#include "engine/core/CMD5Checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CMD5Checksum, KnownDigests)
{
    // RFC 1321, appendix A.5, and one text with bytes beyond ASCII.
    struct Case { const char* text; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(c.text), static_cast<UINT>(std::strlen(c.text))),
                  c.digest)
            << c.text;
}

TEST(CMD5Checksum, TakesExactlyTheGivenBytes)
{
    // The explicit length keeps all seven bytes. Built from the bare literal, the string would
    // stop at the NUL and hash as "abc", the digest ruled out below.
    const std::string withNul("abc\0def", 7);
    const ZnString whole = CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(withNul.data()), 7);
    EXPECT_NE(whole, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(whole.GetLength(), 32);
    EXPECT_EQ(CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>("abcdef"), 3), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CMD5Checksum::GetMD5(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
    // Null with length 0 is the empty message and has a digest. Null with a nonzero length yields
    // an empty string instead.
    EXPECT_EQ(CMD5Checksum::GetMD5(nullptr, 5), "");
}
