#pragma once
// The EQ graph picture (Image1) with its point markers and value label:
// the entries of the channel on screen (GraphEntryTable), the redraw of one
// or all of them (RedrawEqGraph) on the painted image, the markers EP1..EP20,
// HPF and LPF moved to their points, EQlabel with the values of the entry
// edited last, and the spectrum state (on, frozen, low floor) with its
// drawing.  It follows the editor's changes: the bands an edit touched are
// drawn again once the events of the moment are done (one redraw however
// many changes came).  The painting itself is EqGraphRenderer's.
//
// One point is the chosen one: the marker last pressed or chosen from the
// keyboard, the entry whose values the label shows, the band whose EQ edit
// took the focus on the page.  It is ringed on the image; with the keyboard
// focus (GraphKeyboard) the image shows a focus frame.

#include "graph/EqGraphRenderer.h"
#include "graph/GraphEntries.h"
#include "editor/ParameterEdit.h"
#include "graph/SpectrumAnalyzer.h"
#include "ui/graph/GraphView.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <array>

class ChannelPanels;
class GraphMarker;
class QLabel;

struct SpectrumState {
    bool deviceAvailable = true;
    bool on = false;
    bool frozen = false;   // the P key: copying of recorded blocks suspended
    bool lowFloor = false;
    int ticks = 0;
};

class GraphImage : public QWidget, public GraphView {
    Q_OBJECT
public:
    GraphImage(ChannelPanels& panels, QWidget* parent = nullptr);

    // GraphView
    void redrawAll(int module) override { RedrawEqGraph(kGraphAllEntries, module); }
    void redrawBand(int module, int band) override { RedrawEqGraph(band, module); }

    void RedrawEqGraph(int selector, int module);
    // 1: the image was resized (grid painted again); 2: erase to the grid.
    void PaintGraphGrid(int mode);
    // Whether a redraw of edited bands waits for the event loop.
    bool redrawPending() const { return m_pendingTimer.isActive(); }

    int module() const { return m_module; }
    const GraphEntryTable& entries() const { return m_entries; }
    const EqGraphRenderer& renderer() const { return m_renderer; }
    const GraphGeometry& geometry() const { return m_renderer.geometry(); }
    GraphMarker* marker(int slot) const { return m_markers[size_t(slot)]; }
    QLabel* eqLabel() const { return m_label; }
    // Controls a drag commits to: the frequency and gain edits of a band
    // entry, the frequency pane of a crossover (slots 20, 21 too).
    QWidget* frequencyControl(int slot) const;
    QWidget* gainControl(int slot) const;
    int redrawCount() const { return m_redraws; }

    // The chosen point: a marker slot 0..21 whose marker shows, or -1.
    int chosenSlot() const;
    void setChosenSlot(int slot);
    // The label of the entry a marker slot stands for, as after its edit.
    void showLabelOf(int slot);
    // The entry of the graph table a marker slot stands for (-1: none).
    int entryOfSlot(int slot) const;

    // Set by the point editing while a marker is dragged: redraws leave the
    // markers where the mouse put them.
    void setDragging(bool on) { m_dragging = on; }
    bool dragging() const { return m_dragging; }

    // The spectrum.
    SpectrumState& spectrum() { return m_spectrum; }
    SpectrumAnalyzer& analyzer() { return m_analyzer; }
    // A recorded block: kept when the spectrum is on, not frozen and no
    // marker is dragged.
    void recordBlock(const QByteArray& block);
    // Erase, bars of the last analysis, the sum curve again.
    void drawSpectrumFrame();
    bool spectrumPaused() const { return m_spectrum.frozen; }
    void setSpectrumPaused(bool on) { m_spectrum.frozen = on; }
    void toggleSpectrumPaused() { m_spectrum.frozen = !m_spectrum.frozen; }

signals:
    // The image got a new size (the axis labels and drag steps follow).
    void resized();
    // Another point became the chosen one (-1: none).
    void chosenChanged(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool auxFirstGroupHidden() const;
    void recordControls(int module, int result);
    void placeMarker(int slot, double frequency, double gain);
    void showLabel(int entry, int bands);
    void drawCurve();
    // The bands of the module on screen a change touched wait for one redraw.
    void noteChanges(const QList<ParameterChange>& changes);
    void drawPendingBands();
    // The page's EQ edit that took the focus makes its band the chosen point.
    void followFocus(QWidget* now);

    ChannelPanels& m_panels;
    EqGraphRenderer m_renderer;
    SpectrumAnalyzer m_analyzer;
    SpectrumState m_spectrum;
    GraphEntryTable m_entries {};
    std::array<QWidget*, kGraphEntryCount> m_frequencyControls {};
    std::array<QWidget*, kGraphEntryCount> m_gainControls {};
    std::array<GraphMarker*, kGraphEntryCount> m_markers {};
    QLabel* m_label = nullptr;
    int m_module = -1;
    int m_lastEntry = -1;
    int m_bandEntries = 0;  // entries before the crossovers
    int m_chosen = -1;
    QList<int> m_pendingBands;  // in the order of the changes; the last one shows its label
    QTimer m_pendingTimer;
    int m_redraws = 0;
    bool m_dragging = false;
};
