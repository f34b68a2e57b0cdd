#include "platform/core/SlabAllocator.h"

#include <new>

#include "platform/core/AddressSanitizer.h"

namespace engine {
namespace {

constexpr bool kPlainHeap = ENGINE_ADDRESS_SANITIZER != 0;

constexpr std::size_t Rounded(std::size_t size) {
    return (size + SlabPool::kGranule - 1) / SlabPool::kGranule * SlabPool::kGranule;
}

SlabPool& Pool() {
    static SlabPool* pool = new SlabPool();  // never destroyed: components may outlive static teardown
    return *pool;
}

}  // namespace

void* SlabPool::Allocate(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t rounded = Rounded(size);
    SizeClass& sc = classes_[rounded / kGranule];
    if (sc.free) {
        FreeBlock* block = sc.free;
        sc.free = block->next;
        return block;
    }
    // What is left, never cursor + rounded: before the first slab both are null, and an offset
    // added to a null pointer is undefined.
    if (static_cast<std::size_t>(sc.end - sc.cursor) < rounded) {
        auto& slab = slabs_.emplace_back(new char[kSlabBytes]);  // operator new[] aligns to 16
        sc.cursor = slab.get();
        sc.end = sc.cursor + kSlabBytes;
    }
    void* block = sc.cursor;
    sc.cursor += rounded;
    return block;
}

void SlabPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = classes_[Rounded(size) / kGranule];
    sc.free = new (block) FreeBlock{sc.free};
}

void* SlabAllocator::Allocate(std::size_t size) {
    if (kPlainHeap) return ::operator new(size);
    return Pool().Allocate(size);
}

void SlabAllocator::Free(void* block, std::size_t size) noexcept {
    if (kPlainHeap) {
        ::operator delete(block);
        return;
    }
    Pool().Free(block, size);
}

}  // namespace engine
