// Layer masks: membership of layers 0..31, and layers outside that range never matching (no shift
// past the width of the bits).

#include <gtest/gtest.h>

#include <climits>

#include "platform/math/layer_mask.h"

namespace hw {
namespace {

// Checks a 32-bit set of layer numbers through its factories, membership test and operators. Layer
// n corresponds to bit n, and masks compare equal when they hold the same layers. The operations
// that take a layer number must range-check it first, and an outside number leaves the set as it
// was.
TEST(LayerMask, ListedLayersSetTheirBits) {
    const LayerMask mask = LayerMask::from_layers({0, 5, 31});
    // Layers 0, 5 and 31 give 0x1 + 0x20 + 0x80000000. Layer 31 uses the top bit, so the shift has
    // to be done on an unsigned value.
    EXPECT_EQ(mask.bits(), 0x80000021u);
    EXPECT_EQ(mask, LayerMask::from_bits(0x80000021u));
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(mask.contains(layer), layer == 0 || layer == 5 || layer == 31);
    }
}

TEST(LayerMask, LayersOutsideTheRangeAreNeverMembersAndAreIgnored) {
    // Starting from the full set exposes a missing range check: on hardware that wraps shift
    // counts, 32 would act as layer 0 and be found. In C++ a shift by a negative count or by the
    // full width is undefined.
    const LayerMask all = LayerMask::everything();
    for (const int layer : {-1, 32, 33, 64, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(layer);
        EXPECT_FALSE(all.contains(layer));
        EXPECT_EQ(LayerMask::nothing().with(layer), LayerMask::nothing());
        EXPECT_EQ(all.without(layer), all);
    }
    EXPECT_EQ(LayerMask::from_layers({-1, 3, 32}), LayerMask::from_layers({3}));
}

TEST(LayerMask, WithWithoutAndSetOperators) {
    const LayerMask a = LayerMask::from_layers({1, 2});
    const LayerMask b = LayerMask::from_layers({2, 8});
    EXPECT_EQ(a.with(8), LayerMask::from_layers({1, 2, 8}));
    EXPECT_EQ(a.with(2), a);
    EXPECT_EQ(a.without(1), LayerMask::from_layers({2}));
    EXPECT_EQ(a.without(8), a);
    EXPECT_EQ(a | b, LayerMask::from_layers({1, 2, 8}));
    EXPECT_EQ(a & b, LayerMask::from_layers({2}));
    EXPECT_EQ(a ^ b, LayerMask::from_layers({1, 8}));
    EXPECT_EQ(~LayerMask::nothing(), LayerMask::everything());
    EXPECT_FALSE((~a).contains(1));
    EXPECT_TRUE((~a).contains(31));
    // The compound operators are chained on one mask: {1, 2} | {2, 8} is {1, 2, 8}, the & leaves
    // {1, 8}, and the ^ with {8} removes 8. Layer 9 must not appear, since & cannot add a layer.
    LayerMask c = a;
    c |= b;
    c &= LayerMask::from_layers({1, 8, 9});
    EXPECT_EQ(c, LayerMask::from_layers({1, 8}));
    c ^= LayerMask::from_layers({8});
    EXPECT_EQ(c, LayerMask::from_layers({1}));
    EXPECT_TRUE(LayerMask{}.empty());
    EXPECT_FALSE(c.empty());
    EXPECT_EQ(LayerMask{}, LayerMask::nothing());
}

}  // namespace
}  // namespace hw
