/*
 * Keeps finished pages in a map under one mutex, each stamped with the time and generation it was
 * stored under. A caller reads Generation before it reads the store and hands the number to Put,
 * which drops the page if Invalidate ran in between.
 */
#include "tools/scoreserver/PageCache.h"

PageCache::PageCache(std::chrono::milliseconds life, size_t maxPages) : m_life(life), m_maxPages(maxPages) {}

std::uint64_t PageCache::Generation() const {
    std::lock_guard lock(m_mutex);
    return m_generation;
}

PageCache::Page PageCache::Find(const std::string& key) {
    if (m_life.count() <= 0) return nullptr;
    std::lock_guard lock(m_mutex);
    auto found = m_pages.find(key);
    if (found == m_pages.end()) return nullptr;
    if (found->second.generation != m_generation || std::chrono::steady_clock::now() - found->second.made > m_life) {
        m_pages.erase(found);
        return nullptr;
    }
    return found->second.page;
}

void PageCache::Put(const std::string& key, Page page, std::uint64_t generation) {
    if (m_life.count() <= 0) return;
    std::lock_guard lock(m_mutex);
    if (generation != m_generation) return;  // made from a store that has changed since
    // A full cache is emptied whole, even when `key` is already in it; no order of use is tracked.
    if (m_pages.size() >= m_maxPages) m_pages.clear();
    m_pages[key] = {std::move(page), std::chrono::steady_clock::now(), generation};
}

void PageCache::Invalidate() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pages.clear();
}
