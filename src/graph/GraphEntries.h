#pragma once
// The entries the EQ graph shows for one channel: its EQ bands (entries
// 0..n-1), then its high-pass (entry n) and low-pass (entry n+1) crossover
// when the module has them.  Each entry holds what its curve is computed
// from and the curve itself, so that one entry can be recomputed while the
// others keep their last curves for the sum.

#include "graph/FilterResponse.h"
#include "model/ParameterStore.h"

#include <array>

inline constexpr int kGraphEntryCount = 22;
inline constexpr int kGraphAllEntries = 100;  // selector: every entry
inline constexpr int kHighPassMarkerSlot = 20;
inline constexpr int kLowPassMarkerSlot = 21;

struct GraphEntry {
    int code = 0;           // CurveCode: band type, 100 + high-pass type, 200 + low-pass type
    float frequency = 1000;  // Hz
    float gain = 0;          // dB
    float q = 1;
    ResponseCurve curve {};
};

using GraphEntryTable = std::array<GraphEntry, kGraphEntryCount>;

// Fills the entries of `module` from the shown image: one entry (selector
// 0..99) or all (selector 100).  auxFirstGroupHidden: on the AUX module, the
// first group of bands (1-3) is not the one being edited, so its codes
// become 0; otherwise the second group's codes do.
// Returns n - 1 + 100 * c: n the band count, c = 2 for a module with
// crossovers, else 0 (0 for a module without bands).
int LoadGraphEntries(GraphEntryTable& table, const ViewImage& view, int selector, int module,
                     bool auxFirstGroupHidden = false);

// Recomputes the curve of one entry from its code, frequency (rounded to
// whole hertz), Q and gain.
void ComputeEntryCurve(GraphEntry& entry);

// The AUX tone control module: its six bands come in two groups of three.
inline constexpr int kAuxGraphModule = 21;
