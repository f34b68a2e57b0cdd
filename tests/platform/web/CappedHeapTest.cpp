#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/web/CappedHeap.h"

using engine::CappedHeap;

namespace {

TEST(CappedHeapTest, RequestsOverTheCapFailBeforeAnythingIsTaken) {
    CappedHeap heap(1000);
    void* a = CappedHeap::Malloc(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(CappedHeap::Malloc(401), nullptr);
    EXPECT_EQ(heap.heldBytes(), 600u);

    std::memset(a, 7, 600);
    EXPECT_EQ(CappedHeap::Realloc(a, 1001), nullptr) << "growing past the cap";
    EXPECT_EQ(static_cast<unsigned char*>(a)[599], 7) << "a refused realloc leaves the block as it was";
    void* grown = CappedHeap::Realloc(a, 1000);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(grown)[599], 7);
    EXPECT_FALSE(heap.Reserve(1));
    void* shrunk = CappedHeap::Realloc(grown, 100);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(heap.heldBytes(), 100u);

    const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_EQ(CappedHeap::Calloc(huge, 4), nullptr) << "a count times size that overflows";
    EXPECT_EQ(CappedHeap::Malloc(std::numeric_limits<std::size_t>::max()), nullptr);
    auto* zeroed = static_cast<unsigned char*>(CappedHeap::Calloc(10, 30));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(zeroed[i], 0);
    EXPECT_TRUE(heap.Reserve(600));
    EXPECT_EQ(heap.heldBytes(), 1000u);

    CappedHeap::Free(zeroed);
    CappedHeap::Free(shrunk);
    CappedHeap::Free(nullptr);
    EXPECT_EQ(heap.heldBytes(), 600u) << "only the reservation is left";
    EXPECT_EQ(heap.peakBytes(), 1000u);
}

TEST(CappedHeapTest, CallbacksDrawOnTheInnermostHeapAndBlocksGoBackToTheirOwn) {
    EXPECT_EQ(CappedHeap::Malloc(1), nullptr) << "no heap active";
    CappedHeap outer(100);
    void* fromOuter = CappedHeap::Malloc(80);
    ASSERT_NE(fromOuter, nullptr);
    {
        CappedHeap inner(50);
        void* fromInner = CappedHeap::Malloc(50);
        ASSERT_NE(fromInner, nullptr);
        EXPECT_EQ(inner.heldBytes(), 50u);
        EXPECT_EQ(outer.heldBytes(), 80u);
        void* moved = CappedHeap::Realloc(fromOuter, 100);
        ASSERT_NE(moved, nullptr) << "grown within its own heap's cap";
        fromOuter = moved;
        CappedHeap::Free(fromInner);
        EXPECT_EQ(inner.heldBytes(), 0u);
        EXPECT_EQ(outer.heldBytes(), 100u);
    }
    EXPECT_EQ(CappedHeap::Malloc(1), nullptr) << "the outer heap is active again, and full";
    CappedHeap::Free(fromOuter);
    EXPECT_EQ(outer.heldBytes(), 0u);
}

}  // namespace
