#pragma once
// What the emulated box holds when it leaves the factory: its parameter
// image, the names of its preset mode slots, its passwords and identity.

#include "model/ParameterStore.h"

#include <QByteArray>
#include <QString>

namespace FactoryImage {

// The start-up content (low-pass filters open, EQ bands at their defaults,
// inputs and hint-mode settings) plus mid-range levels and volumes, the
// music pitch at its centre and the volume control enabled.
ParameterImage Image();

// Image stored in full mode slot n at the factory: the factory image with a
// few levels changed per slot so that recalling a slot is visible.
ParameterImage ModeImage(int slot);
// Image stored in hint mode slot n: the factory image with the first band
// of each hint EQ raised by n dB (only modules 22..24 of it are used).
ParameterImage HintModeImage(int slot);

// Names of the preset slots; empty for the unnamed ones.
QString ModeName(int slot);
QString HintModeName(int slot);

inline const QString kPanelPassword = QStringLiteral("1234");
inline const QString kManagerPassword = QStringLiteral("888888");
// Four identity bytes, shown by the PC as "51D50724".
inline const QByteArray kIdentity = QByteArray::fromHex("51D50724");

} // namespace FactoryImage
