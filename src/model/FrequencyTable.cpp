/*
 * Maps frequency and Q table indices to values and display text, clamping out-of-range indices to
 * the table ends.
 */
#include "model/FrequencyTable.h"

#include <algorithm>

float FrequencyHz(int index)
{
    return kFrequencyTable[std::clamp(index, 0, kFrequencyCount - 1)];
}

QString FrequencyText(int index)
{
    const float hz = FrequencyHz(index);
    // One decimal below 1 kHz and none above, so a value of 500 reads "500.0" and 2000 reads
    // "2000".
    return QString::number(double(hz), 'f', hz < 1000.0f ? 1 : 0);
}

double QValue(int index)
{
    return kQTable[std::clamp(index, 0, kQCount - 1)];
}

QString QText(int index)
{
    return QString::number(QValue(index), 'f', 2);
}
