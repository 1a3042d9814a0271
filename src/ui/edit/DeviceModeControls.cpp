/*
 * Drives three mode lists taken from the binding table: list 0 of the full family, and lists 1 and
 * 2 of the hint family. Choosing an entry copies its name into the name edit and enables saving.
 * Recall and save ask for confirmation, check the connection before and after the question, and
 * then pass the family and index to the session's mode commands. On a rebuild request the lists
 * are refilled with their signals blocked, so refilling does not run the handlers.
 */
#include "ui/edit/DeviceModeControls.h"

#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The families of the three lists (ControlBindingTable::modeLists).
constexpr ModeFamily kFamilies[3] = {ModeFamily::Full, ModeFamily::Hint, ModeFamily::Hint};

const QString kConfirm = QStringLiteral("Confirm");

} // namespace

DeviceModeControls::DeviceModeControls(ChannelPanels& panels, QObject* parent)
    : QObject(parent), m_context(panels.context())
{
    // Controls missing from the table stay null and get no connection; each lambda captures its
    // list index, so one set of slots serves all three lists.
    for (int i = 0; i < 3; ++i) {
        const ControlBindingTable::ModeListControls& named = panels.table().modeLists[size_t(i)];
        Controls& c = m_lists[i];
        c.list = named.list;
        c.name = named.name;
        c.recall = named.recall;
        c.save = named.save;
        c.family = kFamilies[i];
        if (c.list)
            connect(c.list, &QComboBox::activated, this, [this, i] { listChanged(i); });
        if (auto* b = qobject_cast<QAbstractButton*>(c.recall))
            connect(b, &QAbstractButton::clicked, this, [this, i] { recallClicked(i); });
        if (auto* b = qobject_cast<QAbstractButton*>(c.save))
            connect(b, &QAbstractButton::clicked, this, [this, i] { saveClicked(i); });
    }
    connect(&m_context, &EditorContext::modeListsRebuildRequested, this, &DeviceModeControls::rebuildLists);
}

void DeviceModeControls::listChanged(int list)
{
    Controls& c = m_lists[list];
    if (!c.list)
        return;
    const int index = c.list->currentIndex();
    // NameFromEntry derives the name from the chosen entry's text and its index; the save button
    // is then enabled.
    if (index >= 0 && c.name)
        c.name->setText(ModeCommands::NameFromEntry(index, c.list->itemText(index)));
    if (c.save)
        c.save->setEnabled(true);
}

// Returns true after a warning in the current language when the session is not ready, and false
// otherwise.
bool DeviceModeControls::refuseOffline()
{
    if (m_context.SessionReady())
        return false;
    m_context.dialogs().inform(m_context.pick(QStringLiteral("设备未连接"), QStringLiteral("Off Line")),
                               m_context.pick(QStringLiteral("提示"), kConfirm), DialogIcon::Warning);
    return true;
}

void DeviceModeControls::recallClicked(int list)
{
    Controls& c = m_lists[list];
    const int index = c.list ? c.list->currentIndex() : -1;
    // The index must lie in 0..kModeSlotCount - 1; an empty list or a missing list gives -1, and
    // nothing happens.
    if (index < 0 || index >= kModeSlotCount || refuseOffline())
        return;
    const QString entry = c.list->itemText(index);
    const QString text = m_context.pick(QStringLiteral("模式切换为") + entry + u'?',
                                        QStringLiteral("Load Mode to") + entry + u'?');
    if (m_context.dialogs().ask(text, kConfirm, DialogButtons::YesNo) != DialogButton::Yes)
        return;
    // The link may have gone while the question was open.
    if (refuseOffline())
        return;
    m_context.session().modes().recall(c.family, index);
}

void DeviceModeControls::saveClicked(int list)
{
    Controls& c = m_lists[list];
    const int index = c.list ? c.list->currentIndex() : -1;
    if (index < 0 || index >= kModeSlotCount || refuseOffline())
        return;
    const QString name = c.name ? c.name->text() : QString();
    // The question shows the 1-based slot number, a dash and the typed name, e.g. index 2 with the
    // name Stage reads "3-Stage?".
    const QString entry = QString::number(index + 1) + u'-' + name + u'?';
    const QString text =
        m_context.pick(QStringLiteral("保存当前模式为 ") + entry, QStringLiteral("Save Mode to ") + entry);
    if (m_context.dialogs().ask(text, kConfirm, DialogButtons::YesNo) != DialogButton::Yes)
        return;
    if (refuseOffline())
        return;
    // The saved name is the edit's text, and it is empty when there is no name edit.
    m_context.session().modes().save(c.family, index, name);
}

void DeviceModeControls::fill(QComboBox* box, const QStringList& entries, int selected)
{
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    // The old selection is kept only if it still exists after refilling; otherwise nothing is
    // selected.
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

// With hint false, only the full list is refilled and it keeps its own selection. With hint true,
// both hint lists are refilled from one entry list and both take list 1's selection.
void DeviceModeControls::rebuildLists(bool hint)
{
    ModeCommands& modes = m_context.session().modes();
    if (!hint) {
        QComboBox* box = m_lists[0].list;
        fill(box, modes.entries(ModeFamily::Full), box ? box->currentIndex() : -1);
        return;
    }
    const int selected = m_lists[1].list ? m_lists[1].list->currentIndex() : -1;
    const QStringList entries = modes.entries(ModeFamily::Hint);
    fill(m_lists[1].list, entries, selected);
    fill(m_lists[2].list, entries, selected);
}
