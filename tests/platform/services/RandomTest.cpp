/*
 * Checks the shared random generator: replay from a seed, the bounds of the integer and float
 * ranges, and the handling of odd bounds. All draws move one static sequence, so the fixture
 * resets it around each test, and tests that compare sequences seed or reset before drawing. The
 * range tests draw many times, checking bounds on each draw and coverage or spread at the end.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/services/Log.h"

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::ResetForTests(); }
    void TearDown() override { Random::ResetForTests(); }
};

// Mixes the three kinds of draw, so equal results show that all of them replay together. Integers
// below 1000 convert to float exactly.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST_F(RandomTest, ASeedReplaysTheSameSequence) {
    Random::Seed(1234);
    auto first = Draws();
    Random::Seed(1234);
    EXPECT_EQ(first, Draws());
    Random::Seed(1235);
    EXPECT_NE(first, Draws());
}

TEST_F(RandomTest, ResetGoesBackToTheProcessStartSequence) {
    auto atStart = Draws();
    Random::Seed(99);
    // The result is dropped; the draws only move the sequence away from its start before the
    // reset.
    Draws();
    Random::ResetForTests();
    EXPECT_EQ(atStart, Draws());
}

TEST_F(RandomTest, GeneratorIsTheSharedEngine) {
    Random::Seed(7);
    // The standard fixes mt19937's output for a given seed, so equal first values show that the
    // seed reaches the engine unchanged.
    std::mt19937 reference(7);
    EXPECT_EQ(reference(), Random::Generator()());
    // A draw through the engine moves the shared sequence on.
    Random::Seed(7);
    // Discards one raw value. The wide range below makes it very unlikely that the shifted
    // sequence matches the fresh one by chance.
    Random::Generator()();
    std::vector<int> after;
    for (int i = 0; i < 8; ++i) after.push_back(Random::Range(0, 1 << 20));
    Random::Seed(7);
    std::vector<int> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(Random::Range(0, 1 << 20));
    EXPECT_NE(fresh, after);
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    // {3, 4} can only give 3, and the last case puts the exclusive end at INT_MAX, so its top
    // value is INT_MAX - 1.
    for (Case c : {Case{0, 10}, Case{-5, 5}, Case{3, 4}, Case{-3, -1}, Case{INT_MAX - 3, INT_MAX}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Values are already known to lie in [min, max), so max - min distinct ones means none was
        // missed. For {-5, 5} that is 10.
        EXPECT_EQ(static_cast<std::size_t>(c.max - c.min), seen.size()) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, IntRangeOverTheWholeIntSpan) {
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so it cannot be worked out in
        // signed int arithmetic.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, EmptyOrReversedIntRangeGivesMin) {
    EXPECT_EQ(5, Random::Range(5, 5));
    EXPECT_EQ(7, Random::Range(7, 3));
    // Computing max - 1 before testing for an empty range would overflow here.
    EXPECT_EQ(INT_MIN, Random::Range(INT_MIN, INT_MIN));
}

TEST_F(RandomTest, FloatRangeStaysInsideInclusiveBounds) {
    struct Case {
        float min, max;
    };
    // Unlike the integer form, reversed float bounds are not collapsed to min: {5, 1} draws
    // between 1 and 5, hence the sorted lo and hi.
    for (Case c : {Case{0, 1}, Case{-2.5f, 2.5f}, Case{1e-3f, 1.1e-3f}, Case{100, 101}, Case{5, 1}}) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Each tracker starts at the opposite end, so only real draws can bring it near its own
        // end.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the whole interval, not stuck at one end.
        EXPECT_LT(smallest, lo + (hi - lo) * 0.01f);
        // About 50 of 5000 even draws fall in the last hundredth of the interval, so missing it by
        // chance is negligible.
        EXPECT_GT(largest, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(2.0f, Random::Range(2.0f, 2.0f));
}

TEST_F(RandomTest, ValueIsInZeroToOne) {
    float smallest = 1, largest = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    EXPECT_LT(smallest, 0.01f);
    EXPECT_GT(largest, 0.99f);
}

TEST_F(RandomTest, NonFiniteFloatBoundsAreReported) {
    LogCapture log;
    EXPECT_EQ(0.0f, Random::Range(std::numeric_limits<float>::quiet_NaN(), 1.0f));
    EXPECT_EQ(0.0f, Random::Range(0.0f, std::numeric_limits<float>::infinity()));
    // Each bad bound gives 0 and logs exactly one error.
    EXPECT_EQ(2, log.CountErrors());
}

}  // namespace
}  // namespace engine
