#pragma once
// The EQ graph picture (Image1), a first simple version: a dark grid over a
// logarithmic frequency axis (10 Hz .. 24 kHz) and a dB axis, and the sum of
// the curves of every EQ band and crossover of the shown template module,
// read from ViewImage.  The band curves are kept, so a change of one band
// recomputes only that band and the sum.

#include "graph/FilterResponse.h"
#include "ui/GraphView.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

class EditorContext;

class GraphImage : public QWidget, public GraphView {
    Q_OBJECT
public:
    explicit GraphImage(EditorContext& context, QWidget* parent = nullptr);

    // GraphView
    void redrawAll(int module) override;
    void redrawBand(int module, int band) override;

    // The live spectrum's pause switch (the "P" key).
    bool spectrumPaused() const { return m_spectrumPaused; }
    void setSpectrumPaused(bool on) { m_spectrumPaused = on; }
    void toggleSpectrumPaused() { m_spectrumPaused = !m_spectrumPaused; }

    int module() const { return m_module; }
    const ResponseCurve& sumCurve() const { return m_sum; }
    // The graph range in dB (symmetric around 0).
    static constexpr float kRangeDb = 24.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Curves of the module: its EQ bands, then high-pass and low-pass.
    int curveCount() const;
    void computeCurve(int index);
    void computeSum();
    void renderGrid();

    EditorContext& m_context;
    int m_module = -1;
    std::vector<ResponseCurve> m_curves;
    ResponseCurve m_sum {};
    QPixmap m_grid;
    bool m_spectrumPaused = false;
};
