/*
 * Checks the module layout helpers against fixed tables. It covers how an address maps to an EQ
 * band field, where each band's five slots sit, which panel kind each module gets, and how a
 * ParameterImage refuses writes outside modules 0..30 and slots 0..164 and counts them.
 */
#include "model/ModuleLayout.h"
#include "model/ParameterStore.h"

#include <gtest/gtest.h>

TEST(EqFieldOf, TableOfAddresses)
{
    struct Case { int module, slot, expected; };
    // An expected value is band times 256 plus field, or 255 for a slot in no band. For example,
    // slot 84 of module 0 gives 14 * 256 + 4, the inverse of EqSlotOf(0, 14, 4) = 84 in the next
    // test.
    const Case cases[] = {
        {0, 85, 255}, {0, 84, 14 * 256 + 4}, {0, 4, 15 * 256}, {0, 5, 15 * 256}, {0, 7, 16 * 256},
        {0, 10, 0}, {0, 9, 255},
        {8, 18, 11 * 256}, {8, 19, 11 * 256}, {8, 20, 255}, {8, 21, 0}, {8, 70, 9 * 256 + 4},
        {2, 1, 255}, {2, 2, 0}, {2, 6, 4}, {2, 7, 255}, {2, 12, 256}, {2, 26, 2 * 256 + 4}, {2, 27, 255},
        {3, 9, 20 * 256}, {3, 12, 21 * 256}, {3, 14, 255}, {3, 15, 0}, {3, 114, 19 * 256 + 4},
        {5, 10, 7 * 256}, {5, 11, 8 * 256}, {7, 6, 7 * 256}, {7, 9, 8 * 256}, {7, 11, 0},
        {20, 13, 3 * 256}, {20, 15, 4 * 256}, {20, 17, 0},
        {21, 0, 255}, {21, 1, 0}, {21, 30, 5 * 256 + 4}, {21, 31, 255},
        {22, 0, 255}, {22, 25, 4 * 256 + 4},
        {25, 3, 255}, {30, 2, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqFieldOf(AddressOf(c.module, c.slot)), c.expected) << c.module << ":" << c.slot;
}

TEST(EqSlotOf, BandLayout)
{
    EXPECT_EQ(EqSlotOf(0, 0, 0), 10);
    EXPECT_EQ(EqSlotOf(0, 14, 4), 84);
    EXPECT_EQ(EqSlotOf(2, 1, 2), 14);
    EXPECT_EQ(EqSlotOf(3, 19, 4), 114);
    EXPECT_EQ(EqSlotOf(8, 9, 4), 70);
    // Every module's last band ends inside its transferred slots.
    for (int m = 0; m <= 24; ++m) {
        if (EqBandCountOf(m) == 0) continue;
        // Field 4 of the last band is the highest slot a module's bands use, so it must stay below
        // the module's transferred slot count.
        EXPECT_LT(EqSlotOf(m, EqBandCountOf(m) - 1, 4), SlotCountOf(m)) << m;
    }
}

TEST(PanelKindOf, Modules)
{
    const int expected[31] = {0, 0, 8, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 6, 4, 4, 4, 3, 3, 3, 3, 3, 3};
    for (int m = 0; m < 31; ++m)
        EXPECT_EQ(PanelKindOf(m), expected[m]) << m;
    // Module numbers outside 0..30 fall back to kind 3, the same kind most output modules get.
    EXPECT_EQ(PanelKindOf(-1), 3);
    EXPECT_EQ(PanelKindOf(48), 3);
}

TEST(ParameterImage, WritesOutsideAreDroppedAndCounted)
{
    ParameterImage img;
    EXPECT_TRUE(img.set(30, 164, 7));
    EXPECT_EQ(img.get(30, 164), 7);
    EXPECT_FALSE(img.set(31, 0, 1));
    EXPECT_FALSE(img.set(0, 165, 1));
    EXPECT_FALSE(img.set(-1, 0, 1));
    EXPECT_FALSE(img.setAt(-5, 1));
    EXPECT_EQ(img.droppedWrites(), 4u);
    EXPECT_EQ(img.get(31, 0), 0);

    const int32_t run[] = {1, 2, 3, 4};
    // A run of four values starting at slot 162 fits only slots 162..164. The fourth value is
    // dropped and counted, raising the drop count from 4 to 5, and it does not carry into module
    // 6.
    EXPECT_EQ(img.setRun(5, 162, run), 3);
    EXPECT_EQ(img.get(5, 164), 3);
    EXPECT_EQ(img.get(6, 0), 0);  // nothing spilled into the next module
    EXPECT_EQ(img.droppedWrites(), 5u);
}
