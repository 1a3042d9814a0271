#include "ui/access/TabOrder.h"

#include "model/ModuleLayout.h"
#include "ui/binding/ControlBinding.h"

#include <QSet>
#include <QWidget>

namespace {

bool TakesTab(const QWidget* w) { return w && (w->focusPolicy() & Qt::TabFocus); }

struct BandStops {
    QList<QWidget*> stops;     // type cells, frequency, gain bar, gain, Q
    QWidget* strip = nullptr;  // what holds the band's column
};

// The Tab stops of each band of a module; a control already in `taken`
// (bound twice, or shared with another module) keeps its first place.
QList<BandStops> StopsOf(const ControlBindingTable& table, int module, QSet<QWidget*>& taken)
{
    QList<BandStops> out;
    if (!IsModule(module))
        return out;
    for (int band = 0; band < EqBandCountOf(module); ++band) {
        BandStops b;
        auto add = [&](QWidget* w) {
            if (TakesTab(w) && !taken.contains(w)) {
                taken.insert(w);
                b.stops.append(w);
            }
        };
        const auto* type = table.find(module * 256 + EqSlotOf(module, band, EqFieldType));
        const auto* freq = table.find(module * 256 + EqSlotOf(module, band, EqFieldFreq));
        const auto* gain = table.find(module * 256 + EqSlotOf(module, band, EqFieldGain));
        const auto* q = table.find(module * 256 + EqSlotOf(module, band, EqFieldQ));
        if (type) {
            add(type->primary);
            for (QWidget* cell : type->choices)
                add(cell);
        }
        if (freq) {
            add(freq->primary);
            if (freq->primary && freq->primary->parentWidget())
                b.strip = freq->primary->parentWidget()->parentWidget();
        }
        if (gain) {
            add(gain->choices[0]);  // the gain bar above the edit
            add(gain->primary);
        }
        if (q)
            add(q->primary);
        out.append(b);
    }
    return out;
}

void Chain(QWidget* a, QWidget* b)
{
    if (a && b && a != b && a->window() == b->window())
        QWidget::setTabOrder(a, b);
}

} // namespace

QList<QWidget*> BandTabChain(const ControlBindingTable& table, int module)
{
    QSet<QWidget*> taken;
    QList<QWidget*> chain;
    for (const BandStops& b : StopsOf(table, module, taken))
        chain += b.stops;
    return chain;
}

int SetBandTabOrder(const ControlBindingTable& table)
{
    int placed = 0;
    QSet<QWidget*> taken;
    for (int module = 0; module < kBindingModules; ++module) {
        const QList<BandStops> bands = StopsOf(table, module, taken);
        for (int i = 0; i < bands.size(); ++i) {
            const QList<QWidget*>& stops = bands[i].stops;
            for (int j = 1; j < stops.size(); ++j)
                Chain(stops[j - 1], stops[j]);
            placed += int(stops.size());
            // The next band of the same strip follows; a band in a group of
            // its own (a dynamic EQ section) keeps the group's other
            // controls before it.
            if (i + 1 < bands.size() && !stops.isEmpty() && !bands[i + 1].stops.isEmpty() && bands[i].strip
                && bands[i].strip == bands[i + 1].strip)
                Chain(stops.last(), bands[i + 1].stops.first());
        }
    }
    return placed;
}
