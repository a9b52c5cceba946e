// The cache of rendered glyphs shared by every font: coverage maps kept by font and glyph, the
// least recently used dropped first once their bytes would pass a fixed budget. Safe to use from
// any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace toolkit::gdi {

// One glyph's coverage: width x rows bytes, 0 = none, 255 = full.
struct GlyphCoverage {
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bytes;
};

class GlyphCache {
public:
    explicit GlyphCache(std::size_t budgetBytes)
        : m_Budget(budgetBytes)
    {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The cached coverage of a font's glyph (null when not cached); marks it as just used.
    std::shared_ptr<const GlyphCoverage> Find(const void* font, std::uint32_t glyph);
    // Keeps a coverage map, dropping the least recently used ones until the budget holds; a map larger
    // than the whole budget is not kept.
    void Add(const void* font, std::uint32_t glyph, std::shared_ptr<const GlyphCoverage> coverage);
    // Drops every map of a font (a font that is going away).
    void Forget(const void* font);

    // The bytes the kept maps take (their coverage and bookkeeping), never more than the budget.
    std::size_t Bytes() const;
    std::size_t Budget() const { return m_Budget; }
    std::size_t Count() const;

private:
    struct Key {
        const void* font;
        std::uint32_t glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Item {
        Key key;
        std::shared_ptr<const GlyphCoverage> coverage;
    };
    void Drop(std::list<Item>::iterator item);

    mutable std::mutex m_Mutex;
    const std::size_t m_Budget;
    std::size_t m_Bytes = 0;
    std::list<Item> m_Order; // most recently used first
    std::unordered_map<Key, std::list<Item>::iterator, KeyHash> m_Index;
};

// The cache the fonts share: a budget of 4 MB, some thousands of glyphs of text sizes.
GlyphCache& SharedGlyphCache();

} // namespace toolkit::gdi
