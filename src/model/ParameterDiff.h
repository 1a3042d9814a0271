#pragma once
// The parameters whose values differ between two images: over the
// transferred slots of each module (slots 0..slot count - 1), optionally
// only in a chosen set of modules.  Used to compare the box with a mode
// file or a snapshot and to send only what differs.

#include "model/ParameterStore.h"

#include <QList>

#include <cstdint>
#include <initializer_list>

// A set of modules 0..30, bit m for module m.
using ModuleSet = uint32_t;
inline constexpr ModuleSet kEveryModule = (ModuleSet(1) << kModuleCount) - 1;

constexpr ModuleSet ModuleSetOf(std::initializer_list<int> modules)
{
    ModuleSet s = 0;
    for (int m : modules)
        if (m >= 0 && m < kModuleCount)
            s |= ModuleSet(1) << m;
    return s;
}

// Modules first..last (inclusive), clipped to 0..30.
constexpr ModuleSet ModuleRange(int first, int last)
{
    ModuleSet s = 0;
    for (int m = first < 0 ? 0 : first; m <= last && m < kModuleCount; ++m)
        s |= ModuleSet(1) << m;
    return s;
}

// The addresses (module * 256 + slot), ascending, whose values differ
// between a and b over the transferred slots of the modules in `modules`.
QList<int> ParameterDiff(const ParameterImage& a, const ParameterImage& b, ModuleSet modules = kEveryModule);
