/*
 * Keeps, per device address, the newest PC value that has not reached the box, in an
 * address-ordered map. Values come from edits of sending origins made while the session is not
 * ready, from store changes noted off line, and from unacknowledged writes when the link drops.
 * Link events record which transfer is running; the next GoOnline ends it. A finished read drops
 * entries the store now matches and asks for a review of the rest, and a finished download writes
 * the remaining entries. sendChosen and discard settle the review, and every change in the count
 * emits countChanged.
 */
#include "editor/PendingEdits.h"

#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "model/ParameterStore.h"

namespace {
// The module range, 22 through 24 inclusive, that a hint-only read checks in readEnded.
constexpr int kFirstHintModule = 22;
constexpr int kLastHintModule = 24;
bool InHintModules(int address)
{
    const int m = ModuleOfAddress(address);
    return m >= kFirstHintModule && m <= kLastHintModule;
}
// Negative addresses are rejected before they are split, so only addresses of real store slots are
// kept.
bool IsParameter(int address)
{
    return address >= 0 && IsStoreSlot(ModuleOfAddress(address), SlotOfAddress(address));
}
}  // namespace

// Both context signals drive the list for its whole life; nothing else is read at construction.
PendingEdits::PendingEdits(EditorContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    connect(&context, &EditorContext::parametersEdited, this, &PendingEdits::onEdited);
    connect(&context, &EditorContext::linkStateChanged, this, &PendingEdits::onLinkEvent);
}

// Only direct children are searched. A new list is parented to the context, so the next call finds
// it and Qt deletes it with the context.
PendingEdits& PendingEdits::of(EditorContext& context)
{
    if (auto* p = context.findChild<PendingEdits*>(QString(), Qt::FindDirectChildrenOnly))
        return *p;
    return *new PendingEdits(context, &context);
}

// Zero or a negative count gives an empty string, 1 gives the singular text, and any larger count
// is put into the plural text's %1, for example 3.
QString PendingEdits::CountText(int count, int languageFlag)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return HistoryTexts::PendingOne.pick(languageFlag);
    return HistoryTexts::PendingCount.pick(languageFlag).arg(count);
}

QString PendingEdits::countText(int languageFlag) const { return CountText(count(), languageFlag); }

// With newest set, an existing value is overwritten. Without it, only an absent address is filled,
// so an unacknowledged write never replaces a newer kept edit. This never emits; callers compare
// the count before and after.
void PendingEdits::keep(int address, int value, bool newest)
{
    if (!IsParameter(address))
        return;
    if (!newest && m_values.contains(address))
        return;
    m_values.insert(address, value);
}

// Addresses not in the list are ignored. An empty list also ends any due review, and countChanged
// fires only when something was actually removed.
void PendingEdits::drop(const QList<int>& addresses)
{
    const int before = count();
    for (int a : addresses)
        m_values.remove(a);
    if (m_values.isEmpty())
        m_reviewDue = false;
    if (count() != before)
        emit countChanged(count());
}

// Box and Refresh changes only show values and never touch the list. Overwriting an address that
// is already kept leaves the count unchanged, so no signal follows.
void PendingEdits::onEdited(const QList<ParameterChange>& changes, EditOrigin origin)
{
    if (!SendsToBox(origin))
        return;
    const int before = count();
    if (m_context.SessionReady()) {
        // Sent (or queued behind an acknowledgement): newer than what waited.
        for (const ParameterChange& c : changes)
            m_values.remove(c.address);
        if (m_values.isEmpty())
            m_reviewDue = false;
    } else {
        for (const ParameterChange& c : changes)
            keep(c.address, c.after, true);
    }
    if (count() != before)
        emit countChanged(count());
}

// While online these changes went through the normal path, so only off-line ones are kept, each as
// the newest value.
void PendingEdits::noteStoreChanges(const QList<ParameterChange>& changes)
{
    if (m_context.SessionReady())
        return;
    const int before = count();
    for (const ParameterChange& c : changes)
        keep(c.address, c.after, true);
    if (count() != before)
        emit countChanged(count());
}

// Reads and downloads only record their kind here; their end is handled when the session reports
// GoOnline.
void PendingEdits::onLinkEvent(LinkEvent event)
{
    switch (event) {
    case LinkEvent::ReadAll:
    case LinkEvent::ReloadAll:
        m_transfer = Transfer::Read;
        break;
    case LinkEvent::ReloadHint:
        m_transfer = Transfer::HintRead;
        break;
    case LinkEvent::DownloadAll:
    case LinkEvent::DownloadHint:
        // A download event marks a write only while the transfer is actually running.
        if (m_context.session().transfer().running())
            m_transfer = Transfer::Write;
        break;
    case LinkEvent::GoOnline: {
        // Resetting to None means a second GoOnline does not repeat the end handling.
        const Transfer t = std::exchange(m_transfer, Transfer::None);
        if (t == Transfer::Read || t == Transfer::HintRead)
            readEnded(t == Transfer::HintRead);
        else if (t == Transfer::Write)
            writeEnded();
        break;
    }
    case LinkEvent::Offline:
    case LinkEvent::SearchFailed: {
        // A dropped link forgets the transfer without end handling. Each unsent write's
        // controlModule is kept as its address, without replacing a newer kept value.
        m_transfer = Transfer::None;
        const int before = count();
        for (const WriteEntry& e : m_context.session().writer().unsentWrites())
            keep(e.controlModule, e.value, false);
        if (count() != before)
            emit countChanged(count());
        break;
    }
    default:
        break;
    }
}

// Keys are collected first and removed after the loop, so m_values is not changed while it is
// iterated. On a hint read, entries outside modules 22–24 are neither dropped nor counted as
// differing. When nothing differs, no review is requested and m_reviewDue is left as it was,
// unless drop emptied the list.
void PendingEdits::readEnded(bool hintOnly)
{
    // The store holds the box's values now.  What the box already has leaves
    // the list; what differs waits for the user's word.
    const ParameterStore& store = m_context.store();
    QList<int> same;
    bool differs = false;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (hintOnly && !InHintModules(it.key()))
            continue;
        if (store.at(it.key()) == it.value())
            same.append(it.key());
        else
            differs = true;
    }
    drop(same);
    if (differs) {
        m_reviewDue = true;
        emit reviewWanted();
    }
}

// The map is copied and cleared before any write, so the loop walks a snapshot while the list is
// already empty. countChanged(0) fires only if something waited.
void PendingEdits::writeEnded()
{
    // Changes made while the download ran were stored only: they go now.
    if (m_reviewDue)
        return;  // the user has not answered the review yet
    const QMap<int, int> waiting = m_values;
    m_values.clear();
    LinkSession& s = m_context.session();
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        s.writeStored(it.key(), it.value());
    if (!waiting.isEmpty())
        emit countChanged(0);
}

// Rows come out in ascending address order because the map is ordered. Entries equal to the store
// are left out but stay in the list.
QList<PendingEdits::Row> PendingEdits::differing() const
{
    QList<Row> rows;
    const ParameterStore& store = m_context.store();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (store.at(it.key()) != it.value())
            rows.append({it.key(), store.at(it.key()), it.value()});
    return rows;
}

// Chosen addresses that are no longer pending send nothing. The leaving set is the listed
// addresses plus every chosen one, without duplicates. The review ends even when nothing is sent.
void PendingEdits::sendChosen(const QList<int>& chosen, const QList<int>& listed)
{
    QList<ParameterEdit> edits;
    for (int a : chosen)
        if (m_values.contains(a))
            edits.append({a, m_values.value(a)});
    QList<int> leaving = listed;
    for (int a : chosen)
        if (!leaving.contains(a))
            leaving.append(a);
    // Off the list first: while off line the change comes back as pending.
    drop(leaving);
    m_reviewDue = false;
    if (edits.isEmpty())
        return;
    EditHistory::of(m_context).applyAsStep(edits, HistoryTexts::StepReview.chinese(),
                                           HistoryTexts::StepReview.english());
}

// Like sendChosen without the sending; the review ends even if other entries remain pending.
void PendingEdits::discard(const QList<int>& listed)
{
    drop(listed);
    m_reviewDue = false;
}
