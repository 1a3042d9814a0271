#pragma once
// What the parameter images hold before any device data arrives, and the
// image-writing core of an EQ reset.

#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"

#include <vector>

// Argument of ResetEqBandValues meaning "every module 0..24".
inline constexpr int kResetAllModules = 100;

struct EqResetOutcome {
    // Module whose controls are to be refreshed afterwards: the module the
    // reset was applied to (a template module turned into the selected one),
    // or 100 for all.
    int refreshModule = kResetAllModules;
    // Command addresses (module 26 * 256 + EQ reset number) to which 1 is to
    // be sent so that the device resets the same bands; empty for a reset of
    // all modules.
    std::vector<int> commandAddresses;
};

// Writes the band defaults (type 1, default frequency of the band on its
// panel kind, gain 120, Q 16 in both Q fields) into every EQ band of one
// module, or of all modules 0..24 when module is 100.
//
// A template module stands for the selected channel: 3 becomes
// ActiveMicModule, 5 ActiveEffectModule, 8 ActiveOutputModule and 22
// ActiveHintModule.  For a reset of all modules, or while the Sing scene is
// selected, the values go to ParameterStore and ViewImage at the module's own
// slots; for one module in the Disco scene they go to ParameterStore only, at
// the mapped address.  Either way the view is reloaded by the refresh that
// follows.  Sending the commands and refreshing the controls is the
// caller's part.
EqResetOutcome ResetEqBandValues(ParameterStore& store, ViewImage& view,
                                 const ChannelSelection& selection, int module);

// Fills the store with the start-up content: zero everywhere except
//  - module 0: slot 0 = 1, 1 = 10, 7 = 360, 85 = 1, 88 = 1, 93 = 12, 94 = 13;
//  - slot 12 of modules 3..6, slot 9 of module 7 and slot 19 of the outputs
//    8..19 = 360 (low-pass filters wide open; the recording output's stays 0);
//  - module 30: slot 20 = 3, slot 21 = 1;
//  - every EQ band of modules 0..24 at its defaults.
// When view is given, its EQ bands get the defaults as well.
void ApplyStartupContent(ParameterStore& store, ViewImage* view = nullptr);
