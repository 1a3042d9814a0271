/*
 * Ties one mode-file list widget, its name box, its load and save buttons and its delete action to
 * the mode library for one file kind. refill asks the library for the kind's files and rebuilds
 * the list. Clicking a row or moving the current row copies that row's name, without its
 * extension, into the name box, and save and load then act on that text. Save and delete both end
 * with refill, so the list follows the folder. Load compares the store before and after, and
 * records one undo step unless the library already recorded one. The list and name box are held as
 * QPointers, so each handler checks them before use.
 */
#include "ui/link/ModeFileManager.h"

#include "common/Language.h"
#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "editor/PendingEdits.h"
#include "model/ParameterDiff.h"
#include "storage/ModeLibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

// Any of list, name and remove may be null, and each hookup for a missing one is skipped. Compare
// is added only for whole-device files, and only when the delete action's parent is a QMenu, so it
// sits in that same context menu.
ModeFileManager::ModeFileManager(EditorContext& context, ModeFileKind kind, QTreeWidget* list, QLineEdit* name,
                                 QAction* remove, QObject* parent)
    : QObject(parent), m_context(context), m_kind(kind), m_list(list), m_name(name)
{
    if (m_list) {
        m_list->setToolTip(QDir::toNativeSeparators(context.modeLibrary().folder(kind)));
        // The filter is the eventFilter below; it needs the list to be the watched object.
        m_list->installEventFilter(this);
        connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { rowClicked(item); });
        // Moving through the rows with the arrow keys shows the row's name too.
        connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
            if (item && m_name)
                m_name->setText(StripModeExtension(item->text(1)));
        });
    }
    if (remove)
        connect(remove, &QAction::triggered, this, &ModeFileManager::deleteClicked);
    auto* menu = remove ? qobject_cast<QMenu*>(remove->parent()) : nullptr;
    if (kind == ModeFileKind::WholeDevice && menu) {
        m_compare = menu->addAction(HistoryTexts::Compare.pick(context.languageFlag()));
        m_compare->setObjectName(QStringLiteral("CompareFileItem"));
        connect(m_compare, &QAction::triggered, this, &ModeFileManager::compareClicked);
        // Using m_compare as the receiver context ends the connection if the action is destroyed.
        connect(&context, &EditorContext::languageChanged, m_compare,
                [this](int flag) { m_compare->setText(HistoryTexts::Compare.pick(flag)); });
    }
}

QTreeWidget* ModeFileManager::list() const { return m_list; }
QLineEdit* ModeFileManager::nameBox() const { return m_name; }

void ModeFileManager::addLoadButton(QAbstractButton* button)
{
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ModeFileManager::loadClicked);
}

void ModeFileManager::addSaveButton(QAbstractButton* button)
{
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ModeFileManager::saveClicked);
}

void ModeFileManager::refill()
{
    // The library is asked even when there is no list; only the rebuild is skipped.
    const QStringList names = m_context.modeLibrary().ListModeFiles(m_kind);
    if (!m_list)
        return;
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(names.size());
    // Column 0 is the zero-based index as text and column 1 is the name exactly as listed. Names
    // {a, b} give the rows ("0", a) and ("1", b).
    for (int i = 0; i < names.size(); ++i)
        rows << new QTreeWidgetItem(QStringList {QString::number(i), names.at(i)});
    m_list->addTopLevelItems(rows);
    // With no files no row is current, so currentName yields an empty string.
    if (!rows.isEmpty())
        m_list->setCurrentItem(rows.first());
    if (m_name)
        m_name->setText(StripModeExtension(currentName()));
}

QString ModeFileManager::currentName() const
{
    const QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    return item ? item->text(1) : QString();
}

void ModeFileManager::rowClicked(QTreeWidgetItem* item)
{
    if (!item || !m_name)
        return;
    m_name->setText(StripModeExtension(item->text(1)));
    // Focus moves to the name box so the name can be edited before a save.
    m_name->setFocus();
}

void ModeFileManager::saveClicked()
{
    const QString name = m_name ? m_name->text() : QString();
    // An empty name box saves nothing and leaves the list as it is.
    if (name.isEmpty())
        return;
    m_context.modeLibrary().saveFromNameBox(m_kind, name);
    // After the refill the first row is current again and the name box shows its name.
    refill();
}

void ModeFileManager::loadClicked()
{
    // A loaded file is uploaded while online (the link's download); off line
    // it only changes the store, shown at the next refresh, and its values
    // wait in the pending list.  Either way the load is one undo step.
    const QString name = m_name ? m_name->text() : QString();
    // This is a copy taken before the load, so the diff has an old side.
    const ParameterImage before = m_context.store();
    EditHistory& history = EditHistory::of(m_context);
    const int steps = history.undoCount();
    // The undo count and top step are kept to tell whether the library's load pushed a step of its
    // own.
    const EditHistory::Step* top = history.undoStep();
    if (m_context.modeLibrary().loadFromNameBox(m_kind, name) != ModeFileOutcome::Done)
        return;
    if (history.undoCount() != steps || history.undoStep() != top)
        return;  // the load came through the edit entry: recorded there
    QList<ParameterChange> changes;
    const ParameterStore& now = m_context.store();
    // Each address that ParameterDiff yields becomes one change holding its old and new value.
    for (int a : ParameterDiff(before, now))
        changes.append({a, before.at(a), now.at(a)});
    history.recordChanges(changes, HistoryTexts::StepModeFile.chinese().arg(name),
                          HistoryTexts::StepModeFile.english().arg(name));
    // The pending list receives the same changes the history recorded.
    PendingEdits::of(m_context).noteStoreChanges(changes);
}

void ModeFileManager::compareClicked()
{
    // Compare uses the current row, not whatever is typed in the name box.
    EditHistory::of(m_context).requestCompare(StripModeExtension(currentName()));
}

void ModeFileManager::deleteClicked()
{
    ModeLibrary& library = m_context.modeLibrary();
    const QString name = currentName();
    const ModeFileOutcome outcome = library.deleteListed(m_kind, name);
    const QString path = library.filePath(m_kind, name);
    // A message appears only when the library reports Done but the file is still on disk; other
    // outcomes show nothing here.
    if (outcome == ModeFileOutcome::Done && QFileInfo::exists(path)) {
        const QString shown = QDir::toNativeSeparators(path);
        ShowBilingualMessage(m_context.dialogs(), m_context.languageFlag(), QStringLiteral("文件删除失败: ") + shown,
                             QStringLiteral("Could not delete the file: ") + shown);
    }
    // The list is reread whether or not the delete worked.
    refill();
}

bool ModeFileManager::eventFilter(QObject* watched, QEvent* event)
{
    // Typed characters are dropped; the arrow and page keys still move.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Navigation keys carry empty text, so they fail this test and pass on to the list.
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
