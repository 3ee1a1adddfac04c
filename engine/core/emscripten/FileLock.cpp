// File locks in the browser: the C library's flock() there succeeds without
// locking anything, and all writers are threads of this one program, so a
// lock is an entry in one table of locked paths, waited on while another
// thread holds it.
#include "engine/core/ZnFiles.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/FileSystem.h"

namespace {

struct LockTable {
    std::mutex mutex;
    std::condition_variable released;
    std::map<long long, std::string> held;  // handle -> locked path
    long long next = 0;
};

LockTable& Locks()
{
    static LockTable* table = new LockTable;  // kept to the end: locks may outlive statics
    return *table;
}

bool IsHeld(const LockTable& table, const std::string& path)
{
    for (const auto& entry : table.held)
        if (entry.second == path)
            return true;
    return false;
}

}  // namespace

ZnFileLock::ZnFileLock(const char* path)
{
    const std::string file = ResolvePath(path).str();
    if (file.empty())
        return;
    LockTable& table = Locks();
    std::unique_lock lock(table.mutex);
    table.released.wait(lock, [&] { return !IsHeld(table, file); });
    m_handle = table.next++;
    table.held.emplace(m_handle, file);
}

ZnFileLock::~ZnFileLock()
{
    if (m_handle == -1)
        return;
    LockTable& table = Locks();
    {
        std::lock_guard lock(table.mutex);
        table.held.erase(m_handle);
    }
    table.released.notify_all();
}
