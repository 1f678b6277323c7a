// The set of touching pairs the physics world keeps between steps: checked
// against a plain set through the same inserts, clears, removals and swaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "engine/physics/PhysicsWorldImpl.h"

using engine::physics_detail::pair_key;
using engine::physics_detail::PairSet;

namespace {

void expect_same(const PairSet& set, const std::set<std::uint64_t>& want, int round) {
    ASSERT_EQ(set.size(), want.size()) << "round " << round;
    std::set<std::uint64_t> got;
    set.for_each([&](std::uint64_t k) { EXPECT_TRUE(got.insert(k).second) << "key listed twice"; });
    EXPECT_EQ(got, want) << "round " << round;
    for (std::uint64_t k : want) EXPECT_TRUE(set.contains(k));
}

}  // namespace

TEST(PairSet, BehavesAsAPlainSetThroughGrowthClearsRemovalsAndSwaps) {
    PairSet now, before;
    std::set<std::uint64_t> want_now, want_before;
    std::mt19937 rng(7);
    // Ids as the world hands them out, so keys crowd the low bits.
    std::uniform_int_distribution<std::uint32_t> id(1, 400);
    for (int round = 0; round < 60; ++round) {
        // Rounds of up to about 3,000 pairs make the table grow several times.
        const int pairs = static_cast<int>(rng() % 3000);
        for (int i = 0; i < pairs; ++i) {
            const std::uint64_t key = pair_key(id(rng), id(rng));
            EXPECT_EQ(now.insert(key), want_now.insert(key).second);
        }
        // A key that is not there is not found, whatever was cleared before.
        EXPECT_FALSE(now.contains(pair_key(401, 402)));
        if (round % 7 == 3) {
            const std::uint32_t gone = id(rng);
            now.keep_if([gone](std::uint64_t k) {
                return static_cast<std::uint32_t>(k >> 32) != gone && static_cast<std::uint32_t>(k) != gone;
            });
            std::erase_if(want_now, [gone](std::uint64_t k) {
                return static_cast<std::uint32_t>(k >> 32) == gone || static_cast<std::uint32_t>(k) == gone;
            });
        }
        expect_same(now, want_now, round);
        // As after a step: this step's pairs become the last, and the next starts empty.
        now.swap(before);
        want_now.swap(want_before);
        now.clear();
        want_now.clear();
        expect_same(now, want_now, round);
        expect_same(before, want_before, round);
    }
}

TEST(PairSet, ManyClearsNeverBringOldKeysBack) {
    PairSet set;
    // Far more clears than there are stamps would be slow; the point is that
    // a cleared key stays gone across clears of an unchanged table.
    for (std::uint32_t round = 1; round <= 5000; ++round) {
        EXPECT_FALSE(set.contains(pair_key(round - 1, round))) << round;
        EXPECT_TRUE(set.insert(pair_key(round, round + 1)));
        EXPECT_FALSE(set.insert(pair_key(round + 1, round))) << "the same pair either way round";
        set.clear();
        EXPECT_EQ(set.size(), 0u);
    }
}
