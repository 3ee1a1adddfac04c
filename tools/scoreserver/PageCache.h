// PageCache: leaderboard pages kept for a moment, so that a popular board is
// not read and written out again for every visitor. A page is served from
// the cache only while it is younger than its life and no submission was
// stored here since it was made (Invalidate); entries stored through other
// servers on the same database show within the life.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class PageCache {
public:
    using Page = std::shared_ptr<const std::string>;

    // `life` 0: nothing is kept. At most `maxPages` pages are held.
    explicit PageCache(std::chrono::milliseconds life, size_t maxPages = 1024);

    // The generation to pass to Put for a page about to be made.
    std::uint64_t Generation() const;
    // The page of `key`, or null.
    Page Find(const std::string& key);
    // Keeps `page`, made from the store as it was at `generation`.
    void Put(const std::string& key, Page page, std::uint64_t generation);
    // Something was stored: every page kept is out of date.
    void Invalidate();

private:
    struct Kept {
        Page page;
        std::chrono::steady_clock::time_point made;
        std::uint64_t generation;
    };
    std::chrono::milliseconds m_life;
    size_t m_maxPages;
    mutable std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::unordered_map<std::string, Kept> m_pages;
};
