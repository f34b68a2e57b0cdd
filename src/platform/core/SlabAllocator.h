#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Blocks of up to kLargestBlock bytes carved from 64 KiB slabs, one free list per 16-byte size
// class; bigger blocks come from the plain heap. Slabs are kept until the pool is destroyed.
class SlabPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* cursor = nullptr;  // the unused rest of the class's newest slab: [cursor, end)
        char* end = nullptr;
    };
    std::array<SizeClass, kLargestBlock / kGranule + 1> classes_;
    std::vector<std::unique_ptr<char[]>> slabs_;
};

// Components are allocated from per-size slabs, so the components a frame walks lie close
// together in memory instead of between their objects and transforms. Main thread only.
// AddressSanitizer builds (GCC's or clang's) use the plain heap, so use-after-free of a component
// is still caught there.
class SlabAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
