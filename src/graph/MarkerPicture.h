#pragma once
// The pictures of the graph's point markers: a round point with the band's
// number (16 x 16, bands 1..20) and a larger ring with "H" or "L" for the
// high-pass and low-pass crossover (24 x 24).  The digits and letters are
// drawn from a small built-in pixel font, so no font is needed.

#include <QImage>

inline constexpr int kBandMarkerSize = 16;
inline constexpr int kCrossoverMarkerSize = 24;

// slot 0..19: band marker with the number slot + 1; 20: high-pass; 21: low-pass.
QImage MarkerPicture(int slot);
int MarkerSize(int slot);
