#include "device/FactoryImage.h"

#include "model/ModuleLayout.h"
#include "model/StartupContent.h"

#include <array>

namespace FactoryImage {

namespace {

// (module, slot, value) entries laid over the start-up content.
struct Setting {
    int module, slot, value;
};

constexpr int kMidLevel = 100;   // 0..200 mix levels
constexpr int kMidVolume = 40;   // 0..80 volumes

constexpr std::array<const char*, 16> kModeNames = {"KTV", "Party", "Club", "Concert", "Ballad", "Rock"};
constexpr std::array<const char*, 16> kHintModeNames = {"Flat", "Bright", "Warm"};

void setLevels(ParameterImage& img)
{
    img.set(0, 3, 7);  // music pitch: centre of 0..14
    // Echo A/B and reverb: effect and direct level.
    for (int m : {5, 6, 7}) {
        img.set(m, 0, kMidLevel);
        img.set(m, 2, kMidLevel);
    }
    // Outputs (both scenes) and the recording output: music, microphone,
    // echo and reverb mix levels; outputs also their output level.
    for (int m = 8; m <= 20; ++m) {
        for (int s : {0, 2, 4, 8})
            img.set(m, s, kMidLevel);
    }
    for (int m = 8; m <= 19; ++m)
        img.set(m, 11, 60);
    // System volumes: normal, maximum and start-up volume of microphone,
    // music and effect, volume control enabled.
    for (int s = 0; s < 3; ++s) {
        img.set(25, s, kMidVolume);
        img.set(25, 3 + s, 80);
        img.set(25, 6 + s, kMidVolume);
    }
    img.set(25, 9, 1);
}

} // namespace

ParameterImage Image()
{
    // Built once; every box and mode slot starts from a copy.
    static const ParameterImage factory = [] {
        ParameterImage img;
        ApplyStartupContent(img);
        setLevels(img);
        return img;
    }();
    return factory;
}

ParameterImage ModeImage(int slot)
{
    ParameterImage img = Image();
    img.set(25, 1, 30 + 2 * slot);        // music normal volume
    img.set(0, 3, (3 + slot) % 15);      // music pitch 0..14
    img.set(30, 2, slot);
    return img;
}

ParameterImage HintModeImage(int slot)
{
    ParameterImage img = Image();
    for (int m = 22; m <= 24; ++m)
        img.set(m, EqSlotOf(m, 0, EqFieldGain), kEqDefaultGain + 5 * slot);
    img.set(30, 34, slot);
    return img;
}

QString ModeName(int slot)
{
    return slot >= 0 && slot < 16 && kModeNames[slot] ? QString::fromLatin1(kModeNames[slot]) : QString();
}

QString HintModeName(int slot)
{
    return slot >= 0 && slot < 16 && kHintModeNames[slot] ? QString::fromLatin1(kHintModeNames[slot]) : QString();
}

} // namespace FactoryImage
