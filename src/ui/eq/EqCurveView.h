#pragma once
// Two responses on the EQ graph's axes: the one a filter file asks for and
// the one the box will have, over the graph's own grid (10 Hz .. 24 kHz,
// +15 .. -27 dB) and with its coordinate mapping.  Painted; no input.

#include "graph/EqGraphRenderer.h"
#include "graph/FilterResponse.h"

#include <QString>
#include <QWidget>

class EqCurveView : public QWidget {
    Q_OBJECT
public:
    explicit EqCurveView(QWidget* parent = nullptr);

    void setCurves(const ResponseCurve& requested, const ResponseCurve& box);
    void clearCurves();
    void setLegend(const QString& requested, const QString& box);
    bool hasCurves() const { return m_hasCurves; }

    QSize sizeHint() const override { return {620, 250}; }

    static const QColor RequestedColor;
    static const QColor BoxColor;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EqGraphRenderer m_renderer;
    ResponseCurve m_requested {};
    ResponseCurve m_box {};
    bool m_hasCurves = false;
    QString m_legendRequested;
    QString m_legendBox;
};
