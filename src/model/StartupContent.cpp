/*
 * Builds the start-up image and resets EQ bands to their defaults. ApplyStartupContent zeroes the
 * store, writes the fixed start-up values, then runs ResetEqBandValues over modules 0..24 with a
 * default ChannelSelection. A single-module reset goes through the same function and gets back the
 * module to refresh and the command addresses the caller must send.
 */
#include "model/StartupContent.h"

#include "model/BandDefaults.h"
#include "model/ModuleLayout.h"

#include <array>

namespace {

constexpr int kCommandModule = 26;
constexpr int kLastEqModule = 24;

// Template modules 3, 5, 8 and 22 stand for whichever channel is selected; any other module is
// returned as it is.
int turnToSelected(const ChannelSelection& sel, int module)
{
    switch (module) {
    case 3: return sel.ActiveMicModule;
    case 5: return sel.ActiveEffectModule;
    case 8: return sel.ActiveOutputModule;
    case 22: return sel.ActiveHintModule;
    default: return module;
    }
}

struct StartupValue {
    int module;
    int slot;
    int value;
};

// clang-format off
constexpr std::array<StartupValue, 26> kStartupValues = {{
    {0, 0, 1}, {0, 1, 10}, {0, 7, 360}, {0, 85, 1}, {0, 88, 1}, {0, 93, 12}, {0, 94, 13},
    {3, 12, 360}, {4, 12, 360}, {5, 12, 360}, {6, 12, 360},
    {7, 9, 360},
    {8, 19, 360}, {9, 19, 360}, {10, 19, 360}, {11, 19, 360}, {12, 19, 360}, {13, 19, 360},
    {14, 19, 360}, {15, 19, 360}, {16, 19, 360}, {17, 19, 360}, {18, 19, 360}, {19, 19, 360},
    {30, 20, 3}, {30, 21, 1},
}};
// clang-format on

} // namespace

EqResetOutcome ResetEqBandValues(ParameterStore& store, ViewImage& view,
                                 const ChannelSelection& selection, int module)
{
    const bool all = module == kResetAllModules;
    EqResetOutcome outcome;
    if (!all)
        module = turnToSelected(selection, module);
    // A reset of all modules keeps 100 here, the same value as kResetAllModules.
    outcome.refreshModule = module & 0xFF;

    for (int m = 0; m <= kLastEqModule; ++m) {
        if (!all && m != module)
            continue;
        const int kind = PanelKindOf(m);
        for (int band = 0; band < EqBandCountOf(m); ++band) {
            const int frequency = DefaultBandFrequency(kind, band);
            // A negative frequency from DefaultBandFrequency is stored as 0; the five fields are
            // written in EqSlotOf's field order 0..4.
            const int defaults[5] = {kEqDefaultType, frequency < 0 ? 0 : frequency, kEqDefaultGain,
                                     kEqDefaultQ, kEqDefaultQ};
            for (int field = 0; field < 5; ++field) {
                const int slot = EqSlotOf(m, band, field);
                if (all || selection.OutputScene != SceneDisco) {
                    store.set(m, slot, defaults[field]);
                    view.set(m, slot, defaults[field]);
                } else {
                    // A one-module reset in the Disco scene writes only the store, at the mapped
                    // address; the view is reloaded by the caller's refresh.
                    store.setAt(MapToActiveChannel(selection, AddressOf(m, slot)), defaults[field]);
                }
            }
        }
        if (!all)
            outcome.commandAddresses.push_back(AddressOf(kCommandModule, EqResetNumberOf(m)));
    }
    return outcome;
}

void ApplyStartupContent(ParameterStore& store, ViewImage* view)
{
    store.fill(0);
    for (const StartupValue& v : kStartupValues)
        store.set(v.module, v.slot, v.value);

    ViewImage scratch;
    // Without a view, the EQ defaults go to a throwaway image, so ResetEqBandValues always has one
    // to write.
    ResetEqBandValues(store, view ? *view : scratch, ChannelSelection {}, kResetAllModules);
}
