// The differences between two images: exactly the changed transferred
// slots, ascending, within the chosen modules.

#include "model/ModuleLayout.h"
#include "model/ParameterDiff.h"

#include <gtest/gtest.h>

namespace {

TEST(ParameterDiff, ListsExactlyTheChangedTransferredSlots)
{
    ParameterStore a, b;
    a.fill(7);
    b.fill(7);
    EXPECT_TRUE(ParameterDiff(a, b).isEmpty());  // equal images list nothing

    b.set(0, 22, 1);
    b.set(30, 34, 2);
    b.set(3, 0, -1);
    b.set(24, 25, 9);
    b.set(0, 95, 1);    // past module 0's 95 transferred slots
    b.set(27, 0, 1);    // a module without parameters
    b.set(30, 164, 1);  // past module 30's 35 slots
    EXPECT_EQ(ParameterDiff(a, b), (QList<int> {22, 3 * 256, 24 * 256 + 25, 30 * 256 + 34}));
    EXPECT_EQ(ParameterDiff(b, a), ParameterDiff(a, b));

    struct Case {
        ModuleSet modules;
        QList<int> expected;
    };
    const Case cases[] = {
        {ModuleRange(0, 21), {22, 3 * 256}},
        {ModuleRange(22, 24), {24 * 256 + 25}},
        {ModuleSetOf({30}), {30 * 256 + 34}},
        {ModuleSetOf({}), {}},
        {ModuleSetOf({-1, 31}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParameterDiff(a, b, c.modules), c.expected) << c.modules;
}

TEST(ParameterDiff, EverySlotOfEveryModuleCounts)
{
    ParameterStore a, b;
    int expected = 0;
    for (int m = 0; m < kModuleCount; ++m)
        for (int s = 0; s < kSlotsPerModule; ++s)
            b.set(m, s, 1);
    for (int m = 0; m < kModuleCount; ++m)
        expected += SlotCountOf(m);
    EXPECT_EQ(ParameterDiff(a, b).size(), expected);
}

} // namespace
