#include "model/ChannelSelection.h"

#include "model/ModuleLayout.h"

namespace {

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Left module of the pair the active output belongs to, for the parameters
// that the main and surround groups keep in one module per pair (limiter,
// left delay and level); the center and sub keep their own.
int pairedOutputModule(int activeOutput, int scene)
{
    if (inRange(activeOutput, 8, 11))
        return 8 + scene;
    if (inRange(activeOutput, 12, 15))
        return 12 + scene;
    return activeOutput;
}

int mapOutputModule(const ChannelSelection& sel, int m, int s)
{
    const int scene = sel.OutputScene == SceneDisco ? SceneDisco : SceneSing;
    const int active = sel.ActiveOutputModule;

    if (inRange(s, 12, 15))
        return pairedOutputModule(active, scene);

    if (s == 10 || s == 11) {
        if (m == 9)
            return 8 + scene;
        if (inRange(m, 10, 11))
            return 10 + scene;
        if (inRange(m, 12, 13))
            return 12 + scene;
        if (inRange(m, 14, 15))
            return 14 + scene;
        return pairedOutputModule(active, scene);  // m = 8 or 16..19
    }
    return active;
}

} // namespace

int MapToActiveChannel(const ChannelSelection& selection, int moduleAddr)
{
    int m = ModuleOfAddress(moduleAddr);
    const int s = SlotOfAddress(moduleAddr);

    if (m == 3 || m == 4) {
        if (s != 13)
            m = selection.ActiveMicModule;
    } else if (m == 5 || m == 6) {
        if (selection.ActiveEffectModule != 7)
            m = selection.ActiveEffectModule;
    } else if (inRange(m, 8, 19)) {
        m = mapOutputModule(selection, m, s);
    } else if (inRange(m, 22, 24)) {
        m = selection.ActiveHintModule;
    } else {
        return moduleAddr;
    }
    return AddressOf(m, s);
}

int OutputSceneFromStore(const ParameterStore& store)
{
    return store.get(kOutputSceneModule, kOutputSceneSlot) == SceneDisco ? SceneDisco : SceneSing;
}

int ShownAddressesOf(const ChannelSelection& selection, int controlModule, int out[4])
{
    const int slot = controlModule & 0xFF;
    int n = 0;
    for (int t : kTemplateModules) {
        const int shown = t * 256 + slot;
        if (MapToActiveChannel(selection, shown) == controlModule && n < 4)
            out[n++] = shown;
    }
    // Right-channel delay and level are bound to modules 10 and 14.
    for (int t : {10, 14}) {
        const int shown = t * 256 + slot;
        if ((slot == 10 || slot == 11) && MapToActiveChannel(selection, shown) == controlModule && n < 4)
            out[n++] = shown;
    }
    return n;
}
