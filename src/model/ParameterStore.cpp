/*
 * Block transfers over one module of a ParameterImage: each element goes through the
 * bounds-checked set or get, so a run past slot 164 drops the extra writes and reads 0.
 */
#include "model/ParameterStore.h"

int ParameterImage::setRun(int module, int firstSlot, std::span<const int32_t> values)
{
    int written = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (set(module, firstSlot + int(i), values[i]))
            ++written;
    }
    return written;
}

void ParameterImage::getRun(int module, int firstSlot, std::span<int32_t> out) const
{
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = get(module, firstSlot + int(i));
}
