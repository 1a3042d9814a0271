/*
 * Works out, without changing anything, which parameter edits would copy EQ from one channel to
 * others. PlanCopyEq runs planTarget for each target. A target is either refused with one reason
 * and no edits, or accepted with an edit for every slot whose value differs from the source's.
 * CopyEqPlan then joins the accepted edits and counts the refusals for the dialog.
 */
#include "ui/eq/CopyEqPlan.h"

#include "graph/EqExchange.h"
#include "model/ModuleLayout.h"

namespace {

// Slots of the dynamic EQ's three sections (trigger, band, threshold,
// attack, release, ratio).
constexpr int kDynamicFirstSlot = 1;
constexpr int kDynamicLastSlot = 30;

// Skips values that already match, so copying onto an identical channel yields no edits.
void addChange(const ParameterStore& store, QList<ParameterEdit>& edits, int module, int slot, int value)
{
    if (store.get(module, slot) != value)
        edits.append({AddressOf(module, slot), value});
}

CopyEqTarget planTarget(const ParameterStore& store, const EqChannelInfo& from, int module, const CopyEqParts& parts)
{
    CopyEqTarget t;
    t.module = module;
    const std::optional<EqChannelInfo> to = EqChannelInfoOf(module);
    // Checks run in the order bands, crossovers, dynamic EQ, and the first one that fails is the
    // only reason reported. Edits are built only after every check passes, so a refused target
    // carries none.
    if (parts.bands && (!to || to->bandCount != from.bandCount)) {
        t.refusal = CopyEqRefusal::BandCount;
        return t;
    }
    if (parts.crossovers) {
        if (!to || !to->crossovers || !from.crossovers) {
            t.refusal = CopyEqRefusal::NoCrossovers;
            return t;
        }
        for (int slot : {from.highPassTypeSlot, from.lowPassTypeSlot}) {
            // The slot after each type slot holds that filter's frequency index; a source index
            // above the target's maximum refuses the target rather than clamping the value.
            if (store.get(from.module, slot + 1) > to->crossoverMaxFrequencyIndex) {
                t.refusal = CopyEqRefusal::CrossoverRange;
                return t;
            }
        }
    }
    const int fromDynamic = DynamicEqModuleOf(from.module);
    const int toDynamic = DynamicEqModuleOf(module);
    if (parts.dynamicEq && (fromDynamic < 0 || toDynamic < 0)) {
        t.refusal = CopyEqRefusal::NoDynamicEq;
        return t;
    }

    if (parts.bands) {
        // Slots are looked up per module with EqSlotOf, so each band field lands in the target's
        // own slot even where the two layouts differ.
        for (int b = 0; b < from.bandCount; ++b)
            for (int f = EqFieldType; f <= EqFieldShelfQ; ++f)
                addChange(store, t.edits, module, EqSlotOf(module, b, f), store.get(from.module, EqSlotOf(from.module, b, f)));
    }
    if (parts.crossovers) {
        const std::pair<int, int> pairs[] = {{from.highPassTypeSlot, to->highPassTypeSlot},
                                             {from.lowPassTypeSlot, to->lowPassTypeSlot}};
        for (const auto& [src, dst] : pairs) {
            addChange(store, t.edits, module, dst, store.get(from.module, src));
            addChange(store, t.edits, module, dst + 1, store.get(from.module, src + 1));
        }
    }
    if (parts.dynamicEq) {
        for (int s = kDynamicFirstSlot; s <= kDynamicLastSlot; ++s)
            addChange(store, t.edits, toDynamic, s, store.get(fromDynamic, s));
    }
    return t;
}

} // namespace

QList<ParameterEdit> CopyEqPlan::edits() const
{
    QList<ParameterEdit> all;
    for (const CopyEqTarget& t : targets)
        if (t.refusal == CopyEqRefusal::None)
            all += t.edits;
    return all;
}

int CopyEqPlan::refusedCount() const
{
    int n = 0;
    for (const CopyEqTarget& t : targets)
        n += t.refusal != CopyEqRefusal::None;
    return n;
}

// Only module 0 has a dynamic EQ, held in module 2; every other module gets -1, which planTarget
// treats as none.
int DynamicEqModuleOf(int module) { return module == 0 ? 2 : -1; }

QList<int> CopyEqCandidates(int source)
{
    QList<int> out;
    for (int m = 0; m < int(kModuleTable.size()); ++m) {
        // Module 1 (the second music set) has no page of its own.
        if (m == source || m == 1 || !EqChannelInfoOf(m))
            continue;
        out << m;
    }
    return out;
}

CopyEqPlan PlanCopyEq(const ParameterStore& store, int source, const QList<int>& targets, const CopyEqParts& parts)
{
    CopyEqPlan plan;
    plan.source = source;
    const std::optional<EqChannelInfo> from = EqChannelInfoOf(source);
    // An unknown source yields an empty plan, which the dialog reports as nothing chosen.
    if (!from)
        return plan;
    for (int m : targets) {
        // A target equal to the source is dropped, so it counts as neither accepted nor refused.
        if (m == source)
            continue;
        plan.targets.push_back(planTarget(store, *from, m, parts));
    }
    return plan;
}
