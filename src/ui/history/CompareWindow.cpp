/*
 * Compares the store with another parameter image, either a whole-device mode file or a snapshot
 * of the store, and lets the user send chosen differences. Either source ends in compare, which
 * keeps its own copy of the image in m_other, computes m_differing over the modules a whole-device
 * file sets, and rebuilds the channel box and the rows. m_filling is raised while fillChannels,
 * fillRows and setChannelFilter change widgets, so the combo and item handlers ignore those
 * changes. Untick choices live in m_unticked, so they survive refills on a filter or language
 * change until a new comparison clears them.
 */
#include "ui/history/CompareWindow.h"

#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "model/ParameterDiff.h"
#include "model/ParameterNames.h"
#include "storage/ModeFile.h"
#include "storage/ModeLibrary.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Role under which column 0 of each row holds its parameter address; shown, ticked, setTicked and
// the item handler read it back.
constexpr int kAddressRole = Qt::UserRole + 1;
// File entries carry 0 instead, which is how sourceChosen tells the two kinds apart.
constexpr int kSnapshotSource = -2;  // item data of the snapshot entry
// The modules a whole-device file sets when it is loaded.
const ModuleSet kFileModules = ModuleRange(InfoOf(ModeFileKind::WholeDevice).firstAppliedModule,
                                           InfoOf(ModeFileKind::WholeDevice).lastAppliedModule);
}  // namespace

CompareWindow::CompareWindow(EditorContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("CompareWindow"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_sourceLabel = new QLabel(this);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("CompareSourceBox"));
    m_source->setMinimumWidth(200);
    m_takeSnapshot = new QPushButton(this);
    m_takeSnapshot->setObjectName(QStringLiteral("CompareSnapshotBtn"));
    m_channelLabel = new QLabel(this);
    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("CompareChannelBox"));
    m_sourceLabel->setBuddy(m_source);
    m_channelLabel->setBuddy(m_channel);
    top->addWidget(m_sourceLabel);
    top->addWidget(m_source, 1);
    top->addWidget(m_takeSnapshot);
    top->addSpacing(12);
    top->addWidget(m_channelLabel);
    top->addWidget(m_channel, 1);
    column->addLayout(top);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("CompareList"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    column->addWidget(m_list, 1);
    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CompareStatus"));
    m_status->setWordWrap(true);
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("CompareSendBtn"));
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_send);
    column->addLayout(bottom);

    // activated fires only on a user's choice, so the setCurrentIndex calls in refreshSources,
    // compareWithFile and takeSnapshot never start a comparison through here.
    connect(m_source, &QComboBox::activated, this, &CompareWindow::sourceChosen);
    connect(m_takeSnapshot, &QPushButton::clicked, this, &CompareWindow::takeSnapshot);
    // currentIndexChanged also fires from clear and addItem inside fillChannels, with -1 after
    // clear; the guard and the i >= 0 test keep those from resetting the filter.
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            setChannelFilter(m_channel->itemData(i).toInt());
    });
    connect(m_send, &QPushButton::clicked, this, &CompareWindow::sendChosen);
    // Keeps m_unticked in step with the user's ticks: the address is removed first, then added
    // back only when unchecked, so it appears at most once. Check states set by fillRows are
    // skipped through m_filling.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (m_filling)
            return;
        const int a = item->data(0, kAddressRole).toInt();
        m_unticked.removeAll(a);
        if (item->checkState(0) != Qt::Checked)
            m_unticked.append(a);
    });
    // Parameter names, value texts and channel names all depend on the language, so the rows and
    // channel entries are rebuilt, not only the labels.
    connect(&context, &EditorContext::languageChanged, this, [this](int flag) {
        translate(flag);
        fillChannels();
        fillRows();
    });
    resize(720, 460);
    translate(context.languageFlag());
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::translate(int languageFlag)
{
    using namespace HistoryTexts;
    setWindowTitle(CompareTitle.pick(languageFlag).arg(m_sourceName));
    m_sourceLabel->setText(CompareSource.pick(languageFlag));
    m_channelLabel->setText(CompareChannel.pick(languageFlag));
    m_takeSnapshot->setText(CompareTakeSnapshot.pick(languageFlag));
    m_send->setText(CompareSend.pick(languageFlag));
    m_list->setHeaderLabels({ColumnParameter.pick(languageFlag), ColumnBox.pick(languageFlag), ColumnFile.pick(languageFlag)});
    // The snapshot entry's text is made from the language and the time the snapshot was taken, so
    // it is re-made here; file names stay as listed.
    for (int i = 0; i < m_source->count(); ++i)
        if (m_source->itemData(i).toInt() == kSnapshotSource)
            m_source->setItemText(i, CompareSnapshot.pick(languageFlag).arg(m_snapshotTime));
}

void CompareWindow::refreshSources(const QString& fileName)
{
    // The text to keep is read before clear. It is matched by text; when nothing matches, the box
    // keeps whichever entry the refill left current.
    const QString keep = fileName.isEmpty() ? m_source->currentText() : fileName;
    m_source->clear();
    for (const QString& name : m_context.modeLibrary().ListModeFiles(ModeFileKind::WholeDevice))
        m_source->addItem(name, 0);
    // The snapshot entry comes after every file, which takeSnapshot relies on when it chooses the
    // last index.
    if (m_snapshot)
        m_source->addItem(HistoryTexts::CompareSnapshot.pick(m_context.languageFlag()).arg(m_snapshotTime),
                          kSnapshotSource);
    const int i = m_source->findText(keep);
    if (i >= 0)
        m_source->setCurrentIndex(i);
}

void CompareWindow::sourceChosen(int index)
{
    if (index < 0)
        return;
    if (m_source->itemData(index).toInt() == kSnapshotSource)
        compareWithSnapshot();
    else
        compareWithFile(m_source->itemText(index));
}

bool CompareWindow::compareWithFile(const QString& name)
{
    const int lang = m_context.languageFlag();
    if (name.isEmpty()) {
        m_status->setText(HistoryTexts::CompareNoFile.pick(lang));
        return false;
    }
    ModeLibrary& library = m_context.modeLibrary();
    // When the library holds no listing of whole-device files, they are listed first, before
    // nativePath is asked for the name's path.
    if (library.listedFiles(ModeFileKind::WholeDevice).empty())
        library.ListModeFiles(ModeFileKind::WholeDevice);
    QFile file(QFile::decodeName(library.nativePath(ModeFileKind::WholeDevice, name)));
    QByteArray bytes;
    // A failed open or a file larger than kMaxModeFileBytes leaves bytes empty, which the next
    // test treats as unreadable.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxModeFileBytes)
        bytes = file.readAll();
    // Unloaded modules keep the box's values, so they never differ.
    ParameterImage image = m_context.store();
    // On failure the previous comparison is dropped: with m_other null, fillRows empties the list
    // and disables send, and the status is then replaced with the unreadable message.
    if (bytes.isEmpty() || LoadModeBytes(ModeFileKind::WholeDevice, bytes, image) != ModeLoadStatus::Accepted) {
        m_other.reset();
        m_differing.clear();
        m_sourceName = name;
        fillRows();
        m_status->setText(HistoryTexts::CompareUnreadable.pick(lang).arg(name));
        return false;
    }
    // Selects the file in the source box, so a comparison started from outside the box shows which
    // file it is.
    const int i = m_source->findText(name);
    if (i >= 0)
        m_source->setCurrentIndex(i);
    compare(image, name);
    return true;
}

void CompareWindow::takeSnapshot()
{
    // Only one snapshot is kept; a new one replaces the earlier copy of the store.
    m_snapshot = std::make_unique<ParameterImage>(m_context.store());
    m_snapshotTime = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    refreshSources();
    m_source->setCurrentIndex(m_source->count() - 1);
    compareWithSnapshot();
}

bool CompareWindow::compareWithSnapshot()
{
    if (!m_snapshot)
        return false;
    compare(*m_snapshot, HistoryTexts::CompareSnapshot.pick(m_context.languageFlag()).arg(m_snapshotTime));
    return true;
}

void CompareWindow::compare(const ParameterImage& other, const QString& sourceName)
{
    // The image is copied, so the comparison stands even when the snapshot is later replaced.
    m_other = std::make_unique<ParameterImage>(other);
    m_sourceName = sourceName;
    m_differing = ParameterDiff(m_context.store(), *m_other, kFileModules);
    // A new comparison starts with every row ticked.
    m_unticked.clear();
    // Re-translates so the window title carries the new source name.
    translate(m_context.languageFlag());
    fillChannels();
    fillRows();
}

void CompareWindow::fillChannels()
{
    m_filling = true;
    m_channel->clear();
    const int lang = m_context.languageFlag();
    m_channel->addItem(HistoryTexts::CompareAllChannels.pick(lang), -1);
    int previous = -1;
    // A module gets an entry each time it differs from the module of the address before it, so
    // each module appears once as long as its addresses sit together in m_differing.
    for (int a : m_differing) {
        const int m = ModuleOfAddress(a);
        if (m == previous)
            continue;
        previous = m;
        const QString name = ChannelName(m, lang);
        m_channel->addItem(name.isEmpty() ? QString::number(m) : name, m);
    }
    // The filter is kept while its module still has differences; otherwise it falls back to -1,
    // the all-channels entry. For example, after sending every row of module 5 while filtered on
    // 5, all channels are shown again.
    const int i = m_channel->findData(m_filter);
    if (i >= 0)
        m_channel->setCurrentIndex(i);
    else
        m_filter = -1;
    m_filling = false;
}

void CompareWindow::setChannelFilter(int module)
{
    m_filter = module;
    const int i = m_channel->findData(module);
    // Moves the box only when the module has an entry and is not already current; m_filling stops
    // the index handler from calling back in here. A module with no entry still filters the rows
    // while the box stays where it was.
    if (i >= 0 && i != m_channel->currentIndex()) {
        m_filling = true;
        m_channel->setCurrentIndex(i);
        m_filling = false;
    }
    fillRows();
}

void CompareWindow::fillRows()
{
    m_filling = true;
    m_list->clear();
    const int lang = m_context.languageFlag();
    const ParameterStore& store = m_context.store();
    // rows counts only the rows the filter lets through, while the status count covers every
    // differing address: with 12 differences and a filter on a module holding 3, 3 rows show and
    // the status says 12.
    int rows = 0;
    if (m_other) {
        for (int a : m_differing) {
            if (m_filter >= 0 && ModuleOfAddress(a) != m_filter)
                continue;
            QString name = ParameterName(a, lang);
            if (name.isEmpty())
                name = QStringLiteral("%1:%2").arg(ModuleOfAddress(a)).arg(SlotOfAddress(a));
            auto* item = new QTreeWidgetItem(
                QStringList {name, ParameterValueText(a, store.at(a), lang), ParameterValueText(a, m_other->at(a), lang)});
            item->setData(0, kAddressRole, a);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, m_unticked.contains(a) ? Qt::Unchecked : Qt::Checked);
            m_list->addTopLevelItem(item);
            ++rows;
        }
        m_status->setText(m_differing.isEmpty() ? HistoryTexts::CompareNone.pick(lang)
                                                : HistoryTexts::CompareCount.pick(lang).arg(m_differing.size()));
    }
    m_list->resizeColumnToContents(1);
    m_list->resizeColumnToContents(2);
    // Send is enabled only when at least one row is shown, ticked or not.
    m_send->setEnabled(rows > 0);
    m_filling = false;
}

QList<int> CompareWindow::shown() const
{
    QList<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.append(m_list->topLevelItem(i)->data(0, kAddressRole).toInt());
    return out;
}

QList<int> CompareWindow::ticked() const
{
    QList<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out.append(m_list->topLevelItem(i)->data(0, kAddressRole).toInt());
    return out;
}

// A change made here fires itemChanged outside fillRows, so m_unticked follows it as it does a
// click.
void CompareWindow::setTicked(int address, bool on)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, kAddressRole).toInt() == address)
            m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

QString CompareWindow::statusText() const { return m_status->text(); }

int CompareWindow::sendChosen()
{
    if (!m_other)
        return 0;
    QList<ParameterEdit> edits;
    // Only ticked rows that are shown are sent, so rows hidden by the channel filter stay unsent;
    // each edit takes its value from the compared image.
    for (int a : ticked())
        edits.append({a, m_other->at(a)});
    if (edits.isEmpty())
        return 0;
    const int lang = m_context.languageFlag();
    EditHistory& history = EditHistory::of(m_context);
    const bool online = m_context.SessionReady();
    // The step name is built in both languages so the history can show it in either.
    const SendCost cost = history.applyAsStep(edits, HistoryTexts::StepCompare.chinese().arg(m_sourceName),
                                              HistoryTexts::StepCompare.english().arg(m_sourceName));
    // Off line the count is 0; on line it is the upload's packets when the cost says an upload is
    // faster, else the number of single writes.
    const int packets = !online ? 0 : (cost.uploadIsFaster() ? cost.uploadPackets : cost.writes);
    // What was sent no longer differs.
    m_differing = ParameterDiff(m_context.store(), *m_other, kFileModules);
    fillChannels();
    fillRows();
    m_status->setText(online ? HistoryTexts::CompareSent.pick(lang)
                                   .arg(edits.size())
                                   .arg(packets)
                                   .arg(FullUploadPackets(m_context.session().linkType()))
                             : HistoryTexts::CompareKept.pick(lang).arg(edits.size()));
    return packets;
}
