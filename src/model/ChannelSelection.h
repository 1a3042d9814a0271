#pragma once
// Which real module each template module stands for at the moment.
//
// The panels are bound to template modules (mic panel -> module 3, effects ->
// 5, outputs -> 8, hint EQ -> 22); the selection says which microphone,
// effect, output channel and hint EQ is being edited, and which scene the
// output modules show.  MapToActiveChannel turns the address a control stands
// for (ModuleAddr) into the address of the parameter really meant
// (ControlModule).

#include "model/ParameterStore.h"

// OutputScene values: each output pair holds one module per scene, the scene
// module being the even module + scene.
enum OutputSceneValue : int { SceneSing = 0, SceneDisco = 1 };

struct ChannelSelection {
    int ActiveMicModule = 3;      // 3 or 4
    int ActiveEffectModule = 5;   // 5, 6 or 7
    int ActiveOutputModule = 8;   // 8..19
    int ActiveHintModule = 22;    // 22, 23 or 24
    int OutputScene = SceneDisco; // Disco until the first refresh reads module 0 slot 86
    int PanelAddress = 0;         // template module * 256 + PanelKind of the panel on screen
    int PanelTab = 0;             // tab button of the panel on screen, 0..12
    int PanelModule = 0;          // template module of the panel on screen
};

// Where OutputScene is stored in ParameterStore.
inline constexpr int kOutputSceneModule = 0;
inline constexpr int kOutputSceneSlot = 86;

// The ControlModule for a ModuleAddr under the given selection; only the
// module part changes, never the slot:
//  - mic modules 3, 4: the active microphone, except slot 13 (the
//    microphone link, always kept in module 3's slot);
//  - echo modules 5, 6: the active effect, unless the reverb (7) is active;
//  - outputs 8..19: the active output, except the limiter (slots 12..15),
//    which lives in the left module of the main and surround pairs, and the
//    delay and level (slots 10, 11), whose right-channel controls are bound
//    to modules 10 and 14 and reach the right module of the scene;
//  - hint modules 22..24: the active hint module;
//  - every other module unchanged.
// A scene other than 1 counts as Sing.
int MapToActiveChannel(const ChannelSelection& selection, int moduleAddr);

// The other way round: the template addresses (ModuleAddr) that show the
// device address `controlModule` under the given selection; none when the
// channel is not the one selected.  At most a few.
int ShownAddressesOf(const ChannelSelection& selection, int controlModule, int out[4]);

// OutputScene as read from module 0 slot 86: 1 is Disco, anything else
// (0, a value of 2 or more, or a negative value) is Sing.
int OutputSceneFromStore(const ParameterStore& store);
