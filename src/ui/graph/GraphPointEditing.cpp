/*
 * Turns mouse gestures on graph markers and keyboard steps into edits of the selected module's EQ
 * points. A left press stores the point's frequency and gain indexes as committed. A drag moves
 * the marker within the page rules and limits and commits through the edit path only when an index
 * changes; the release ends the drag and the editor gesture. A right press on a band selects its Q
 * edit, and each 3-pixel horizontal move steps the Q until the right release. choosePoint and
 * stepPoint give the keyboard the same choosing and commit, and they are refused while a drag or Q
 * stepping is under way.
 */
#include "ui/graph/GraphPointEditing.h"

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPageAux = 6;
constexpr int kPageOutput = 3;
constexpr int kPageSystem = 7;
constexpr int kPageDynamicEq = 8;
constexpr double kLowestFrequency = 19.5;
constexpr double kHighestFrequency = 20600;
constexpr double kSubwooferHighest = 303;
constexpr double kDynamicEqLowestDb = -12;

// Per page: markers above `moveSlots` do not move vertically (crossovers),
// markers above `anySlots` do not move at all; -1: no such rule.
struct PageRule {
    // This field is the number of the last slot that may still move vertically.
    int verticalSlots;
    int movableSlots;
};
// Indexed by page 0..8. Page 0 {14,-1} keeps slots 15 and up from moving vertically, and page 4
// {-1,4} stops slots 5 and up from moving at all. Page 7 is never looked up, because pageRule
// returns first.
constexpr PageRule kPageRules[9] = {
    {14, -1}, {19, -1}, {6, -1}, {9, -1}, {-1, 4}, {-1, 2}, {-1, 5}, {-1, -1}, {-1, 2},
};

// Joins every digit of the caption and reads them as one number: "EQ 12" gives 12. A caption with
// no digit gives 0.
int NumberIn(const QString& caption)
{
    QString digits;
    for (QChar c : caption)
        if (c.isDigit())
            digits += c;
    return digits.toInt();
}

} // namespace

GraphPointEditing::GraphPointEditing(ChannelPanels& panels, GraphImage& image, QObject* parent)
    : QObject(parent), m_panels(panels), m_image(image)
{
    // The drag thresholds and vertical limits come from the image geometry and the first marker's
    // height, or 16 if there is no marker.
    computeDragParameters();
}

GraphPointEditing::~GraphPointEditing() { closeGesture(); }

void GraphPointEditing::openGesture()
{
    // The flag keeps opens and closes from nesting, so repeated presses or releases never
    // unbalance the editor's gesture count.
    if (m_inGesture)
        return;
    m_inGesture = true;
    m_panels.context().beginGesture();
}

void GraphPointEditing::closeGesture()
{
    if (!m_inGesture)
        return;
    m_inGesture = false;
    m_panels.context().endGesture();
}

void GraphPointEditing::computeDragParameters()
{
    const GraphMarker* first = m_image.marker(0);
    m_steps = ComputeDragSteps(m_image.geometry(), first ? first->height() : 16);
}

int GraphPointEditing::pageIndex() const
{
    const QStackedWidget* pages = m_panels.table().pages;
    // The result is -1 when there is no page stack, which pageRule treats as a page with no rules.
    return pages ? pages->currentIndex() : -1;
}

bool GraphPointEditing::blockedA() const
{
    if (pageIndex() != kPageAux)
        return false;
    const QStackedWidget* auxPages = m_panels.table().auxPages;
    // On the AUX page, a missing sub-page stack or one with no current page blocks every marker
    // edit.
    return !auxPages || auxPages->currentIndex() < 0;
}

bool GraphPointEditing::blockedB() const
{
    // True on the output page while the view's operation mode value is 0.
    return pageIndex() == kPageOutput && m_panels.context().view().at(Address::OperationMode) == 0;
}

void GraphPointEditing::setDragging(bool on)
{
    m_dragging = on;
    m_image.setDragging(on);
}

int GraphPointEditing::bandFieldAddress(int slot, int field) const
{
    EditorContext& ctx = m_panels.context();
    const int module = ctx.selection().PanelModule;
    if (module == ModuleDynamicEq)
        return ModuleDynamicEq * 256 + 2 + slot * 10 + field;
    const ControlBindingTable& table = m_panels.table();
    const int kind = PanelKindOf(module);
    // Module 7 uses its own labels for slots 0..6. Every other point reads its band number from
    // its label's caption.
    const ChoiceLabel* label = (module == 7 && slot < 7) ? table.rvbPointLabels[size_t(slot)]
                                                          : table.pointLabel(kind, slot);
    if (!label)
        return 0;
    // A missing label or a caption without a positive number gives 0, which callers read as no
    // address.
    const int k = NumberIn(label->text());
    if (k < 1)
        return 0;
    // A caption "4" with field f gives module*256 + FirstEqSlotOf(module) + 15 + f.
    return module * 256 + FirstEqSlotOf(module) + (k - 1) * 5 + field;
}

void GraphPointEditing::selectBandEdit(int slot, int field)
{
    const int address = bandFieldAddress(slot, field);
    if (address <= 0)
        return;
    auto* edit = qobject_cast<EqEdit*>(m_panels.table().primary(address));
    // A missing or disabled edit is left alone.
    if (edit && edit->isEnabled())
        emit edit->clicked();  // the shared click handler, with the edit as sender
}

void GraphPointEditing::pageRule(int slot, int page, bool* horizontal, bool* vertical, bool* checked) const
{
    *horizontal = *vertical = true;
    *checked = false;
    // Outside pages 0..8, and on the system page, every move is allowed and nothing is checked.
    if (page < 0 || page >= 9 || page == kPageSystem)
        return;
    const PageRule rule = kPageRules[page];
    if (rule.verticalSlots >= 0 && slot > rule.verticalSlots)
        *vertical = false;
    if (rule.movableSlots >= 0 && slot > rule.movableSlots)
        *horizontal = *vertical = false;
    *checked = page == 0 || slot <= (rule.verticalSlots >= 0 ? rule.verticalSlots : rule.movableSlots);
}

void GraphPointEditing::markerPressed(GraphMarker* marker, Qt::MouseButton button, QPoint pos)
{
    if (blockedA())
        return;
    marker->setCursor(Qt::CrossCursor);
    m_press = pos;
    setDragging(true);
    m_markerSlot = marker ? marker->slot() : -1;
    // Without a slot or m_ready, the press stops here with the drag flag already on.
    if (m_markerSlot < 0 || !m_ready)
        return;
    m_qMode = false;
    const int slot = m_markerSlot;
    m_image.setChosenSlot(slot);
    const int module = m_panels.context().selection().PanelModule;
    if (button == Qt::LeftButton) {
        if (blockedB()) {
            setDragging(false);
            return;
        }
        // What the values are now: a drag that ends on them sends nothing.
        const GraphEntry* entry = nullptr;
        if (slot >= 20) {
            const int n = EqBandCountOf(module);
            // Crossovers read the entries after the module's bands: with 10 bands, HPF reads entry
            // 10 and LPF entry 11. The index is capped at the last entry.
            entry = &m_image.entries()[size_t(std::min(n + slot - 20, kGraphEntryCount - 1))];
            // Modules 0 and 5 also redraw the band at slot-5 or slot-13, e.g. 15 or 7 for HPF.
            if (module == 0)
                m_panels.redrawBand(slot - 5);
            else if (module == 5)
                m_panels.redrawBand(slot - 13);
        } else {
            entry = &m_image.entries()[size_t(slot)];
            selectBandEdit(slot, EqFieldFreq);
        }
        // The drag and committed indexes start equal, so a drag that ends where it began sends
        // nothing. The frequency is rounded to whole hertz before it is parsed.
        m_committedFrequency = m_frequencyIndex = float(ParseDisplayValue(KindEqFrequency, std::nearbyint(entry->frequency)));
        m_committedGain = m_gainIndex = float(ParseDisplayValue(KindEqGain, entry->gain));
        openGesture();
        return;
    }
    if (button == Qt::RightButton) {
        setDragging(false);
        // A right press on a crossover marker has no band and no Q.
        if (slot >= 20 || blockedB())
            return;
        selectBandEdit(slot, EqFieldQ);
        // Q steps compare image X positions (moves over the image and
        // right-drag moves on the marker both arrive in image coordinates):
        // a right press with a tiny jitter must not step the Q.
        m_press = marker->mapToParent(pos);
        m_qMode = true;
        openGesture();
    }
}

void GraphPointEditing::markerMoved(GraphMarker* marker, Qt::MouseButtons buttons, QPoint pos)
{
    if (!m_dragging) {
        // A right drag that began on a marker steps the Q over the image.
        if (m_qMode && (buttons & Qt::RightButton) && marker)
            imageMoved(buttons, marker->mapToParent(pos));
        return;
    }
    if (blockedA() || m_markerSlot < 0 || !marker)
        return;
    int dx = pos.x() - m_press.x();
    int dy = pos.y() - m_press.y();
    // Movement below one step on both axes is ignored: with steps 4 and 3, a move of (3,2) does
    // nothing.
    if (std::abs(dx) < m_steps.horizontal && std::abs(dy) < m_steps.vertical)
        return;
    const int slot = m_markerSlot;
    const int page = pageIndex();
    bool horizontal = true;
    bool vertical = true;
    bool checked = false;
    pageRule(slot, page, &horizontal, &vertical, &checked);
    // Forbidden axes are zeroed only after the threshold test. A vertical-only point can pass the
    // test on sideways motion yet move only up or down.
    if (!horizontal)
        dx = 0;
    if (!vertical)
        dy = 0;
    if (checked) {
        const QWidget* bypass = m_panels.table().bypassLabel;
        if (bypass && bypass->isVisible())
            return;
    }

    const GraphGeometry& g = m_image.geometry();
    const int s = marker->height();
    int left = marker->x() + dx;
    // Top is clamped to the drag's vertical limits before it becomes a gain.
    int top = std::clamp(marker->y() + dy, m_steps.topLimit, m_steps.bottomLimit);
    if (slot == kLowPassMarkerSlot) {
        const int right = g.W;
        // With W=400 and s=16, a left of 395 becomes 392 and a left of 390 becomes 384.
        if (left > right - s / 2)
            left = right - s / 2;
        else if (left > right - s)
            left = right - s;
    }
    // The marker's centre may not go left of the lowest frequency's x.
    if (left < g.FrequencyToX(kLowestFrequency) - s / 2)
        left = RoundEven(g.FrequencyToX(kLowestFrequency)) - s / 2;
    // Whole hertz (far right of the image the number is huge: compare
    // before any integer conversion).
    const double frequency = std::nearbyint(g.XToFrequency(left + s / 2));
    m_gain = float(g.YToGain(top + s / 2));
    const int active = m_panels.context().selection().ActiveOutputModule;
    // Crossovers use the lower cap only while the active output module is 18 or 19; everything
    // else uses kHighestFrequency.
    const double limit = (slot >= 20 && (active == 18 || active == 19)) ? kSubwooferHighest : kHighestFrequency;
    m_frequency = float(frequency);
    // The negated test also replaces a NaN frequency by the limit, and the marker goes back to the
    // limit's x.
    if (!(frequency <= limit)) {
        m_frequency = float(limit);
        left = RoundEven(g.FrequencyToX(limit) - s / 2);
    }
    m_gain = std::clamp(m_gain, float(kMarkerLowestDb), float(kMarkerHighestDb));
    // On the dynamic EQ page, the gain and the marker stop at kDynamicEqLowestDb.
    if (page == kPageDynamicEq && m_gain < kDynamicEqLowestDb) {
        m_gain = float(kDynamicEqLowestDb);
        top = RoundEven(g.GainToY(kDynamicEqLowestDb) - s / 2);
    }
    marker->move(left, top);

    m_editedSlot = slot;
    m_frequencyIndex = float(ParseDisplayValue(KindEqFrequency, m_frequency));
    m_gainIndex = float(ParseDisplayValue(KindEqGain, m_gain));
    // Only an index change commits, so pixel motion inside one display value sends nothing.
    if (m_frequencyIndex != m_committedFrequency || m_gainIndex != m_committedGain)
        commit();
}

void GraphPointEditing::commit()
{
    if (m_editedSlot < 0)
        return;
    const bool frequencyChanged = m_frequencyIndex != m_committedFrequency;
    const bool gainChanged = m_gainIndex != m_committedGain;
    EditPath& edit = m_panels.edit();
    // Each part is sent only when it changed, and its committed value then follows, so the next
    // move compares against what was sent.
    if (frequencyChanged) {
        edit.ApplyControlValue(m_image.frequencyControl(m_editedSlot), kStepSet, EditOrigin::User, m_frequencyIndex);
        m_committedFrequency = m_frequencyIndex;
    }
    if (gainChanged) {
        m_committedGain = m_gainIndex;
        edit.ApplyControlValue(m_image.gainControl(m_editedSlot), kStepSet, EditOrigin::User, m_gainIndex);
    }
}

void GraphPointEditing::markerReleased(GraphMarker* marker, Qt::MouseButton button, QPoint)
{
    // The marker that took the press gets the release wherever the pointer
    // is, so a right drag that began on a marker ends here, not on the image.
    if (button == Qt::RightButton) {
        imageReleased(button);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    m_qMode = false;
    // The gesture closes before the block and drag checks, so a release ends it even when it does
    // nothing else.
    closeGesture();
    if (blockedA() || !m_dragging)
        return;
    setDragging(false);
    if (marker)
        marker->unsetCursor();
    if (m_markerSlot >= 0 && m_markerSlot < 20 && !blockedB())
        selectBandEdit(m_markerSlot, EqFieldFreq);
}

void GraphPointEditing::imageMoved(Qt::MouseButtons buttons, QPoint pos)
{
    if (!(buttons & Qt::RightButton) || !m_qMode || m_markerSlot < 0 || m_markerSlot >= 20)
        return;
    // Each 3-pixel step commits one Q step and moves m_press to this position. From a press at
    // x=100, x=104 steps up once; the next step then needs x of 107 or more, or 101 or less.
    const int dx = pos.x() - m_press.x();
    if (dx >= 3)
        m_panels.edit().CommitEditText(kStepUp);
    else if (dx <= -3)
        m_panels.edit().CommitEditText(kStepDown);
    else
        return;
    setDragging(false);
    m_press = pos;
    m_editedSlot = m_markerSlot;
}

void GraphPointEditing::imageReleased(Qt::MouseButton button)
{
    if (button != Qt::RightButton || !m_qMode)
        return;
    // Q stepping always ends with the right button, so that later wheel
    // turns and drags never step a Q the user no longer holds.
    setDragging(false);
    m_qMode = false;
    closeGesture();
    // Every band marker hands the wheel back to its frequency edit (bands
    // 16..20 of the microphones too, as a left release does).
    if (m_markerSlot >= 0 && m_markerSlot < 20 && !blockedB())
        selectBandEdit(m_markerSlot, EqFieldFreq);
}

void GraphPointEditing::labelReleased()
{
    // Ends Q mode, the drag and the gesture together, whatever their state.
    m_qMode = false;
    setDragging(false);
    closeGesture();
}

GraphPointEditing::Moves GraphPointEditing::movesOf(int slot) const
{
    Moves m;
    // Every move stays off until m_ready is set, for slots outside the entries, and while either
    // block applies.
    if (!m_ready || slot < 0 || slot >= kGraphEntryCount || blockedA() || blockedB())
        return m;
    const GraphMarker* marker = m_image.marker(slot);
    if (!marker || marker->isHidden())
        return m;
    bool horizontal = true;
    bool vertical = true;
    bool checked = false;
    pageRule(slot, pageIndex(), &horizontal, &vertical, &checked);
    const QWidget* bypass = m_panels.table().bypassLabel;
    if (checked && bypass && bypass->isVisible())
        horizontal = vertical = false;
    // A crossover has a frequency only.
    m.horizontal = horizontal && m_image.frequencyControl(slot);
    m.vertical = vertical && slot < 20 && m_image.gainControl(slot);
    if (slot < 20) {
        const int address = bandFieldAddress(slot, EqFieldQ);
        auto* edit = address > 0 ? qobject_cast<EqEdit*>(m_panels.table().primary(address)) : nullptr;
        // Q can be stepped only for a band whose Q edit exists and is enabled.
        m.q = edit && edit->isEnabled();
    }
    return m;
}

bool GraphPointEditing::choosePoint(int slot)
{
    // Choosing is refused during a drag or Q stepping, so the keyboard cannot switch the point
    // under the mouse.
    if (!m_ready || slot < 0 || slot >= kGraphEntryCount || blockedA() || m_dragging || m_qMode)
        return false;
    const GraphMarker* marker = m_image.marker(slot);
    if (!marker || marker->isHidden())
        return false;
    m_image.setChosenSlot(slot);
    if (slot < 20 && !blockedB())
        selectBandEdit(slot, EqFieldFreq);
    m_image.showLabelOf(slot);
    return true;
}

bool GraphPointEditing::stepPoint(int slot, int frequencySteps, int gainSteps, int qSteps)
{
    // A key step never mixes into a mouse drag or Q stepping.
    if (m_dragging || m_qMode)
        return false;
    const Moves moves = movesOf(slot);
    EditorContext& ctx = m_panels.context();
    const ViewImage& view = ctx.view();
    EditPath& edit = m_panels.edit();

    // A Q step is handled on its own, and any frequency or gain steps in the same call are
    // ignored.
    if (qSteps != 0) {
        if (!moves.q)
            return false;
        auto* qEdit = qobject_cast<EqEdit*>(m_panels.table().primary(bandFieldAddress(slot, EqFieldQ)));
        if (!qEdit)
            return false;
        const int tag = Props::Tag(qEdit);
        const int current = view.at(edit.ResolveQSlot(tag));
        const int field = EqFieldOf(tag);
        // The clamp also takes the band's type, read at the tag less its field offset (field %
        // 256).
        const int type = view.at(tag - (field == kEqNoField ? 0 : field % 256));
        const int wanted = int(ClampToKind(KindEqQ, current + qSteps, type));
        // At the end of the range the clamp returns the current value, and nothing is sent.
        if (wanted == current)
            return false;
        edit.ApplyControlValue(qEdit, kStepSet, EditOrigin::User, wanted);
        return true;
    }

    QWidget* frequency = moves.horizontal ? m_image.frequencyControl(slot) : nullptr;
    QWidget* gain = moves.vertical ? m_image.gainControl(slot) : nullptr;
    if (frequencySteps == 0)
        frequency = nullptr;
    if (gainSteps == 0)
        gain = nullptr;
    if (!frequency && !gain)
        return false;
    // The drag's commit, from the values the box holds now.
    m_editedSlot = slot;
    // Both indexes start from the stored view values, so commit sends only the part that moves.
    m_committedFrequency = m_frequencyIndex = frequency ? float(view.at(Props::Tag(frequency))) : 0.f;
    m_committedGain = m_gainIndex = gain ? float(view.at(Props::Tag(gain))) : 0.f;
    if (frequency) {
        const int kind = BoundControl::of(frequency).kind;
        m_frequencyIndex = float(ClampToKind(kind, m_frequencyIndex + frequencySteps));
    }
    if (gain) {
        const int kind = BoundControl::of(gain).kind;
        int step = 1;
        // The AUX page steps its gains by the step its gain step box shows.
        if (kind == KindEqGain && ctx.selection().PanelModule == ModuleAux && m_panels.table().auxGainStep)
            step = std::max(0, m_panels.table().auxGainStep->currentIndex()) + 1;
        double wanted = ClampToKind(kind, m_gainIndex + double(gainSteps) * step);
        if (pageIndex() == kPageDynamicEq && kind == KindEqGain)
            wanted = std::max(wanted, ParseDisplayValue(KindEqGain, kDynamicEqLowestDb));
        m_gainIndex = float(wanted);
    }
    // A value already at its limit commits nothing and returns false, so the keyboard announces
    // nothing.
    if (m_frequencyIndex == m_committedFrequency && m_gainIndex == m_committedGain)
        return false;
    commit();
    return true;
}
