// The shapes of the generated code page tables (built from make_code_page_tables.py's output).
#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit::text::detail {

// A code page of one byte per character: bytes below 0x80 are ASCII; high[b - 0x80] is the
// character of byte b, 0 where the code page leaves it undefined.
struct SingleBytePage {
    unsigned number;
    const std::uint16_t* high;
};

// A code page of one or two bytes per character. A lead byte (lead[b] != 0) followed by a byte
// from kTrailFirst on is one character: rows[(rowOf[lead] - 1) * kTrailCount + trail - kTrailFirst],
// 0 where undefined or where the lead has no row. Any other high byte is a character alone (high).
struct DoubleBytePage {
    unsigned number;
    const std::uint16_t* high;
    const std::uint8_t* lead;
    const std::uint8_t* rowOf;
    const std::uint16_t* rows;
};

inline constexpr unsigned kTrailFirst = 0x40;
inline constexpr unsigned kTrailLast = 0xFE;
inline constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

extern const SingleBytePage kSingleBytePages[];
extern const std::size_t kSingleBytePageCount;
extern const DoubleBytePage kDoubleBytePages[];
extern const std::size_t kDoubleBytePageCount;

} // namespace toolkit::text::detail
