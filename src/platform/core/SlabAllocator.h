#pragma once
#include <cstddef>

namespace engine {

// Components are allocated from per-size slabs, so the components a frame walks lie close
// together in memory instead of between their objects and transforms. Main thread only.
// Sanitizer builds use the plain heap, so use-after-free is still caught there.
class SlabAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
