/*
 * Keeps the graph picture of one module. RedrawEqGraph loads the module's entries from the view,
 * computes their curves, moves the markers, shows or hides the value label and paints grid,
 * spectrum bars and sum curve into the renderer's image; paintEvent copies that image to the
 * screen with a ring around the chosen point and a focus frame. Edits from the editor are gathered
 * by band in noteChanges and drawn in one pass from a zero-interval single-shot timer, and a full
 * redraw drops whatever is still waiting. Recorded audio blocks feed the analyzer, and a focus
 * move to an EQ edit of the shown module makes its band the chosen point.
 */
#include "ui/graph/GraphImage.h"

#include "editor/EditorContext.h"
#include "model/ModuleLayout.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/graph/GraphMarker.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/Palette.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace {

// RedrawEqGraph returns at once for any module from this number up.
constexpr int kFirstDeviceModule = 25;  // modules from here on have no graph

QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

GraphImage::GraphImage(ChannelPanels& panels, QWidget* parent) : QWidget(parent), m_panels(panels)
{
    // paintEvent covers the widget with the renderer's image, so Qt need not erase behind it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keyboard reaches the points through the image (GraphKeyboard); a
    // click on it or on a marker gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Markers start hidden; the full pass of RedrawEqGraph decides which of them show.
    for (int slot = 0; slot < kGraphEntryCount; ++slot) {
        m_markers[size_t(slot)] = new GraphMarker(slot, this);
        m_markers[size_t(slot)]->hide();
    }
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("EQlabel"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, QColor(226, 40, 40));
    m_label->setPalette(pal);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_label->hide();
    // The renderer is at least 2 by 2 even before the layout gives the widget a size;
    // PaintGraphGrid clamps the same way.
    m_renderer.resize(std::max(width(), 2), std::max(height(), 2), devicePixelRatioF());

    // With interval 0 the timer fires once the events of the moment are done, so every change
    // noted before then shares one redraw.
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(0);
    connect(&m_pendingTimer, &QTimer::timeout, this, &GraphImage::drawPendingBands);
    connect(&panels.context(), &EditorContext::parametersEdited, this,
            [this](const QList<ParameterChange>& changes, EditOrigin) { noteChanges(changes); });
    // Every focus change in the application arrives here; followFocus ignores all but EQ edits of
    // the shown module.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

int GraphImage::chosenSlot() const
{
    // A hidden marker reads as no choice, while m_chosen keeps the slot, so the choice comes back
    // once its marker shows again.
    if (m_chosen < 0 || m_chosen >= kGraphEntryCount || m_markers[size_t(m_chosen)]->isHidden())
        return -1;
    return m_chosen;
}

void GraphImage::setChosenSlot(int slot)
{
    // Any value outside -1..21 becomes -1; no repaint and no signal when the slot does not change.
    if (slot < -1 || slot >= kGraphEntryCount)
        slot = -1;
    if (slot == m_chosen)
        return;
    m_chosen = slot;
    update();
    // The signal carries chosenSlot(), which is -1 when the new slot's marker is hidden.
    emit chosenChanged(chosenSlot());
}

int GraphImage::entryOfSlot(int slot) const
{
    if (slot < 0 || slot >= kGraphEntryCount)
        return -1;
    // Band slots map one to one while they are below m_bandEntries.
    if (slot < 20)
        return slot < m_bandEntries ? slot : -1;
    // The crossovers follow the bands: HPF first, LPF after it.
    const int entry = m_bandEntries + (slot == kHighPassMarkerSlot ? 0 : 1);
    // Example: with 5 band entries and m_lastEntry 6 the HPF slot gives 5 and the LPF slot 6; with
    // m_lastEntry 5 the LPF slot gives -1.
    return entry <= m_lastEntry ? entry : -1;
}

void GraphImage::showLabelOf(int slot)
{
    const int entry = entryOfSlot(slot);
    if (entry >= 0 && m_module >= 0)
        RedrawEqGraph(entry, m_module);
}

void GraphImage::followFocus(QWidget* now)
{
    auto* edit = qobject_cast<EqEdit*>(now);
    if (!edit || m_module < 0)
        return;
    // The tag's module is tag / 256, and the field's band is field / 256.
    const int tag = Props::Tag(edit);
    const int field = EqFieldOf(tag);
    if (tag / 256 != m_module || field == kEqNoField)
        return;
    const int band = field / 256;
    if (band >= 0 && band < 20 && band < m_bandEntries)
        setChosenSlot(band);
}

void GraphImage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void GraphImage::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GraphImage::noteChanges(const QList<ParameterChange>& changes)
{
    const ChannelSelection& sel = m_panels.context().selection();
    // One change can stand for several shown addresses (at most four here), each of which may
    // touch a band of the shown module.
    for (const ParameterChange& c : changes) {
        int shown[4];
        const int n = ShownAddressesOf(sel, c.address, shown);
        for (int i = 0; i < n; ++i) {
            const int field = EqFieldOf(shown[i]);
            if (shown[i] / 256 != m_module || field == kEqNoField)
                continue;
            const int band = field / 256;
            // Removing before appending keeps each band once and moves it to the end, so the last
            // entry is the band edited last.
            m_pendingBands.removeOne(band);
            m_pendingBands.append(band);
        }
    }
    // The timer is started only once; further changes before it fires only join the list.
    if (!m_pendingBands.isEmpty() && !m_pendingTimer.isActive())
        m_pendingTimer.start();
}

void GraphImage::drawPendingBands()
{
    // The list is emptied before drawing, so changes noted during the redraw start a new round.
    const QList<int> bands = std::exchange(m_pendingBands, {});
    if (bands.isEmpty() || m_module < 0)
        return;
    const int module = m_module;
    // Several bands get one full redraw, then the last band again so its label shows; a single
    // band is drawn alone.
    if (bands.size() > 1)
        RedrawEqGraph(kGraphAllEntries, module);
    RedrawEqGraph(bands.last(), module);
}

QWidget* GraphImage::frequencyControl(int slot) const
{
    return slot >= 0 && slot < kGraphEntryCount ? m_frequencyControls[size_t(slot)] : nullptr;
}

QWidget* GraphImage::gainControl(int slot) const
{
    return slot >= 0 && slot < kGraphEntryCount ? m_gainControls[size_t(slot)] : nullptr;
}

void GraphImage::PaintGraphGrid(int mode)
{
    // Mode 2 only erases to the grid; any other mode resizes the renderer to the widget.
    if (mode == 2) {
        m_renderer.eraseToGrid();
        return;
    }
    m_renderer.resize(std::max(width(), 2), std::max(height(), 2), devicePixelRatioF());
}

bool GraphImage::auxFirstGroupHidden() const
{
    // The first group is hidden while none of its point labels is the
    // highlighted one (all three show the plain look).
    const ControlBindingTable& table = m_panels.table();
    const int auxKind = PanelKindOf(kAuxGraphModule);
    for (int band = 0; band < 3; ++band) {
        const ChoiceLabel* label = table.pointLabel(auxKind, band);
        // A band without a point label counts as not highlighted.
        if (label && label->face() == UiColors::PointHighlight)
            return false;
    }
    return true;
}

void GraphImage::recordControls(int module, int result)
{
    const ControlBindingTable& table = m_panels.table();
    // The lists are cleared first, so controls of the module drawn before never linger.
    m_frequencyControls.fill(nullptr);
    m_gainControls.fill(nullptr);
    const int n = EqBandCountOf(module);
    for (int i = 0; i < n && i < kGraphEntryCount; ++i) {
        m_frequencyControls[size_t(i)] = table.primary(module * 256 + EqSlotOf(module, i, EqFieldFreq));
        m_gainControls[size_t(i)] = table.primary(module * 256 + EqSlotOf(module, i, EqFieldGain));
    }
    // result / 100 counts the crossovers; only with both are their frequency panes recorded.
    if (result / 100 >= 2) {
        const CrossoverSlots x = CrossoverSlotsOf(module);
        // Each crossover's frequency pane is the address just after its type slot.
        QWidget* hp = table.pane(module * 256 + x.highPassTypeSlot + 1);
        QWidget* lp = table.pane(module * 256 + x.lowPassTypeSlot + 1);
        m_frequencyControls[size_t(n)] = hp;
        m_frequencyControls[size_t(n + 1)] = lp;
        // Crossovers have no gain control; their panes are stored both at the entry index after
        // the bands and at the fixed marker slots, as either index may be asked for.
        m_gainControls[size_t(n)] = m_gainControls[size_t(n + 1)] = nullptr;
        m_frequencyControls[kHighPassMarkerSlot] = hp;
        m_frequencyControls[kLowPassMarkerSlot] = lp;
        m_gainControls[kHighPassMarkerSlot] = m_gainControls[kLowPassMarkerSlot] = nullptr;
    }
}

void GraphImage::placeMarker(int slot, double frequency, double gain)
{
    GraphMarker* m = m_markers[size_t(slot)];
    const GraphGeometry& g = geometry();
    const int s = m->height();
    // The marker is centred on its point: half its height is taken off both coordinates.
    m->move(RoundEven(g.FrequencyToX(frequency) - s / 2), RoundEven(g.GainToY(gain) - s / 2));
}

void GraphImage::showLabel(int entry, int bands)
{
    const GraphEntry& e = m_entries[size_t(entry)];
    QString text;
    GraphMarker* m = nullptr;
    if (entry < bands) {
        text = Fixed(e.gain, 1) + QStringLiteral("dB\nQ:") + Fixed(e.q, 2) + QLatin1Char('\n') + Fixed(e.frequency, 2)
               + QStringLiteral("Hz");
        m = m_markers[size_t(entry)];
    } else if (entry == bands) {
        text = QStringLiteral("HPF:") + Fixed(e.frequency, 2) + QStringLiteral("Hz");
        m = m_markers[kHighPassMarkerSlot];
    } else {
        text = QStringLiteral("LPF:") + Fixed(e.frequency, 2) + QStringLiteral("Hz");
        m = m_markers[kLowPassMarkerSlot];
    }
    // A band's slot is chosen always; a crossover's slot only while its marker shows.
    const int slot = entry < bands ? entry : (entry == bands ? kHighPassMarkerSlot : kLowPassMarkerSlot);
    if (slot < 20 || !m_markers[size_t(slot)]->isHidden())
        setChosenSlot(slot);
    m_label->setText(text);
    m_label->adjustSize();
    const int left = m->x() - m_label->width() / 2 + m->width() / 2;
    // The label sits under the marker for a gain of 0 or more and 1 pixel above it for a negative
    // gain, centred on the marker.
    const int top = e.gain >= 0 ? m->y() + m->height() : m->y() - m_label->height() - 1;
    // The label is moved only when its place changes.
    if (m_label->pos() != QPoint(left, top))
        m_label->move(left, top);
    m_label->show();
    m_label->raise();
}

void GraphImage::RedrawEqGraph(int selector, int module)
{
    if (selector > kGraphAllEntries || selector < 0 || module < 0 || module >= kFirstDeviceModule)
        return;
    // One entry of a module the graph does not show yet: draw it whole.
    if (module != m_module)
        selector = kGraphAllEntries;
    // A different module is always drawn whole because of the switch above, so the marker
    // visibility and controls are set again.
    m_module = module;
    ++m_redraws;
    // Selector kGraphAllEntries is the full redraw; any other valid value draws one entry.
    const bool full = selector == kGraphAllEntries;
    if (full) {
        // Every entry is drawn from the images: nothing waits any more.
        m_pendingBands.clear();
        m_pendingTimer.stop();
    }
    const bool aux = module == kAuxGraphModule;
    const bool firstHidden = aux && auxFirstGroupHidden();
    const int r = LoadGraphEntries(m_entries, m_panels.context().view(), selector, module, firstHidden);
    // The result packs two counts: r % 100 + 1 is the number of band entries and r / 100 the
    // number of crossovers (1: HPF, 2: HPF and LPF). Example: r = 204 gives 5 bands, both
    // crossovers and last entry 4 + 2 = 6, so entries 0..4 are bands, 5 the HPF and 6 the LPF.
    const int bands = r % 100 + 1;
    if (full) {
        // A module without EQ bands has no band entries here and no band markers, whatever r says.
        m_bandEntries = EqBandCountOf(module) > 0 ? bands : 0;
        recordControls(module, r);
        for (int slot = 0; slot < 20; ++slot)
            m_markers[size_t(slot)]->setVisible(slot < bands && EqBandCountOf(module) > 0);
        m_markers[kHighPassMarkerSlot]->setVisible(r / 100 >= 1);
        m_markers[kLowPassMarkerSlot]->setVisible(r / 100 >= 2);
    }
    const int last = r % 100 + r / 100;
    m_lastEntry = last;
    // A single-entry redraw still erases the whole image; the other entries keep their curves from
    // earlier passes, and the sum curve below uses all of them.
    m_renderer.eraseToGrid();
    for (int i = 0; i <= last && i < kGraphEntryCount; ++i) {
        if (!full && i != selector)
            continue;
        GraphEntry& e = m_entries[size_t(i)];
        ComputeEntryCurve(e);
        // While a marker is dragged the curves are computed, but no marker is moved.
        if (m_dragging)
            continue;
        if (e.code < 100) {
            if (i < 20)
                placeMarker(i, e.frequency, e.gain);
        } else {
            // A crossover entry (code 100 and up) has its gain set to 0 and its marker placed on
            // the 0 dB line; a code below 200 is the HPF, any other the LPF.
            e.gain = 0;
            placeMarker(e.code < 200 ? kHighPassMarkerSlot : kLowPassMarkerSlot, e.frequency, 0);
        }
    }
    // A full redraw, or a selector past the last entry, hides the label; otherwise the label shows
    // the redrawn entry.
    if (full || selector > last)
        m_label->hide();
    else
        showLabel(selector, bands);
    // Spectrum bars are painted before the sum curve, so the curve stays on top.
    if (m_spectrum.on && m_panels.context().selection().PanelModule == kAuxGraphModule)
        m_analyzer.drawBars(m_renderer.image(), geometry(), m_spectrum.lowFloor);
    m_renderer.computeSumPoints(m_entries, last, true, aux);
    // On the AUX graph this overrides the visibility set above: markers 0..2 show while the first
    // group is not hidden, markers 3..5 while it is.
    if (aux) {
        for (int slot = 0; slot < 6; ++slot)
            m_markers[size_t(slot)]->setVisible((slot < 3) != firstHidden);
    }
    drawCurve();
}

void GraphImage::drawCurve()
{
    // The stored colour has no alpha; the top byte is set so the curve is opaque.
    const uint32_t rgb = m_panels.context().viewState().curveColor;
    m_renderer.drawSumCurve(QColor::fromRgb(QRgb(0xFF000000u | rgb)));
    update();
}

void GraphImage::recordBlock(const QByteArray& block)
{
    // Blocks are dropped while the spectrum is off or frozen, while a marker is dragged, and when
    // they are empty.
    if (!m_spectrum.on || m_spectrum.frozen || m_dragging || block.isEmpty())
        return;
    m_analyzer.setBlock(reinterpret_cast<const std::uint8_t*>(block.constData()), int(block.size()));
}

void GraphImage::drawSpectrumFrame()
{
    m_renderer.eraseToGrid();
    m_analyzer.drawBars(m_renderer.image(), geometry(), m_spectrum.lowFloor);
    drawCurve();
}

void GraphImage::resizeEvent(QResizeEvent*)
{
    // When the image already has the widget's size nothing is painted or signalled; the
    // device-independent size is compared, so a high-DPI image still matches.
    if (m_renderer.image().deviceIndependentSize().toSize() == size())
        return;
    PaintGraphGrid(1);
    emit resized();
}

void GraphImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_renderer.image());
    const int chosen = chosenSlot();
    if (chosen >= 0) {
        // A ring around the chosen point, stronger while the keys reach it.
        const QRectF r = QRectF(m_markers[size_t(chosen)]->geometry()).adjusted(-4, -4, 4, 4);
        // The ring is 4 pixels outside the marker's geometry, drawn in the accent colour and 2
        // pixels wide while the image has the focus, dim and 1 pixel otherwise.
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen ring(hasFocus() ? UiColors::Accent : UiColors::TextDim);
        ring.setWidthF(hasFocus() ? 2.0 : 1.0);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
    }
    if (hasFocus()) {
        // The focus frame: a solid line just inside the image.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen frame(UiColors::Accent);
        frame.setWidthF(2.0);
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        // The frame is set in by 1 pixel, so its 2-pixel pen stays inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
