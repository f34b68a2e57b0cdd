/*
 * Counts the bytes a malloc-style C library holds and refuses requests beyond a cap. Constructing
 * a heap makes it the thread's active one and remembers the one before, which the destructor
 * restores, so heaps must end in reverse order on the thread that made them. A header in front of
 * each block leads Realloc and Free back to the heap that was charged.
 */
#include "platform/web/CappedHeap.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

thread_local CappedHeap* active = nullptr;

// In front of every block: its size and its heap. A whole max_align_t, so the block after it
// keeps malloc's alignment.
struct alignas(std::max_align_t) Header {
    std::size_t size;
    CappedHeap* heap;
};

// The largest size to which a header can be added without wrapping around.
constexpr std::size_t kLargestBlock = static_cast<std::size_t>(-1) - sizeof(Header);

Header* HeaderOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

}  // namespace

CappedHeap::CappedHeap(std::size_t capBytes) : cap_(capBytes), outer_(active) {
    active = this;
}

CappedHeap::~CappedHeap() {
    active = outer_;
}

bool CappedHeap::Take(std::size_t bytes) {
    // held_ never exceeds cap_, so this subtraction cannot wrap, while held_ + bytes could. With a
    // cap of 100 and 70 held, 30 more fit and 31 are refused.
    if (bytes > cap_ - held_ || bytes > kLargestBlock) return false;
    held_ += bytes;
    if (held_ > peak_) peak_ = held_;
    return true;
}

bool CappedHeap::Reserve(std::size_t bytes) {
    return Take(bytes);
}

void* CappedHeap::Malloc(std::size_t size) {
    CappedHeap* heap = active;
    if (!heap || !heap->Take(size)) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) {
        heap->Give(size);
        return nullptr;
    }
    *header = Header{size, heap};
    return header + 1;
}

void* CappedHeap::Calloc(std::size_t count, std::size_t size) {
    // Catches a product that would wrap to a small size and slip under the cap.
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
    void* block = Malloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void* CappedHeap::Realloc(void* block, std::size_t size) {
    if (!block) return Malloc(size);
    Header* header = HeaderOf(block);
    CappedHeap* heap = header->heap;
    const std::size_t old = header->size;
    // Only the growth is charged: going from 100 to 160 bytes takes 60 more. A shrink is credited
    // after realloc has succeeded, so a failure leaves the count matching the old block.
    if (size > kLargestBlock || (size > old && !heap->Take(size - old))) return nullptr;
    auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + size));
    if (!moved) {
        if (size > old) heap->Give(size - old);
        return nullptr;  // the old block stays as it was, still counted
    }
    if (size < old) heap->Give(old - size);
    moved->size = size;
    return moved + 1;
}

void CappedHeap::Free(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    // The header lies inside the allocation, so it is read before the block is freed.
    header->heap->Give(header->size);
    std::free(header);
}

}  // namespace engine
