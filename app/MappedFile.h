// MappedFile: a read-only view of a whole file, for the version file.
#pragma once

#include "platform/system/WinTypes.h"

class MappedFile {
public:
    // Maps `path` when it exists and is below 4 GiB; an empty file maps
    // nothing but reports its size 0.
    explicit MappedFile(const char* path);
    ~MappedFile();  // unmaps the view
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool IsValid() const { return m_data != nullptr; }
    const char* Data() const { return m_data; }
    DWORD Size() const { return m_size; }

private:
    const char* m_data = nullptr;
    DWORD m_size = 0;
};
