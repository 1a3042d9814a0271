#pragma once
// What the panels ask of the EQ graph.  The graph area implements it; until
// it exists (and in tests) the calls are only counted.

class GraphView {
public:
    virtual ~GraphView() = default;
    // All curves of a template module (PanelModule) again.
    virtual void redrawAll(int module) = 0;
    // One band's curve (or a crossover's: band = band count, band count + 1)
    // and the sum curve.
    virtual void redrawBand(int module, int band) = 0;
};
