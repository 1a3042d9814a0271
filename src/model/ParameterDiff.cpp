/*
 * Compares two parameter images module by module. It reads each selected module's transferred
 * slots into two buffers and collects the addresses of differing slots, in ascending order.
 */
#include "model/ParameterDiff.h"

#include "model/ModuleLayout.h"

#include <array>

QList<int> ParameterDiff(const ParameterImage& a, const ParameterImage& b, ModuleSet modules)
{
    QList<int> out;
    std::array<int32_t, kSlotsPerModule> ra {}, rb {};
    for (int m = 0; m < kModuleCount; ++m) {
        // Modules outside the set, and modules with no transferred slots, are skipped.
        if (!(modules & (ModuleSet(1) << m)))
            continue;
        const int n = SlotCountOf(m);
        if (n <= 0)
            continue;
        a.getRun(m, 0, std::span<int32_t>(ra.data(), size_t(n)));
        b.getRun(m, 0, std::span<int32_t>(rb.data(), size_t(n)));
        for (int s = 0; s < n; ++s)
            if (ra[size_t(s)] != rb[size_t(s)])
                out.append(AddressOf(m, s));
    }
    return out;
}
