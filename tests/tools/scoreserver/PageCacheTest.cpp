#include "tools/scoreserver/PageCache.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

PageCache::Page Text(const char* text) { return std::make_shared<const std::string>(text); }

TEST(PageCache, ServesAPageUntilSomethingIsStored) {
    PageCache cache(std::chrono::minutes(1));
    cache.Put("a", Text("A"), cache.Generation());
    ASSERT_TRUE(cache.Find("a"));
    EXPECT_EQ(*cache.Find("a"), "A");
    cache.Invalidate();
    EXPECT_FALSE(cache.Find("a"));
}

// A page read from the store before a commit and kept after it would hide
// the entry just answered "OK".
TEST(PageCache, APageMadeBeforeACommitIsNotKept) {
    PageCache cache(std::chrono::minutes(1));
    std::uint64_t before = cache.Generation();
    cache.Invalidate();  // a commit while the page was being made
    cache.Put("a", Text("old"), before);
    EXPECT_FALSE(cache.Find("a"));
}

TEST(PageCache, APageOutlivesItsLifeNever) {
    PageCache cache(std::chrono::milliseconds(1));
    cache.Put("a", Text("A"), cache.Generation());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(cache.Find("a"));
    PageCache off(std::chrono::milliseconds(0));
    off.Put("a", Text("A"), off.Generation());
    EXPECT_FALSE(off.Find("a"));
}

}  // namespace
