// Memory for big pixel buffers (a full-screen surface): in the kernel's large pages where it offers
// them, so that the first paint touches a screen's pixels in a few page faults instead of hundreds.
// Small requests are plain heap memory.
#pragma once

#include <cstddef>
#include <new>

namespace toolkit::base {

void* AllocateLarge(std::size_t bytes) noexcept;
void FreeLarge(void* p, std::size_t bytes) noexcept;

// A standard allocator over AllocateLarge, for std::vector.
template <typename T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {}
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (void* p = AllocateLarge(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace toolkit::base
