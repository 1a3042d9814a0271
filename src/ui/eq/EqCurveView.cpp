/*
 * Paints two response curves over a cached grid image, with a dotted 0 dB line and a legend. The
 * grid and the gain-to-y mapping both come from EqGraphRenderer. Curves are drawn only after
 * setCurves and until clearCurves. The setters just store their values and schedule a repaint.
 */
#include "ui/eq/EqCurveView.h"

#include <QPainter>
#include <QPainterPath>

const QColor EqCurveView::RequestedColor {120, 200, 255};
const QColor EqCurveView::BoxColor {246, 152, 62};

EqCurveView::EqCurveView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(360, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void EqCurveView::setCurves(const ResponseCurve& requested, const ResponseCurve& box)
{
    m_requested = requested;
    m_box = box;
    m_hasCurves = true;
    update();
}

void EqCurveView::clearCurves()
{
    m_hasCurves = false;
    update();
}

void EqCurveView::setLegend(const QString& requested, const QString& box)
{
    m_legendRequested = requested;
    m_legendBox = box;
    update();
}

void EqCurveView::paintEvent(QPaintEvent*)
{
    // On each paint the renderer is rebuilt only when its image size differs from the widget's, so
    // the grid and geometry used below match the current size.
    if (m_renderer.image().size() != size())
        m_renderer.resize(width(), height());
    QPainter p(this);
    p.drawImage(0, 0, m_renderer.savedGrid());
    const GraphGeometry& g = m_renderer.geometry();

    // The 0 dB line, a little brighter than the grid.
    p.setPen(QPen(kGraphBrightGrid, 1, Qt::DotLine));
    const double zero = g.GainToY(0.0);
    p.drawLine(QPointF(0, zero), QPointF(width(), zero));

    if (m_hasCurves) {
        p.setRenderHint(QPainter::Antialiasing);
        auto path = [&](const ResponseCurve& c) {
            QPainterPath out;
            const double pitch = g.pitch();
            for (int k = 0; k < kCurvePoints; ++k) {
                // Point k sits at x = k × pitch, and its y comes from the same gain mapping as the
                // grid and the 0 dB line.
                const QPointF pt(k * pitch, g.GainToY(c[size_t(k)]));
                if (k == 0)
                    out.moveTo(pt);
                else
                    out.lineTo(pt);
            }
            return out;
        };
        p.setPen(QPen(RequestedColor, 2.4));
        p.drawPath(path(m_requested));
        p.setPen(QPen(BoxColor, 1.4, Qt::DashLine));
        p.drawPath(path(m_box));
    }

    // Legend at the top left.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    int y = 6 + fm.ascent();
    // Each entry is a short line in the curve's colour and style, followed by its text. An empty
    // text skips the entry without advancing y, so the next entry takes its place at the top.
    auto legend = [&](const QColor& color, Qt::PenStyle style, const QString& text) {
        if (text.isEmpty())
            return;
        p.setPen(QPen(color, 2, style));
        p.drawLine(8, y - fm.ascent() / 2, 30, y - fm.ascent() / 2);
        p.setPen(QColor(220, 220, 220));
        p.drawText(36, y, text);
        y += fm.height();
    };
    legend(RequestedColor, Qt::SolidLine, m_legendRequested);
    legend(BoxColor, Qt::DashLine, m_legendBox);
}
