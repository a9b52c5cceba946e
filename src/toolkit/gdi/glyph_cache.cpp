// The glyph cache: a list in order of use and an index into it.
#include "toolkit/gdi/glyph_cache.h"

#include <iterator>

namespace toolkit::gdi {

namespace {

// Each map is charged its coverage bytes plus the struct itself, so a 16 x 20 glyph costs 320 +
// sizeof(GlyphCoverage) against the budget.
std::size_t SizeOf(const GlyphCoverage& coverage) { return coverage.bytes.size() + sizeof(GlyphCoverage); }

} // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const
{
    // The font pointer's hash is mixed with the glyph number, so the same glyph in two fonts gives
    // two separate keys.
    return std::hash<const void*>()(key.font) * 31u + key.glyph;
}

std::shared_ptr<const GlyphCoverage> GlyphCache::Find(const void* font, std::uint32_t glyph)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    const auto found = m_Index.find(Key{font, glyph});
    if (found == m_Index.end())
        return nullptr;
    // splice moves the node to the front without copying it, and the iterator kept in m_Index
    // stays valid.
    m_Order.splice(m_Order.begin(), m_Order, found->second);
    return found->second->coverage;
}

void GlyphCache::Add(const void* font, std::uint32_t glyph, std::shared_ptr<const GlyphCoverage> coverage)
{
    if (!coverage)
        return;
    std::lock_guard<std::mutex> guard(m_Mutex);
    const Key key{font, glyph};
    // Replacing a key drops the old map first, so its bytes are not counted twice and the index
    // points at one node only.
    if (const auto found = m_Index.find(key); found != m_Index.end())
        Drop(found->second);
    const std::size_t size = SizeOf(*coverage);
    // The old map for this key is already gone by now, so a map larger than the whole budget
    // leaves the key uncached.
    if (size > m_Budget)
        return;
    // Evicts from the back, the least recently used end, until the new map fits.
    while (m_Bytes + size > m_Budget && !m_Order.empty())
        Drop(std::prev(m_Order.end()));
    m_Order.push_front(Item{key, std::move(coverage)});
    m_Index[key] = m_Order.begin();
    m_Bytes += size;
}

void GlyphCache::Forget(const void* font)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    for (auto it = m_Order.begin(); it != m_Order.end();) {
        // The next iterator is taken before Drop, because erasing invalidates the current one.
        const auto next = std::next(it);
        if (it->key.font == font)
            Drop(it);
        it = next;
    }
}

std::size_t GlyphCache::Bytes() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Bytes;
}

std::size_t GlyphCache::Count() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Order.size();
}

void GlyphCache::Drop(std::list<Item>::iterator item)
{
    // Callers already hold m_Mutex, so Drop takes no lock of its own.
    m_Bytes -= SizeOf(*item->coverage);
    m_Index.erase(item->key);
    m_Order.erase(item);
}

GlyphCache& SharedGlyphCache()
{
    // Lives as long as the program, like the fonts whose glyphs it keeps.
    static GlyphCache* cache = new GlyphCache(4u << 20);
    return *cache;
}

} // namespace toolkit::gdi
