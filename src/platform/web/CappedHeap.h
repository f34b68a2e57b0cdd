#pragma once
#include <cstddef>

namespace engine {

// Memory for a C library that takes malloc-style callbacks without a context pointer (a picture
// decoder and its zlib), counted and capped: a request that would take what is held over the cap
// fails as out of memory, before anything is allocated.
//
// A heap is active on its thread from construction to destruction; the static callbacks draw on
// the innermost active one (with none active they fail). Each block remembers the heap it came
// from, so a block freed while an inner heap is active is still counted right; every block is
// freed before its heap ends. Blocks are aligned for any type.
class CappedHeap {
public:
    explicit CappedHeap(std::size_t capBytes);
    ~CappedHeap();
    CappedHeap(const CappedHeap&) = delete;
    CappedHeap& operator=(const CappedHeap&) = delete;

    // Counts bytes held outside the callbacks (a buffer the caller allocates itself) against the
    // cap; false, and nothing counted, when they do not fit.
    bool Reserve(std::size_t bytes);

    std::size_t capBytes() const { return cap_; }
    std::size_t heldBytes() const { return held_; }
    std::size_t peakBytes() const { return peak_; }

    static void* Malloc(std::size_t size);
    static void* Calloc(std::size_t count, std::size_t size);
    static void* Realloc(void* block, std::size_t size);
    static void Free(void* block);

private:
    bool Take(std::size_t bytes);
    void Give(std::size_t bytes) { held_ -= bytes; }

    std::size_t cap_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
    CappedHeap* outer_;
};

}  // namespace engine
