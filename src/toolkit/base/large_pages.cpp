// Big buffers in large pages: aligned to the large page and advised as such, whole large pages long
// (the kernel only maps whole, aligned ones); the rest of the heap for anything smaller.
#include "toolkit/base/large_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace toolkit::base {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

bool IsLarge(std::size_t bytes) { return bytes >= kLargePage; }
std::size_t WholeLargePages(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

void* AllocateLarge(std::size_t bytes) noexcept
{
    if (!IsLarge(bytes))
        return std::malloc(bytes ? bytes : 1);
    void* p = nullptr;
    if (posix_memalign(&p, kLargePage, WholeLargePages(bytes)) != 0)
        return nullptr;
    // Only advice: where large pages are off, the memory is ordinary pages all the same.
    madvise(p, WholeLargePages(bytes), MADV_HUGEPAGE);
    return p;
}

void FreeLarge(void* p, std::size_t) noexcept { std::free(p); }

} // namespace toolkit::base
