/*
 * Tests the startup image and the EQ band reset. ApplyStartupContent overwrites a store with fixed
 * values plus per-band defaults, and when it is given a view image it copies only the band
 * defaults into that view. ResetEqBandValues restores band defaults either for every EQ module or
 * for the channel a template module currently stands for. It reports which module to refresh and
 * which command addresses to send. The helpers compare band slots against the defaults that the
 * module's panel kind expects.
 */
#include "model/BandDefaults.h"
#include "model/ModuleLayout.h"
#include "model/StartupContent.h"
#include "model/ValueScales.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// True when every band of module m in image holds the defaults of its panel.
bool bandsAtDefaults(const ParameterImage& image, int m)
{
    const int kind = PanelKindOf(m);
    for (int band = 0; band < EqBandCountOf(m); ++band) {
        // The fields in slot order are: type 1, the kind's default frequency index, gain index 120
        // (0.0 dB), and 16 in the last two fields. Field 3 with 16 shows as Q 1.00.
        const int expected[5] = {1, DefaultBandFrequency(kind, band), 120, 16, 16};
        for (int field = 0; field < 5; ++field) {
            if (image.get(m, EqSlotOf(m, band, field)) != expected[field])
                return false;
        }
    }
    return true;
}

std::set<int> eqSlotsOf(int m)
{
    std::set<int> result;
    for (int band = 0; band < EqBandCountOf(m); ++band)
        for (int field = 0; field < 5; ++field)
            result.insert(EqSlotOf(m, band, field));
    return result;
}

} // namespace

TEST(StartupContent, FixedValues)
{
    ParameterStore store;
    // Filling with 77 first proves that every checked slot, including those expected to be 0, is
    // actually written rather than left over from before.
    store.fill(77);  // whatever was there before is replaced
    ApplyStartupContent(store);

    struct Case { int module, slot, value; };
    const Case cases[] = {
        {0, 0, 1}, {0, 1, 10}, {0, 7, 360}, {0, 85, 1}, {0, 88, 1}, {0, 93, 12}, {0, 94, 13},
        {0, 86, 0}, {0, 2, 0}, {0, 5, 0},
        {3, 12, 360}, {4, 12, 360}, {5, 12, 360}, {6, 12, 360}, {7, 9, 360},
        {8, 19, 360}, {13, 19, 360}, {19, 19, 360}, {8, 17, 0},
        {20, 15, 0},  // recording output's low-pass stays closed
        {30, 20, 3}, {30, 21, 1}, {30, 4, 0},
        {25, 0, 0}, {26, 4, 0},
        // band defaults
        {0, 10, 1}, {0, 11, 2}, {0, 12, 120}, {0, 13, 16}, {0, 14, 16}, {0, 81, 333},
        {2, 2, 1}, {2, 3, 20}, {2, 13, 129}, {2, 23, 280}, {2, 1, 0}, {2, 7, 0},
        {3, 111, 360}, {21, 17, 20}, {24, 22, 280},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.get(c.module, c.slot), c.value) << c.module << ":" << c.slot;

    for (int m = 0; m <= 24; ++m)
        EXPECT_TRUE(bandsAtDefaults(store, m)) << m;
    // No startup write may fall outside the image.
    EXPECT_EQ(store.droppedWrites(), 0u);
}

TEST(StartupContent, EverythingElseIsZero)
{
    ParameterStore store;
    ApplyStartupContent(store);
    // Counts the nonzero slots outside the band slots across every module. Band slots hold
    // defaults, so they are left out of this count.
    int nonZeroOutsideBands = 0;
    for (int m = 0; m < kModuleCount; ++m) {
        const std::set<int> bands = eqSlotsOf(m);
        for (int s = 0; s < kSlotsPerModule; ++s)
            if (!bands.count(s) && store.get(m, s) != 0)
                ++nonZeroOutsideBands;
    }
    // 7 in module 0, 4 echo/mic low-pass, 1 reverb, 12 outputs, 2 in module 30
    EXPECT_EQ(nonZeroOutsideBands, 26);
}

TEST(StartupContent, ViewGetsTheBandDefaultsOnly)
{
    ParameterStore store;
    ViewImage view;
    // Passing a view asks for the band defaults there too, while fixed values such as 0:7 and
    // 30:20 stay 0 in the view.
    ApplyStartupContent(store, &view);
    for (int m = 0; m <= 24; ++m)
        EXPECT_TRUE(bandsAtDefaults(view, m)) << m;
    EXPECT_EQ(view.get(0, 7), 0);
    EXPECT_EQ(view.get(30, 20), 0);
}

TEST(ResetEqBandValues, AllModules)
{
    ParameterStore store;
    ViewImage view;
    store.fill(5);
    view.fill(5);
    ChannelSelection sel;
    sel.OutputScene = 1;
    // Resetting every module returns refresh module 100 and no command addresses, and both the
    // store and the view get the defaults.
    const EqResetOutcome out = ResetEqBandValues(store, view, sel, kResetAllModules);
    EXPECT_EQ(out.refreshModule, 100);
    EXPECT_TRUE(out.commandAddresses.empty());
    for (int m = 0; m <= 24; ++m) {
        EXPECT_TRUE(bandsAtDefaults(store, m)) << m;
        EXPECT_TRUE(bandsAtDefaults(view, m)) << m;
    }
    // Slots beside the bands are untouched.
    EXPECT_EQ(store.get(0, 9), 5);
    EXPECT_EQ(store.get(0, 85), 5);
    EXPECT_EQ(store.get(2, 1), 5);
    EXPECT_EQ(store.get(2, 7), 5);
    EXPECT_EQ(store.get(2, 11), 5);
    EXPECT_EQ(store.get(25, 0), 5);
    EXPECT_EQ(store.droppedWrites(), 0u);
}

TEST(ResetEqBandValues, OneTemplateModuleResetsTheSelectedChannel)
{
    struct Case {
        int module;
        int mic, effect, output, hint, scene;
        int resetModule;
        int commandSlot;
    };
    const Case cases[] = {
        {3, 4, 5, 8, 22, 0, 4, 4},   // mic B selected
        {3, 4, 5, 8, 22, 1, 4, 4},
        {3, 3, 5, 8, 22, 1, 3, 3},
        {5, 3, 7, 8, 22, 0, 7, 7},   // reverb selected on the effects panel
        {5, 3, 6, 8, 22, 1, 6, 6},
        {8, 3, 5, 13, 22, 1, 13, 10}, // surround left, Disco
        {8, 3, 5, 19, 22, 0, 19, 13},
        {22, 3, 5, 8, 24, 1, 24, 17},
        {2, 3, 5, 8, 22, 1, 2, 2},
        {21, 3, 5, 8, 22, 0, 21, 18},
        {20, 3, 5, 8, 22, 1, 20, 14},
        {0, 3, 5, 8, 22, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ParameterStore store;
        ViewImage view;
        store.fill(5);
        ChannelSelection sel;
        sel.ActiveMicModule = c.mic;
        sel.ActiveEffectModule = c.effect;
        sel.ActiveOutputModule = c.output;
        sel.ActiveHintModule = c.hint;
        sel.OutputScene = c.scene;

        // The template module is first mapped to the selected channel. For example, module 8 with
        // surround left (13) selected in Disco resets module 13. The single command address is in
        // module 26, at a slot that depends on the reset channel, 10 in that case.
        const EqResetOutcome out = ResetEqBandValues(store, view, sel, c.module);
        EXPECT_EQ(out.refreshModule, c.resetModule) << c.module;
        ASSERT_EQ(out.commandAddresses.size(), 1u) << c.module;
        EXPECT_EQ(out.commandAddresses[0], 26 * 256 + c.commandSlot) << c.module;
        for (int m = 0; m < kModuleCount; ++m) {
            // Only the reset module's bands change. Every other module still holds its fill value
            // of 5 in band 0's frequency slot.
            if (m == c.resetModule)
                EXPECT_TRUE(bandsAtDefaults(store, m)) << c.module << " -> " << m;
            else
                EXPECT_EQ(store.get(m, EqSlotOf(m, 0, 1)), 5) << c.module << " touched " << m;
        }
        EXPECT_EQ(store.droppedWrites(), 0u);
    }
}

TEST(ResetEqBandValues, SingWritesTheViewTooDiscoOnlyTheStore)
{
    ChannelSelection sel;
    sel.ActiveMicModule = 4;
    {
        ParameterStore store;
        ViewImage view;
        sel.OutputScene = 0;
        ResetEqBandValues(store, view, sel, 3);
        EXPECT_TRUE(bandsAtDefaults(view, 4));
    }
    {
        ParameterStore store;
        ViewImage view;
        // In Disco the reset goes only to the store, so the fresh view keeps 0 in band 0's type
        // slot. In Sing the view gets the defaults as well.
        sel.OutputScene = 1;
        ResetEqBandValues(store, view, sel, 3);
        EXPECT_TRUE(bandsAtDefaults(store, 4));
        EXPECT_EQ(view.get(4, EqSlotOf(4, 0, 0)), 0);
    }
}

TEST(ResetEqBandValues, ModulesWithoutBandsWriteNothing)
{
    // Modules with no bands, including out-of-range numbers, send no command and leave the store
    // equal to a fresh one.
    for (int module : {25, 26, 30, 31, -1, 200}) {
        ParameterStore store;
        ViewImage view;
        const EqResetOutcome out = ResetEqBandValues(store, view, ChannelSelection {}, module);
        // The refresh module is the low byte of the requested number: -1 becomes 255 and 200 stays
        // 200.
        EXPECT_EQ(out.refreshModule, module & 0xFF);
        EXPECT_TRUE(out.commandAddresses.empty()) << module;
        EXPECT_TRUE(store.sameValues(ParameterStore {})) << module;
    }
}

TEST(StartupContent, BandDefaultsShowAsPeakingZeroDbQOne)
{
    ParameterStore store;
    ApplyStartupContent(store);
    // Band 7 of module 3 defaults to gain 120 and Q 16, shown as 0.0 dB and 1.00. Band 4 of module
    // 0 defaults to the 125.0 Hz entry.
    EXPECT_EQ(FormatValue(3, store.get(3, EqSlotOf(3, 7, 2))), QLatin1String("0.0dB"));
    EXPECT_EQ(FormatValue(4, store.get(3, EqSlotOf(3, 7, 3))), QLatin1String("1.00"));
    EXPECT_EQ(FormatValue(2, store.get(0, EqSlotOf(0, 4, 1))), QLatin1String("125.0Hz"));
}
