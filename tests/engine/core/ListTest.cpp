/*
 * Drives LIST through its POSITION handles and compares the outcome with plain vectors. Forward
 * and Backward flatten a list along its next and previous links, so a link broken by an insert or
 * removal shows up as a difference. The later tests look at what element values cannot show:
 * shared_ptr use counts tell whether elements are destroyed, and Capacity and returned positions
 * tell which nodes are reused.
 */
#include "engine/core/LIST.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// GetNext hands back the element at pos and moves pos on. Past the tail pos becomes null, which
// ends the loop, so an empty list gives an empty vector.
template <class T>
std::vector<T> Forward(const LIST<T>& list)
{
    std::vector<T> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Follows the links from the tail, so it catches a wrong previous link that Forward cannot notice.
template <class T>
std::vector<T> Backward(const LIST<T>& list)
{
    std::vector<T> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using V = std::vector<int>;

}  // namespace

TEST(LIST, AddInsertAndWalkBothWays)
{
    LIST<int> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // The positions kept here are used again after further inserts, so an insert must not move or
    // invalidate existing nodes.
    POSITION two = list.AddTail(2);
    list.AddHead(1);
    POSITION four = list.AddTail(4);
    list.InsertAfter(two, 3);
    list.InsertBefore(list.GetHeadPosition(), 0);
    list.InsertAfter(four, 5);
    list.InsertBefore(nullptr, -1);  // null: at the head
    list.InsertAfter(nullptr, 6);    // null: at the tail
    EXPECT_EQ(Forward(list), (V{-1, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Backward(list), (V{6, 5, 4, 3, 2, 1, 0, -1}));
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetSize(), 8);
    EXPECT_EQ(list.GetHead(), -1);
    EXPECT_EQ(list.GetTail(), 6);
    EXPECT_EQ(list.GetAt(two), 2);
    list.SetAt(two, 20);
    // Three elements (-1, 0, 1) stand before it, so index 3 is the node that two names.
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 20);
}

TEST(LIST, FindAndFindIndex)
{
    LIST<std::string> list;
    for (const char* s : {"a", "b", "a", "c"})
        list.AddTail(s);
    POSITION first = list.Find("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    // The search begins behind the given position. If it included that position, it would find
    // first again and never reach index 2.
    POSITION second = list.Find("a", first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find("a", second), nullptr);
    EXPECT_EQ(list.Find("z"), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetAt(list.FindIndex(i)), std::string("abac").substr(static_cast<size_t>(i), 1));
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(4), nullptr);
}

TEST(LIST, RemoveWhileWalkingAndAtTheEnds)
{
    LIST<int> list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        // GetNext has already moved pos past here, so removing here does not cut the walk short.
        if (list.GetNext(pos) % 2)
            list.RemoveAt(here);
    }
    EXPECT_EQ(Forward(list), (V{0, 2, 4, 6, 8}));
    EXPECT_EQ(list.RemoveHead(), 0);
    EXPECT_EQ(list.RemoveTail(), 8);
    EXPECT_EQ(Forward(list), (V{2, 4, 6}));
    EXPECT_EQ(Backward(list), (V{6, 4, 2}));
    list.RemoveAt(list.FindIndex(1));
    EXPECT_EQ(Forward(list), (V{2, 6}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail(7);
    EXPECT_EQ(Forward(list), (V{7}));
}

TEST(LIST, CopiesAreIndependent)
{
    LIST<std::string> a;
    a.AddTail("x");
    a.AddTail("y");
    LIST<std::string> b(a);
    b.AddTail("z");
    b.SetAt(b.GetHeadPosition(), "w");
    EXPECT_EQ(Forward(a), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Forward(b), (std::vector<std::string>{"w", "y", "z"}));
    a = b;
    EXPECT_EQ(Forward(a), Forward(b));
    LIST<std::string>& same = a;
    a = same;  // self-assignment keeps the content
    EXPECT_EQ(a.GetCount(), 3);
    LIST<std::string> moved(std::move(a));
    EXPECT_EQ(moved.GetCount(), 3);
}

TEST(LIST, ElementsAreDestroyedExactlyOnce)
{
    auto token = std::make_shared<int>(0);
    {
        LIST<std::shared_ptr<int>> list;
        for (int i = 0; i < 100; ++i)
            list.AddTail(token);
        // 100 copies in the list plus token itself.
        EXPECT_EQ(token.use_count(), 101);
        list.RemoveHead();
        list.RemoveAt(list.FindIndex(50));
        EXPECT_EQ(token.use_count(), 99);
        LIST<std::shared_ptr<int>> copy(list);
        // The copy holds 98 elements of its own: 99 + 98 = 197.
        EXPECT_EQ(token.use_count(), 197);
        copy.RemoveAll();
        EXPECT_EQ(token.use_count(), 99);
    }
    EXPECT_EQ(token.use_count(), 1);
}

// The particle system adds and removes every frame: once the list has held
// that many elements, it reuses its nodes (no new block is taken), oldest
// freed first, so that a queue keeps its nodes in the order they were added.
TEST(LIST, SteadyStateReusesNodes)
{
    LIST<int> list;
    for (int i = 0; i < 5000; ++i)
        list.AddTail(i);
    list.AddTail(-1);
    list.RemoveHead();
    // Read after the peak: AddTail comes before RemoveHead, so the list has held 5001 elements, as
    // many as each frame below needs.
    const std::size_t capacity = list.Capacity();
    list.RemoveAll();
    for (int i = 0; i < 5000; ++i)
        list.AddTail(i);
    for (int frame = 0; frame < 100; ++frame) {
        list.AddTail(frame);
        list.RemoveHead();
    }
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(list.GetCount(), 5000);
}

TEST(LIST, FreedNodesAreReusedInTheOrderTheyWereFreed)
{
    LIST<int> list;
    std::vector<POSITION> added;
    for (int i = 0; i < 16; ++i)  // exactly the first block
        added.push_back(list.AddTail(i));
    for (int i = 0; i < 4; ++i)
        list.RemoveHead();
    // The node that held 0 was freed first, so 100 must land in it, 101 in the node that held 1,
    // and so on.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.AddTail(100 + i), added[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(list.Capacity(), 16u);
}
