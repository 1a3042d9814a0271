#pragma once
// Copying a channel's EQ onto other channels: which parts (the bands, the
// high-pass and low-pass pair, the dynamic EQ), which targets take them and
// the device writes that change each target.  A target that cannot take
// every chosen part whole (another band count, no crossovers, a crossover
// frequency past its range, no dynamic EQ) is refused as a whole and
// written nothing.

#include "editor/ParameterEdit.h"
#include "model/ParameterStore.h"

#include <QList>

#include <vector>

struct CopyEqParts {
    bool bands = true;
    bool crossovers = false;
    bool dynamicEq = false;
    bool any() const { return bands || crossovers || dynamicEq; }
};

enum class CopyEqRefusal { None, BandCount, NoCrossovers, CrossoverRange, NoDynamicEq };

struct CopyEqTarget {
    int module = -1;
    CopyEqRefusal refusal = CopyEqRefusal::None;
    QList<ParameterEdit> edits;  // only the addresses whose value changes
};

struct CopyEqPlan {
    int source = -1;
    std::vector<CopyEqTarget> targets;
    // Every edit of the accepted targets, in target order.
    QList<ParameterEdit> edits() const;
    int refusedCount() const;
};

// The module of the dynamic EQ that belongs to a channel; -1 when it has none.
int DynamicEqModuleOf(int module);

// The channels an EQ can be copied to from `source`: every module with EQ
// bands and a page of its own, except the source.
QList<int> CopyEqCandidates(int source);

CopyEqPlan PlanCopyEq(const ParameterStore& store, int source, const QList<int>& targets, const CopyEqParts& parts);
