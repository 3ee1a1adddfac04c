/*
 * Opens, sizes, maps and unmaps small files through the Win32 calls, each test in a folder made
 * for it and removed afterwards. Write puts exact bytes on disk and Open turns a path into a
 * read-only handle, which the tests carry on to a mapping and then a view. One test follows that
 * chain to its end, one stops at an empty file, and one gathers the failures.
 */
#include "platform/system/FileMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Environment.h"

namespace fs = std::filesystem;

namespace {

class FileMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = zntest::MakeFreshFolder("zn_mapping");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override
    {
        // With an error_code the removal reports failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path Write(const char* name, const std::string& content)
    {
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is used. Binary mode keeps "\r\n" as given.
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return m_dir / name;
    }

    static HANDLE Open(const std::string& path)
    {
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // The path as a game writes it, with "\" between the parts.
    static std::string Backslashed(const fs::path& path)
    {
        std::string s = path.string();
        for (char& c : s)
            if (c == '/')
                c = '\\';
        return s;
    }

    fs::path m_dir;
};

TEST_F(FileMapping, ViewShowsTheContentAndOutlivesItsHandles)
{
    const std::string content = " 512\r\n";
    HANDLE file = Open(Backslashed(Write("version.dat", content)));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts non-zero so that the check for 0 proves the call wrote it.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), content.size());
    EXPECT_EQ(high, 0u);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // Both handles go before the view is read: the view alone must keep the content reachable.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(std::string(static_cast<const char*>(view), content.size()), content);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_FALSE(CloseHandle(file));
}

TEST_F(FileMapping, EmptyFileOpensButMapsNothing)
{
    HANDLE file = Open(Write("empty.dat", "").string());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 0u);
    EXPECT_EQ(high, 0u);
    // Sizes of 0 mean the file's own length, which is 0 here, and failure is nullptr, unlike
    // CreateFileA's INVALID_HANDLE_VALUE.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileMapping, WhatCannotBeReadGivesAnInvalidHandle)
{
    const fs::path existing = Write("data.bin", "abc");
    EXPECT_EQ(Open((m_dir / "missing.dat").string()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(m_dir.string()), INVALID_HANDLE_VALUE);  // a folder
    EXPECT_EQ(Open(""), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);

    HANDLE file = Open(existing.string());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 4, nullptr), nullptr);  // beyond the end
    EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr);  // a file is no mapping
    CloseHandle(file);
}

}  // namespace
