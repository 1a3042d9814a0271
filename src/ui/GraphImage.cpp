/*
 * Draws the EQ response graph of one module: a cached grid pixmap with a logarithmic 10 Hz to 24
 * kHz axis and a ±kRangeDb axis, with one polyline of the summed curves over it. redrawAll sizes
 * m_curves for the module and computes each curve, and redrawBand recomputes only one. Either call
 * then rebuilds m_sum and schedules a repaint. paintEvent renders the grid again only when its
 * size no longer matches the widget.
 */
#include "ui/GraphImage.h"

#include "editor/EditorContext.h"
#include "model/FrequencyTable.h"
#include "model/ModuleLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(22, 24, 28);
const QColor kGridLine(52, 56, 64);
const QColor kGridStrong(78, 84, 94);
const QColor kAxisText(150, 154, 162);

constexpr int kLeftMargin = 34;
constexpr int kBottomMargin = 18;
constexpr int kTopMargin = 8;
constexpr int kRightMargin = 8;

} // namespace

GraphImage::GraphImage(EditorContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_sum.fill(0.0f);
}

int GraphImage::curveCount() const
{
    // EQ bands come first. A module with a high-pass band adds two crossover curves, high-pass
    // then low-pass, so 10 bands give 12 curves, with indices 10 and 11 for the crossovers.
    const CrossoverSlots x = CrossoverSlotsOf(m_module);
    return EqBandCountOf(m_module) + (x.highPassBand >= 0 ? 2 : 0);
}

void GraphImage::computeCurve(int index)
{
    // redrawBand passes its band unchecked, so an index beyond the curves is ignored here.
    if (index < 0 || index >= int(m_curves.size()))
        return;
    ResponseCurve& c = m_curves[size_t(index)];
    const ViewImage& v = m_context.view();
    const int bands = EqBandCountOf(m_module);
    if (index < bands) {
        const int type = v.get(m_module, EqSlotOf(m_module, index, EqFieldType));
        const int freq = v.get(m_module, EqSlotOf(m_module, index, EqFieldFreq));
        const int gain = v.get(m_module, EqSlotOf(m_module, index, EqFieldGain));
        const int qField = type == 1 ? EqFieldQ : EqFieldShelfQ;
        const int q = v.get(m_module, EqSlotOf(m_module, index, qField));
        const CurveCode code = CurveCode(std::clamp(type, 0, 3));
        // Stored gain is in fifths of a dB, offset by 24. A value of 120 gives 0 dB, 0 gives -24
        // dB and 240 gives +24 dB. The frequency is rounded to whole hertz.
        ComputeFilterCurve(c, code, int(std::lround(FrequencyHz(freq))), float(QValue(q)),
                           float(gain) / 5.0f - 24.0f);
        return;
    }
    const CrossoverSlots x = CrossoverSlotsOf(m_module);
    const bool high = index == bands;
    const int typeSlot = high ? x.highPassTypeSlot : x.lowPassTypeSlot;
    const int type = std::clamp(v.get(m_module, typeSlot), 0, 12);
    const int freq = v.get(m_module, typeSlot + 1);
    c.fill(0.0f);
    ComputeFilterCurve(c, high ? HighPassCode(type) : LowPassCode(type), int(std::lround(FrequencyHz(freq))), 1.0f,
                       0.0f);
}

void GraphImage::computeSum()
{
    // The curves are in dB, so adding them point by point gives the response of all filters in
    // series.
    m_sum.fill(0.0f);
    for (const ResponseCurve& c : m_curves)
        for (int k = 0; k < kCurvePoints; ++k)
            m_sum[size_t(k)] += c[size_t(k)];
}

void GraphImage::redrawAll(int module)
{
    m_module = module;
    // Zeroed curves replace those of the previous module, and std::max keeps a negative count from
    // wrapping in the size_t cast.
    m_curves.assign(size_t(std::max(0, curveCount())), ResponseCurve {});
    for (int i = 0; i < int(m_curves.size()); ++i)
        computeCurve(i);
    computeSum();
    update();
}

void GraphImage::redrawBand(int module, int band)
{
    // The cached curves belong to m_module, so a band of another module forces a full recompute.
    if (module != m_module) {
        redrawAll(module);
        return;
    }
    computeCurve(band);
    computeSum();
    update();
}

void GraphImage::resizeEvent(QResizeEvent*)
{
    // A null pixmap no longer matches the widget size, so the next paint renders the grid again.
    m_grid = QPixmap();
}

void GraphImage::renderGrid()
{
    m_grid = QPixmap(size());
    m_grid.fill(kBackground);
    QPainter p(&m_grid);
    const QRect plot = rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    // Frequency lines at 1-2-5 steps, labelled at the decades and some steps.
    const double span = std::log10(2400.0);
    // Multipliers 1 to 9 over the decades 10 to 10000 span 10 Hz to 90 kHz. The check below keeps
    // lines only up to 24 kHz, so the last decade draws just 10k and 20k.
    for (double decade = 10; decade <= 10000; decade *= 10) {
        for (int m = 1; m <= 9; ++m) {
            const double fHz = decade * m;
            if (fHz < 10 || fHz > 24000)
                continue;
            // The divisor span is log10(24000 / 10). This puts 10 Hz at the left edge and 1 kHz at
            // 2 / 3.38, about 0.59 of the width.
            const int x = plot.left() + int(std::lround((std::log10(fHz) - 1.0) / span * plot.width()));
            p.setPen(m == 1 ? kGridStrong : kGridLine);
            p.drawLine(x, plot.top(), x, plot.bottom());
            if (m == 1 || m == 2 || m == 5) {
                const QString t = fHz >= 1000 ? QStringLiteral("%1k").arg(fHz / 1000) : QString::number(fHz);
                p.setPen(kAxisText);
                p.drawText(QRect(x - 20, plot.bottom() + 2, 40, 14), Qt::AlignHCenter | Qt::AlignTop, t);
            }
        }
    }
    // dB lines every 6 dB.
    for (int db = -24; db <= 24; db += 6) {
        // +kRangeDb maps to the top and -kRangeDb to the bottom. For example, 6 dB lands at (24 -
        // 6) / 48 = 0.375 of the height.
        const int y = plot.top() + int(std::lround((kRangeDb - db) / (2 * kRangeDb) * plot.height()));
        p.setPen(db == 0 ? kGridStrong : kGridLine);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(kAxisText);
        p.drawText(QRect(0, y - 7, kLeftMargin - 4, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(db));
    }
    p.setPen(kGridStrong);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
}

void GraphImage::paintEvent(QPaintEvent*)
{
    if (m_grid.size() != size())
        renderGrid();
    QPainter p(this);
    p.drawPixmap(0, 0, m_grid);
    if (m_curves.empty())
        return;
    const QRect plot = rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(plot);
    QPainterPath path;
    for (int k = 0; k < kCurvePoints; ++k) {
        // Points are clamped to 2 dB beyond the range, so they fall just outside the clip
        // rectangle instead of far off it.
        const float db = std::clamp(m_sum[size_t(k)], -kRangeDb - 2, kRangeDb + 2);
        const double x = plot.left() + double(k) / CurvePointMax * plot.width();
        const double y = plot.top() + (kRangeDb - db) / (2 * kRangeDb) * plot.height();
        if (k == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    // ApplyOperationMode sets this colour in the view state, and each repaint reads it afresh.
    const QColor color = QColor::fromRgb(QRgb(m_context.viewState().curveColor));
    p.setPen(QPen(color, 1.6));
    p.drawPath(path);
}
