// HandleTable: the set of live handles of one kind, so that a function given a
// stale or made-up handle reports ERROR_INVALID_HANDLE instead of touching
// freed memory. Internal to libznwin32.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

template <class Object>
class HandleTable {
public:
    // Takes ownership of `object`; its address is the handle.
    Object* Add(std::unique_ptr<Object> object)
    {
        Object* handle = object.get();
        std::lock_guard lock(m_mutex);
        m_live.emplace(handle, std::move(object));
        return handle;
    }

    // The object behind `handle`, or null when it is not a live handle. The
    // object stays valid until the caller (or another thread) removes it.
    std::shared_ptr<Object> Find(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_live.find(handle);
        return it == m_live.end() ? nullptr : it->second;
    }

    // Forgets `handle`; false when it was not live. The object is destroyed
    // once the last caller holding it from Find lets go.
    bool Remove(const void* handle)
    {
        std::shared_ptr<Object> object;
        std::lock_guard lock(m_mutex);
        auto it = m_live.find(handle);
        if (it == m_live.end())
            return false;
        object = std::move(it->second);
        m_live.erase(it);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<const void*, std::shared_ptr<Object>> m_live;
};
