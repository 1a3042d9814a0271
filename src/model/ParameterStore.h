#pragma once
// The parameter images: 31 modules x 165 signed 32-bit slots.
//
// ParameterStore is the device image, indexed by the ControlModule address of
// the channel really meant; ViewImage has the same shape and holds what the
// panels show, indexed by the template address (ModuleAddr).  Both are
// ParameterImage objects.
//
// Every accessor is bounds-safe: a read outside the image gives 0, a write
// outside it is dropped and counted (droppedWrites()), never a memory fault.

#include <array>
#include <cstdint>
#include <span>

constexpr int kModuleCount = 31;   // modules 0..30
constexpr int kSlotsPerModule = 165;  // slots 0..164

// Address of a parameter: module * 256 + slot.
constexpr int AddressOf(int module, int slot) { return module * 256 + slot; }
constexpr int ModuleOfAddress(int address) { return address / 256; }
constexpr int SlotOfAddress(int address) { return address % 256; }

constexpr bool IsStoreSlot(int module, int slot)
{
    return module >= 0 && module < kModuleCount && slot >= 0 && slot < kSlotsPerModule;
}

class ParameterImage {
public:
    ParameterImage() { clear(); }

    int32_t get(int module, int slot) const
    {
        return IsStoreSlot(module, slot) ? m_values[index(module, slot)] : 0;
    }
    // Returns false (and counts a drop) when (module, slot) lies outside.
    bool set(int module, int slot, int32_t value)
    {
        if (!IsStoreSlot(module, slot)) {
            ++m_dropped;
            return false;
        }
        m_values[index(module, slot)] = value;
        return true;
    }

    int32_t at(int address) const { return get(ModuleOfAddress(address), SlotOfAddress(address)); }
    bool setAt(int address, int32_t value)
    {
        if (address < 0) {
            ++m_dropped;
            return false;
        }
        return set(ModuleOfAddress(address), SlotOfAddress(address), value);
    }

    // Writes values to consecutive slots from firstSlot on.  The part that
    // would fall outside the module is dropped (each value counted); returns
    // the number of values written.
    int setRun(int module, int firstSlot, std::span<const int32_t> values);

    // Copies `count` slots from firstSlot on into out (0 for slots outside).
    void getRun(int module, int firstSlot, std::span<int32_t> out) const;

    void clear()
    {
        m_values.fill(0);
        m_dropped = 0;
    }
    void fill(int32_t v) { m_values.fill(v); }

    // Number of writes dropped because they fell outside the image.
    uint64_t droppedWrites() const { return m_dropped; }
    void resetDroppedWrites() { m_dropped = 0; }

    bool sameValues(const ParameterImage& other) const { return m_values == other.m_values; }

private:
    static constexpr int index(int module, int slot) { return module * kSlotsPerModule + slot; }

    std::array<int32_t, kModuleCount * kSlotsPerModule> m_values {};
    uint64_t m_dropped = 0;
};

using ParameterStore = ParameterImage;
using ViewImage = ParameterImage;
