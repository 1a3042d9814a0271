#include "model/ChannelSelection.h"

#include <gtest/gtest.h>

TEST(ChannelSelection, StartsAtTheFirstChannelOfEachGroupInDisco)
{
    const ChannelSelection sel;
    EXPECT_EQ(sel.ActiveMicModule, 3);
    EXPECT_EQ(sel.ActiveEffectModule, 5);
    EXPECT_EQ(sel.ActiveOutputModule, 8);
    EXPECT_EQ(sel.ActiveHintModule, 22);
    EXPECT_EQ(sel.OutputScene, 1);
    EXPECT_EQ(sel.PanelAddress, 0);
    EXPECT_EQ(sel.PanelTab, 0);
    EXPECT_EQ(sel.PanelModule, 0);
}

TEST(MapToActiveChannel, TableOfSelections)
{
    struct Case {
        int mic, effect, output, hint, scene;
        int module, slot;
        int expectedModule;
    };
    const Case cases[] = {
        // microphones: slot 13 (mic link) always stays in module 3
        {4, 5, 8, 22, 0, 3, 13, 3}, {4, 5, 8, 22, 0, 3, 20, 4}, {4, 5, 8, 22, 0, 4, 13, 4},
        {3, 5, 8, 22, 0, 4, 0, 3}, {4, 5, 8, 22, 0, 3, 0, 4},
        // effects: the reverb being active leaves echo addresses alone
        {3, 7, 8, 22, 0, 5, 4, 5}, {3, 7, 8, 22, 0, 6, 4, 6}, {3, 6, 8, 22, 0, 5, 4, 6},
        {3, 5, 8, 22, 0, 6, 20, 5}, {3, 6, 8, 22, 0, 7, 5, 7},
        // outputs, active surround left in Disco
        {3, 5, 13, 22, 1, 8, 13, 13},  // limiter
        {3, 5, 13, 22, 1, 8, 11, 13},  // level, left control
        {3, 5, 13, 22, 1, 14, 11, 15}, // level, right control
        {3, 5, 13, 22, 1, 8, 30, 13},  // EQ
        {3, 5, 15, 22, 1, 8, 12, 13},  // the right module's limiter lives in the left one
        {3, 5, 15, 22, 1, 8, 10, 13},
        {3, 5, 15, 22, 1, 8, 0, 15},
        // center keeps its own limiter, delay and level
        {3, 5, 16, 22, 0, 8, 12, 16}, {3, 5, 16, 22, 0, 8, 13, 16}, {3, 5, 16, 22, 0, 8, 14, 16},
        {3, 5, 16, 22, 0, 8, 15, 16}, {3, 5, 16, 22, 0, 8, 10, 16}, {3, 5, 16, 22, 0, 8, 11, 16},
        {3, 5, 19, 22, 1, 8, 11, 19},
        // main pair in Sing, right controls bound to module 10
        {3, 5, 10, 22, 0, 10, 10, 10}, {3, 5, 10, 22, 0, 8, 10, 8}, {3, 5, 11, 22, 1, 10, 11, 11},
        {3, 5, 11, 22, 1, 9, 10, 9}, {3, 5, 8, 22, 0, 9, 11, 8}, {3, 5, 8, 22, 0, 13, 10, 12},
        {3, 5, 8, 22, 1, 8, 14, 9}, {3, 5, 11, 22, 0, 8, 20, 11},
        // hint EQs
        {3, 5, 8, 24, 0, 22, 5, 24}, {3, 5, 8, 23, 0, 24, 5, 23},
        // untouched modules
        {4, 6, 13, 24, 1, 0, 86, 0}, {4, 6, 13, 24, 1, 1, 3, 1}, {4, 6, 13, 24, 1, 2, 3, 2},
        {4, 6, 13, 24, 1, 7, 5, 7}, {4, 6, 13, 24, 1, 20, 3, 20}, {4, 6, 13, 24, 1, 21, 3, 21},
        {4, 6, 13, 24, 1, 25, 3, 25}, {4, 6, 13, 24, 1, 26, 3, 26}, {4, 6, 13, 24, 1, 30, 3, 30},
        {4, 6, 13, 24, 1, 48, 0, 48},
        // a scene value other than 0 or 1 counts as Sing
        {3, 5, 8, 22, 2, 8, 12, 8}, {3, 5, 8, 22, -1, 10, 11, 10},
    };
    for (const Case& c : cases) {
        ChannelSelection sel;
        sel.ActiveMicModule = c.mic;
        sel.ActiveEffectModule = c.effect;
        sel.ActiveOutputModule = c.output;
        sel.ActiveHintModule = c.hint;
        sel.OutputScene = c.scene;
        EXPECT_EQ(MapToActiveChannel(sel, AddressOf(c.module, c.slot)), AddressOf(c.expectedModule, c.slot))
            << "module " << c.module << " slot " << c.slot << " output " << c.output << " scene " << c.scene;
    }
}

TEST(OutputSceneFromStore, OnlyOneMeansDisco)
{
    struct Case { int stored, scene; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {255, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ParameterStore store;
        store.set(0, 86, c.stored);
        EXPECT_EQ(OutputSceneFromStore(store), c.scene) << c.stored;
    }
}
