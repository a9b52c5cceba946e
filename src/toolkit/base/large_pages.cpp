// Big buffers in large pages: aligned to the large page, and the whole large pages in them advised as
// such (the kernel maps only whole, aligned ones); plain heap memory for anything smaller.
#include "toolkit/base/large_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace toolkit::base {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

void* AllocateLarge(std::size_t bytes) noexcept
{
    if (bytes < kLargePage)
        return std::malloc(bytes ? bytes : 1);
    void* p = nullptr;
    if (posix_memalign(&p, kLargePage, bytes) != 0)
        return nullptr;
    // Only the whole large pages are advised: the rest stays in ordinary pages, so the buffer takes
    // no more memory than it asked for. Only advice: where large pages are off, all of it is
    // ordinary pages.
    madvise(p, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
    return p;
}

void FreeLarge(void* p, std::size_t) noexcept { std::free(p); }

} // namespace toolkit::base
