// A global operator new that counts every allocation, linked into the test programs that check that a
// stretch of the loop allocates nothing (in a file of its own, so that the compiler never sees a
// replaced new and delete inlined into a test).
#include "tests/allocation_count/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_Allocations{0};
}

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace fixtures {

long AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }

} // namespace fixtures
