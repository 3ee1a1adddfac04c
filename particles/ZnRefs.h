// REFS and AUTO_PTR: a counted holder that owns one object.
//
// The count starts at 0 and changes only by atomic increment and decrement;
// the release that brings it to 0 deletes the holder, and the holder deletes
// the object it holds.
#pragma once

#include <atomic>
#include <cstdint>

class REFS {
public:
    REFS() = default;
    REFS(const REFS&) = delete;
    REFS& operator=(const REFS&) = delete;
    virtual ~REFS() = default;

    void AddRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    // Deletes this holder when the last reference goes.
    void Release()
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::int32_t RefCount() const { return m_refs.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> m_refs{0};
};

// Owns `T`; defined where T is complete (the holder's destructor deletes it).
template <class T>
class AUTO_PTR : public REFS {
public:
    explicit AUTO_PTR(T* object) : m_object(object) {}
    ~AUTO_PTR() override { delete m_object; }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }

private:
    T* m_object;
};
