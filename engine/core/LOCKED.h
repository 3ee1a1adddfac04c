// LOCKED<T>: a value with the CSECTION that guards it. Get and Set copy the
// value under the lock; With runs a function on the value under the lock (for
// a read-modify-write that must not be interleaved). The lock is recursive, so
// the function may call Get/Set on the same object.
#pragma once

#include <utility>

#include "engine/core/CSECTION.h"

template <class T>
class LOCKED {
public:
    LOCKED() = default;
    explicit LOCKED(T value) : m_value(std::move(value)) {}
    LOCKED(const LOCKED&) = delete;
    LOCKED& operator=(const LOCKED&) = delete;

    T Get() const
    {
        CSECTION::Guard guard(m_cs);
        return m_value;
    }

    void Set(T value)
    {
        CSECTION::Guard guard(m_cs);
        m_value = std::move(value);
    }

    LOCKED& operator=(T value)
    {
        Set(std::move(value));
        return *this;
    }

    // Calls f(T&) under the lock and returns what f returns.
    template <class F>
    decltype(auto) With(F&& f)
    {
        CSECTION::Guard guard(m_cs);
        return std::forward<F>(f)(m_value);
    }

    template <class F>
    decltype(auto) With(F&& f) const
    {
        CSECTION::Guard guard(m_cs);
        return std::forward<F>(f)(static_cast<const T&>(m_value));
    }

    // The lock itself, for callers that must hold it across several calls.
    CSECTION& Lock() const { return m_cs; }

private:
    mutable CSECTION m_cs;
    T m_value{};
};
