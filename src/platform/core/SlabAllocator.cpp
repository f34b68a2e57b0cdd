#include "platform/core/SlabAllocator.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // bigger blocks go to the plain heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Slabs {
    std::array<SizeClass, kLargest / kGranule + 1> classes;
    std::vector<std::unique_ptr<char[]>> memory;  // released only when the process ends
};

Slabs& State() {
    static Slabs* slabs = new Slabs();  // never destroyed: components may outlive static teardown
    return *slabs;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif

}  // namespace

void* SlabAllocator::Allocate(std::size_t size) {
    if (kPlainHeap || size > kLargest) return ::operator new(size);
    std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& sc = State().classes[rounded / kGranule];
    if (sc.free) {
        FreeBlock* block = sc.free;
        sc.free = block->next;
        return block;
    }
    if (sc.cursor + rounded > sc.end) {
        auto& slab = State().memory.emplace_back(new char[kSlabBytes]);  // operator new[] aligns to 16
        sc.cursor = slab.get();
        sc.end = sc.cursor + kSlabBytes;
    }
    void* block = sc.cursor;
    sc.cursor += rounded;
    return block;
}

void SlabAllocator::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (kPlainHeap || size > kLargest) {
        ::operator delete(block);
        return;
    }
    std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& sc = State().classes[rounded / kGranule];
    sc.free = new (block) FreeBlock{sc.free};
}

}  // namespace engine
