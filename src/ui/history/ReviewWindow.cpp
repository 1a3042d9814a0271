/*
 * Lists the pending changes whose PC value differs from the box and hands the user's choice back
 * to PendingEdits. refill builds one checkable row per differing row, keeping its address under
 * kAddressRole; listed, ticked and setTicked read the rows back. Send passes the ticked and all
 * listed addresses to PendingEdits, discard passes all listed ones; both then clear the list and
 * hide the window, so the next refill has no unticks to keep and comes fully ticked.
 */
#include "ui/history/ReviewWindow.h"

#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "editor/PendingEdits.h"
#include "model/ParameterNames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kAddressRole = Qt::UserRole + 1;
}

ReviewWindow::ReviewWindow(EditorContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("ReviewWindow"));
    auto* column = new QVBoxLayout(this);
    m_intro = new QLabel(this);
    m_intro->setWordWrap(true);
    column->addWidget(m_intro);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ReviewList"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    column->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("ReviewSendBtn"));
    m_discard = new QPushButton(this);
    m_discard->setObjectName(QStringLiteral("ReviewDiscardBtn"));
    row->addWidget(m_send);
    row->addWidget(m_discard);
    column->addLayout(row);
    connect(m_send, &QPushButton::clicked, this, &ReviewWindow::sendChosen);
    connect(m_discard, &QPushButton::clicked, this, &ReviewWindow::discardAll);
    // Names and value texts depend on the language, so the rows are refilled; refill keeps the
    // tick choices.
    connect(&context, &EditorContext::languageChanged, this, [this](int flag) {
        translate(flag);
        refill();
    });
    resize(620, 360);
    translate(context.languageFlag());
}

void ReviewWindow::translate(int languageFlag)
{
    using namespace HistoryTexts;
    setWindowTitle(ReviewTitle.pick(languageFlag));
    m_intro->setText(ReviewIntro.pick(languageFlag));
    m_list->setHeaderLabels({ColumnParameter.pick(languageFlag), ColumnBox.pick(languageFlag), ColumnPc.pick(languageFlag)});
    m_send->setText(ReviewSend.pick(languageFlag));
    m_discard->setText(ReviewDiscard.pick(languageFlag));
}

void ReviewWindow::refill()
{
    // Unticked addresses are gathered from the current rows before they are cleared, so a refill
    // keeps the user's unticks; addresses new to the list come ticked.
    const QList<int> unticked = [this] {
        QList<int> out;
        for (int a : listed())
            if (!ticked().contains(a))
                out.append(a);
        return out;
    }();
    const int lang = m_context.languageFlag();
    m_list->clear();
    for (const PendingEdits::Row& r : PendingEdits::of(m_context).differing()) {
        QString name = ParameterName(r.address, lang);
        if (name.isEmpty())
            name = QStringLiteral("%1:%2").arg(ModuleOfAddress(r.address)).arg(SlotOfAddress(r.address));
        auto* item = new QTreeWidgetItem(
            QStringList {name, ParameterValueText(r.address, r.box, lang), ParameterValueText(r.address, r.pc, lang)});
        item->setData(0, kAddressRole, r.address);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, unticked.contains(r.address) ? Qt::Unchecked : Qt::Checked);
        m_list->addTopLevelItem(item);
    }
    m_list->resizeColumnToContents(1);
    m_list->resizeColumnToContents(2);
}

QList<int> ReviewWindow::listed() const
{
    QList<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.append(m_list->topLevelItem(i)->data(0, kAddressRole).toInt());
    return out;
}

QList<int> ReviewWindow::ticked() const
{
    QList<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out.append(m_list->topLevelItem(i)->data(0, kAddressRole).toInt());
    return out;
}

void ReviewWindow::setTicked(int address, bool on)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, kAddressRole).toInt() == address)
            m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void ReviewWindow::sendChosen()
{
    // Both the ticked addresses and every listed one are handed over in one call.
    PendingEdits::of(m_context).sendChosen(ticked(), listed());
    m_list->clear();
    hide();
}

void ReviewWindow::discardAll()
{
    // Every listed row is discarded, whatever its tick.
    PendingEdits::of(m_context).discard(listed());
    m_list->clear();
    hide();
}
