// The stand-in's files are for reading only: the mapping functions need no more.
#include "platform/system/FileMapping.h"

#include <gtest/gtest.h>


#include "tests/support/TempFolder.h"

TEST(FileMappingStandIn, FilesOpenForReadingOnly)
{
    TempFolder dir("zn_mapping");
    dir.Write("data.bin", "abc");
    EXPECT_EQ(CreateFileA((dir / "data.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}
