/*
 * Builds the save panel from two groups, stacked in this order. The device-mode group holds the
 * SysModeBox mode list with its drop button, the mode-name edit, and the load and save buttons.
 * The box is registered as the primary control of system slot 2. The PC file-manager group holds a
 * two-column file list with a right-click Delete menu, a file-name edit, and load and save
 * buttons. Those two buttons are made by PanelButton, which keeps them out of the builder's
 * naming.
 */
#include "ui/panels/SavePanel.h"

#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace {

constexpr int kSystem = 30;
constexpr int kModeSlot = 2;          // the box's current full mode
// This fills the mode box with 22 entries, labelled "1-" through "22-".
constexpr int kDesignModeEntries = 22;
// The mode-name edit takes at most 20 characters.
constexpr int kModeNameLength = 20;

// A button of this panel: named, bilingual, not in the name registry (the
// main window's system page has a kind-0 pair with the same names).
FlatButton* PanelButton(QWidget* parent, const char* name, const QString& zh, const QString& en)
{
    // The button gets its name, its Chinese text and its English hint here, without going through
    // b.named.
    auto* b = new FlatButton(zh, parent);
    b->setObjectName(QString::fromLatin1(name));
    Props::SetHint(b, en);
    b->setProperty("bilingual", true);
    return b;
}

} // namespace

SavePanel::SavePanel(ChannelPanels& panels, QWidget* parent)
    : FloatingPanel(QStringLiteral("TForm5"), QStringLiteral("保存面板"), QStringLiteral("Save Panel"),
                    QSize(456, 430), parent)
    , m_panels(panels)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    // The file-manager group takes stretch 1, so it gets any extra height and the mode group keeps
    // its size.
    l->addWidget(deviceModes());
    l->addWidget(fileManager(), 1);
}

QWidget* SavePanel::deviceModes()
{
    PageBuilder& b = m_panels.builder();
    QGroupBox* g = b.group(this, QStringLiteral("保存 / 调用模式"), QStringLiteral("Load/Save Mode"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);

    grid->addWidget(caption(g, QStringLiteral("Label128"), QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    m_modeBox = new TypeBox(g);
    b.named(m_modeBox, QStringLiteral("SysModeBox"));
    // Example: i runs from 1 to 22, so index 0 is "1-" and index 21 is "22-".
    for (int i = 1; i <= kDesignModeEntries; ++i)
        m_modeBox->addItem(QStringLiteral("%1-").arg(i));
    // The box is made the primary control of (kSystem, kModeSlot), system slot 2.
    b.table().setPrimary(kSystem, kModeSlot, m_modeBox);
    grid->addWidget(m_modeBox, 0, 1);
    // Drops the list down; named like the original, which the music page's
    // crossover button also is, so it stays out of the registry.
    auto* drop = new FlatButton(QStringLiteral("▾"), g);
    drop->setObjectName(QStringLiteral("MusHPTypeBoxBtn"));
    drop->setFixedSize(18, 20);
    // The drop button's Pair points at the mode box. Its click goes to the same handler slot as
    // the main window's high-pass type box button.
    Props::SetPair(drop, m_modeBox);
    connect(drop, &FlatButton::clicked, &b.handlers(), &PanelHandlers::MainHPTypeBoxBtnClick);
    grid->addWidget(drop, 0, 2);
    m_loadMode = b.button(g, QStringLiteral("SysLoadModeBtn"), QStringLiteral("调用设备模式"), QStringLiteral("Load Mode"));
    grid->addWidget(m_loadMode, 0, 3);

    grid->addWidget(caption(g, QStringLiteral("Label130"), QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    m_modeName = new QLineEdit(g);
    b.named(m_modeName, QStringLiteral("PresetModeEdit"));
    m_modeName->setMaxLength(kModeNameLength);
    // The name edit spans columns 1 and 2, so it ends under the drop button.
    grid->addWidget(m_modeName, 1, 1, 1, 2);
    m_saveMode = b.button(g, QStringLiteral("SysSaveModeBtn"), QStringLiteral("保存设备模式"), QStringLiteral("Save Mode"));
    grid->addWidget(m_saveMode, 1, 3);
    grid->setColumnStretch(1, 1);
    return g;
}

QWidget* SavePanel::fileManager()
{
    PageBuilder& b = m_panels.builder();
    QGroupBox* g = b.group(this, QStringLiteral("电脑存储模式"), QStringLiteral("PC File Manager"));
    g->setObjectName(QStringLiteral("AdvGroupBox28"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);

    m_fileList = new QTreeWidget(g);
    b.named(m_fileList, QStringLiteral("ValueListEditor1"));
    m_fileList->setColumnCount(2);
    m_fileList->setHeaderLabels({QStringLiteral("NO."), QStringLiteral("File Name")});
    m_fileList->setRootIsDecorated(false);
    // The file list cannot be edited in place.
    m_fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0, "NO.", is 60 pixels wide. The file names take the rest.
    m_fileList->header()->resizeSection(0, 60);
    m_fileList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_deleteMenu = new QMenu(m_fileList);
    m_deleteMenu->setObjectName(QStringLiteral("DeletePopupMenu"));
    m_delete = m_deleteMenu->addAction(QStringLiteral("刪除"));
    m_delete->setObjectName(QStringLiteral("MenuItem1"));
    Props::SetHint(m_delete, QStringLiteral("Delete"));
    // For a scroll area the request position is in viewport coordinates, so it is mapped through
    // the viewport. The menu opens at the click whether or not a row is under it.
    connect(m_fileList, &QWidget::customContextMenuRequested, m_deleteMenu,
            [this](const QPoint& at) { m_deleteMenu->popup(m_fileList->viewport()->mapToGlobal(at)); });
    // The list spans all three columns of the first row.
    grid->addWidget(m_fileList, 0, 0, 1, 3);

    grid->addWidget(caption(g, QStringLiteral("Label126"), QStringLiteral("模式名称"), QStringLiteral("Mode Name:")), 1, 0);
    m_fileName = new QLineEdit(g);
    b.named(m_fileName, QStringLiteral("FileEdit"));
    grid->addWidget(m_fileName, 1, 1, 1, 2);
    // These two buttons are made with PanelButton instead of b.button, since the system page has a
    // pair with the same object names.
    m_loadFile = PanelButton(g, "RzBmpButton119", QStringLiteral("上传数据到设备"), QStringLiteral("Load From PC"));
    m_saveFile = PanelButton(g, "RzBmpButton120", QStringLiteral("保存数据到电脑"), QStringLiteral("Save To PC"));
    grid->addWidget(m_loadFile, 2, 1);
    grid->addWidget(m_saveFile, 2, 2);
    // Columns 1 and 2 stretch equally, so the two file buttons get the same width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return g;
}
