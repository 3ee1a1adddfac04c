/*
 * Opens, measures and maps a file in the constructor, where each failure returns early with m_data
 * null, so IsValid() must be checked before Data() is read.
 */
#include "app/MappedFile.h"

#include "platform/system/FileMapping.h"

MappedFile::MappedFile(const char* path)
{
    HANDLE file = ZnCreateFileUtf8(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    if (high != 0) {  // 4 GiB or more: not a version file
        CloseHandle(file);
        return;
    }
    m_size = low;
    // Windows refuses to map a zero-length file, so an empty one skips this step.
    if (m_size != 0) {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (!mapping) {
            CloseHandle(file);
            return;
        }
        m_data = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
        // The view keeps the mapping alive, so both handles can be closed here and the destructor
        // only unmaps.
        CloseHandle(mapping);
    }
    CloseHandle(file);
}

MappedFile::~MappedFile()
{
    if (m_data)
        UnmapViewOfFile(m_data);
}
