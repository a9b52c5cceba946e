// The shape of the generated simple case folding table (make_case_folding_table.py's output).
#pragma once

#include <cstddef>

namespace toolkit::text::detail {

struct CaseFold {
    char32_t from;
    char32_t to;
};

// Sorted by `from`.
extern const CaseFold kCaseFolds[];
extern const std::size_t kCaseFoldCount;

} // namespace toolkit::text::detail
