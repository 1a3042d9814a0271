#pragma once
// The modules by name and the fixed parameter addresses (module * 256 +
// slot) the windows read and write outside the generated panels: link
// states, the music mode and scene, the input source, the system settings.

#include "model/ParameterStore.h"

// Modules of the parameter image (see kModuleTable for their slots).
enum Module : int {
    ModuleMusic = 0,
    ModuleMusicSet2 = 1,
    ModuleDynamicEq = 2,
    ModuleMicA = 3,
    ModuleMicB = 4,
    ModuleEchoA = 5,
    ModuleEchoB = 6,
    ModuleReverb = 7,
    ModuleMainLeft = 8,
    ModuleMainRight = 10,
    ModuleSurroundLeft = 12,
    ModuleSurroundRight = 14,
    ModuleCenter = 16,
    ModuleSub = 18,
    ModuleRecording = 20,
    ModuleAux = 21,
    ModuleHintMusic = 22,
    ModuleHintMic1 = 23,
    ModuleHintMic2 = 24,
    ModuleVolumes = 25,
    ModuleCommands = 26,
    ModuleSystem = 30,
};

namespace Address {
constexpr int Pitch = AddressOf(ModuleMusic, 3);           // music pitch, also reported by the box
constexpr int MusicLink = AddressOf(ModuleMusic, 8);       // 1: music EQ sets linked
constexpr int OperationMode = AddressOf(ModuleMusic, 85);  // 0 automatic, otherwise manual
constexpr int OutputScene = AddressOf(ModuleMusic, 86);    // 0 Sing, 1 Disco
constexpr int InputSource = AddressOf(ModuleMusic, 88);    // 0..5
constexpr int MainLink = AddressOf(ModuleMusic, 89);       // 1: main left and right linked
constexpr int SurroundLink = AddressOf(ModuleMusic, 90);   // 1: surround left and right linked
constexpr int MicLink = AddressOf(ModuleMicA, 13);         // 1: mic A and B linked
constexpr int SeparateLeftRight = AddressOf(ModuleSystem, 3);  // 0: left and right outputs apart
constexpr int PanelLock = AddressOf(ModuleSystem, 4);       // 1: the panel lock screen is on
constexpr int UserManager = AddressOf(ModuleSystem, 8);     // 0 user, 1 manager
constexpr int HintLoad = AddressOf(ModuleSystem, 21);      // 0: the hint load group is shown
constexpr int VolumeRun = AddressOf(ModuleVolumes, 9);
} // namespace Address
