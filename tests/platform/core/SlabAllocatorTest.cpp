#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/SlabAllocator.h"

#if ENGINE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::SlabPool;

// The first block of each size class comes from a class that has no slab yet; blocks of one class
// span several slabs. Every block is aligned, writable over its whole size and apart from the
// others (the sanitizer build checks the bounds and the cursor arithmetic).
TEST(SlabPoolTest, HandsOutSeparateAlignedBlocksAcrossSlabs) {
    SlabPool pool;
    struct Block {
        unsigned char* at;
        std::size_t size;
    };
    std::vector<Block> blocks;
    const std::size_t perSlab = SlabPool::kSlabBytes / 48;
    for (std::size_t size :
         {std::size_t{1}, std::size_t{16}, std::size_t{40}, std::size_t{1024}, std::size_t{1025}})
        blocks.push_back({static_cast<unsigned char*>(pool.Allocate(size)), size});
    for (std::size_t i = 0; i < 2 * perSlab + 3; ++i)
        blocks.push_back({static_cast<unsigned char*>(pool.Allocate(48)), 48});
    std::set<std::uintptr_t> starts;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i].at, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].at) % 16, 0u);
        std::memset(blocks[i].at, static_cast<int>(i & 0xFF), blocks[i].size);
        starts.insert(reinterpret_cast<std::uintptr_t>(blocks[i].at));
    }
    EXPECT_EQ(starts.size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t b = 0; b < blocks[i].size; ++b)
            ASSERT_EQ(blocks[i].at[b], static_cast<unsigned char>(i & 0xFF))
                << "block " << i << " was overwritten";
    for (const Block& block : blocks) pool.Free(block.at, block.size);
}

TEST(SlabPoolTest, AFreedBlockServesTheNextRequestOfItsSizeClass) {
    SlabPool pool;
    void* first = pool.Allocate(40);
    void* second = pool.Allocate(40);
    pool.Free(first, 40);
    EXPECT_EQ(pool.Allocate(33), first) << "33 and 40 bytes share the 48-byte class";
    EXPECT_NE(pool.Allocate(40), second);
    pool.Free(second, 40);
}

#if ENGINE_ADDRESS_SANITIZER
// Under AddressSanitizer, from either compiler, components live on the plain heap: a freed one is
// poisoned, so a use after free is reported instead of reading a recycled slab block.
TEST(SlabAllocatorTest, AFreedComponentBlockIsPoisonedUnderAddressSanitizer) {
    void* block = engine::SlabAllocator::Allocate(64);
    std::memset(block, 1, 64);
    engine::SlabAllocator::Free(block, 64);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
}
#endif

}  // namespace
