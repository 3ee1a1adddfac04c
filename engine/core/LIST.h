// LIST<T>: a doubly linked list with the interface of the framework's list
// class. Elements are reached through POSITION handles, which stay valid until
// their element is removed. GetNext/GetPrev return the element at the handle
// and move the handle on (to null after the last/first element), so a loop
//
//     for (POSITION pos = list.GetHeadPosition(); pos;) {
//         POSITION here = pos;
//         T& item = list.GetNext(pos);
//         if (dead(item)) list.RemoveAt(here);  // `pos` stays valid
//     }
//
// may remove the element it has just passed.
//
// Nodes come from blocks that the list keeps, with a free list: adding and
// removing allocate nothing once the list has held as many elements before.
// RemoveAll keeps the blocks for reuse; the destructor frees them.
//
// Handing an empty list to GetHead/GetTail/RemoveHead/RemoveTail, or a null or
// foreign POSITION to GetNext/GetPrev/GetAt/SetAt/RemoveAt, is a caller error
// (checked by assertions only: this runs every frame).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/ZnPoison.h"

// An element's handle in a LIST; null means "none".
struct ZnListPosition;
using POSITION = ZnListPosition*;

template <class T>
class LIST {
public:
    LIST() = default;
    LIST(const LIST& other) { AppendAll(other); }
    LIST(LIST&& other) noexcept { Swap(other); }
    LIST& operator=(const LIST& other)
    {
        if (this != &other) {
            RemoveAll();
            AppendAll(other);
        }
        return *this;
    }
    LIST& operator=(LIST&& other) noexcept
    {
        if (this != &other) {
            LIST gone(std::move(*this));
            Swap(other);
        }
        return *this;
    }
    ~LIST() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // Nodes the list holds in its blocks, used or free.
    std::size_t Capacity() const { return m_capacity; }

    T& GetHead() { assert(m_head); return m_head->value(); }
    const T& GetHead() const { assert(m_head); return m_head->value(); }
    T& GetTail() { assert(m_tail); return m_tail->value(); }
    const T& GetTail() const { assert(m_tail); return m_tail->value(); }

    POSITION AddHead(const T& value) { return InsertNode(nullptr, m_head, value); }
    POSITION AddTail(const T& value) { return InsertNode(m_tail, nullptr, value); }
    POSITION AddHead(T&& value) { return InsertNode(nullptr, m_head, std::move(value)); }
    POSITION AddTail(T&& value) { return InsertNode(m_tail, nullptr, std::move(value)); }

    // Removes the first/last element and returns it.
    T RemoveHead()
    {
        assert(m_head);
        T value = std::move(m_head->value());
        FreeNode(m_head);
        return value;
    }
    T RemoveTail()
    {
        assert(m_tail);
        T value = std::move(m_tail->value());
        FreeNode(m_tail);
        return value;
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }

    T& GetNext(POSITION& pos)
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->value();
    }
    const T& GetNext(POSITION& pos) const
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->value();
    }
    T& GetPrev(POSITION& pos)
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->prev);
        return n->value();
    }
    const T& GetPrev(POSITION& pos) const
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->prev);
        return n->value();
    }

    T& GetAt(POSITION pos) { return NodeOf(pos)->value(); }
    const T& GetAt(POSITION pos) const { return NodeOf(pos)->value(); }
    void SetAt(POSITION pos, const T& value) { NodeOf(pos)->value() = value; }

    void RemoveAt(POSITION pos) { FreeNode(NodeOf(pos)); }

    // Inserts before/after the element at `pos`; a null `pos` inserts at the
    // head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, const T& value)
    {
        if (!pos)
            return AddHead(value);
        Node* at = NodeOf(pos);
        return InsertNode(at->prev, at, value);
    }
    POSITION InsertAfter(POSITION pos, const T& value)
    {
        if (!pos)
            return AddTail(value);
        Node* at = NodeOf(pos);
        return InsertNode(at, at->next, value);
    }

    // The first element equal to `value` after `startAfter` (from the head
    // when null); null when there is none.
    POSITION Find(const T& value, POSITION startAfter = nullptr) const
    {
        Node* n = startAfter ? NodeOf(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->value() == value)
                return Pos(n);
        return nullptr;
    }

    // The element at zero-based `index`; null outside 0 .. GetCount() - 1.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n;
        if (index <= m_count / 2) {
            n = m_head;
            while (index-- > 0)
                n = n->next;
        } else {
            n = m_tail;
            for (int i = m_count - 1; i > index; --i)
                n = n->prev;
        }
        return Pos(n);
    }

    // Removes every element; the node blocks stay for reuse.
    void RemoveAll()
    {
        // In list order, so that they are reused in the same order.
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            n->destroy();
            Release(n);
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

private:
    struct Node {
        Node* next;
        Node* prev;
        alignas(T) unsigned char storage[sizeof(T)];

        T& value() { return *std::launder(reinterpret_cast<T*>(storage)); }
        void destroy() { value().~T(); }
    };

    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION pos)
    {
        assert(pos);
        return reinterpret_cast<Node*>(pos);
    }

    template <class V>
    POSITION InsertNode(Node* prev, Node* next, V&& value)
    {
        if (!m_free)
            Grow();
        Node* n = m_free;
        ZnUnpoison(n, sizeof(Node));
        ::new (static_cast<void*>(n->storage)) T(std::forward<V>(value));  // may throw: node stays free
        m_free = n->next;
        if (!m_free)
            m_freeTail = nullptr;
        n->prev = prev;
        n->next = next;
        (prev ? prev->next : m_head) = n;
        (next ? next->prev : m_tail) = n;
        ++m_count;
        return Pos(n);
    }

    void FreeNode(Node* n)
    {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        n->destroy();
        Release(n);
        --m_count;
    }

    // Free nodes are reused oldest first: nodes freed in list order come back
    // in that order, so that a list whose elements come and go in order (a
    // queue) keeps walking its blocks in address order.
    // A free node is poisoned (see ZnPoison.h): only the list itself, which
    // unpoisons a free node's link while it writes it, may touch it.
    void Release(Node* n)
    {
        n->next = nullptr;
        if (m_freeTail) {
            ZnUnpoison(&m_freeTail->next, sizeof(Node*));
            m_freeTail->next = n;
            ZnPoison(&m_freeTail->next, sizeof(Node*));
        } else {
            m_free = n;
        }
        m_freeTail = n;
        ZnPoison(n, sizeof(Node));
    }

    // Adds a block of free nodes, each block twice the last (16 up to 64K).
    void Grow()
    {
        const std::size_t size = m_blocks.empty() ? 16 : std::min<std::size_t>(m_lastBlock * 2, 65536);
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::unique_ptr<Node[]>(new Node[size]));
        m_lastBlock = size;
        m_capacity += size;
        Node* block = m_blocks.back().get();
        for (std::size_t i = 0; i < size; ++i)
            Release(&block[i]);
    }

    void AppendAll(const LIST& other)
    {
        for (Node* n = other.m_head; n; n = n->next)
            AddTail(n->value());
    }

    void Swap(LIST& other) noexcept
    {
        std::swap(m_head, other.m_head);
        std::swap(m_tail, other.m_tail);
        std::swap(m_free, other.m_free);
        std::swap(m_freeTail, other.m_freeTail);
        std::swap(m_count, other.m_count);
        std::swap(m_blocks, other.m_blocks);
        std::swap(m_lastBlock, other.m_lastBlock);
        std::swap(m_capacity, other.m_capacity);
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    Node* m_freeTail = nullptr;
    int m_count = 0;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    std::size_t m_lastBlock = 0;
    std::size_t m_capacity = 0;
};
