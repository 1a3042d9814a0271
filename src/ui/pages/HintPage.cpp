// Page 4 "中置": the hint EQ (template module 22, standing for the music or
// one of the two microphone hint EQs), its selector buttons and the mode
// group HintModePage (hidden until "系统设定" is chosen): the box's hint-mode
// list with its recall button, and the PC file manager of the ".EQdt"
// files.  The selector buttons and the mode controls are connected by the
// main window.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include "ui/binding/ControlBinding.h"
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

// Each entry gives the button's object name and its Chinese and English captions; its index in the
// array becomes the button's Tag.
struct Selector {
    const char* name;
    const char* zh;
    const char* en;
};
// Hint selector, by Tag.
constexpr Selector kSelectors[4] = {
    {"HintMusBtn", "音乐", "MUSIC"},
    {"HintMicABtn", "话筒1", "MIC1"},
    {"HintMicBBtn", "话筒2", "MIC2"},
    {"HintSysBtn", "系统设定", "System"},
};

// The controls of the box's hint-mode list in this group: the list whose
// selection is the current hint mode (module 30 slot 34), the name box,
// recall and save.
constexpr const char* kModeList = "SysMode2Box";
constexpr const char* kModeName = "PresetMode2Edit";
constexpr const char* kModeRecall = "SysLoad2ModeBtn";
constexpr const char* kModeSave = "SysSave2ModeBtn";
constexpr int kSystemModule = 30;
constexpr int kHintModeSlot = 34;
// The mode list gets this many entries, captioned "1-" to "22-".
constexpr int kDesignModeEntries = 22;
// The name box accepts at most this many characters.
constexpr int kModeNameLength = 20;

// Builds a row of the four selector buttons at a fixed 80x24 size. Each button's Tag and its
// hintSelector slot are its index, so index 3 gives "HintSysBtn" with Tag 3 stored at
// hintSelector[3].
QWidget* SelectorRow(PageBuilder& b, QWidget* page)
{
    auto* w = new QWidget(page);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    // The loop writes hintSelector indices 0 to 3, so the table's array must hold at least four
    // buttons.
    for (int i = 0; i < 4; ++i) {
        FlatButton* button = b.button(w, QString::fromLatin1(kSelectors[i].name), QString::fromUtf8(kSelectors[i].zh),
                                      QString::fromUtf8(kSelectors[i].en));
        Props::SetTag(button, i);
        button->setFixedSize(80, 24);
        b.table().hintSelector[size_t(i)] = button;
        l->addWidget(button);
    }
    // The trailing stretch keeps the buttons packed at the left of the row.
    l->addStretch(1);
    return w;
}

// Lays out the device mode controls in a two-column grid, with captions in column 0 and controls
// in column 1. Recall and save sit in rows 2 and 3 under the name box, and their column 0 is left
// empty.
QWidget* DeviceModes(PageBuilder& b, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    auto* list = new TypeBox(w);
    b.named(list, QString::fromLatin1(kModeList));
    // Numbering starts at 1, so list index 0 shows "1-" and index 21 shows "22-".
    for (int i = 1; i <= kDesignModeEntries; ++i)
        list->addItem(QStringLiteral("%1-").arg(i));
    auto* name = new QLineEdit(w);
    b.named(name, QString::fromLatin1(kModeName));
    name->setMaxLength(kModeNameLength);
    // The list is registered as the primary control of module 30 slot 34, so the binding table can
    // reach it through that slot.
    b.table().setPrimary(kSystemModule, kHintModeSlot, list);
    FlatButton* recall = b.button(w, QString::fromLatin1(kModeRecall), QStringLiteral("调用设备模式"),
                                  QStringLiteral("Load Mode"));
    FlatButton* save = b.button(w, QString::fromLatin1(kModeSave), QStringLiteral("保存设备模式"),
                                QStringLiteral("Save Mode"));
    grid->addWidget(b.label(w, QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    grid->addWidget(list, 0, 1);
    grid->addWidget(b.label(w, QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    grid->addWidget(name, 1, 1);
    grid->addWidget(recall, 2, 1);
    grid->addWidget(save, 3, 1);
    return w;
}

// Builds the PC file group: a two-column list (number and file name), a mode-name box, and the
// load and save buttons. Nothing here fills the list.
QWidget* FileManager(PageBuilder& b, QWidget* parent)
{
    QGroupBox* g = b.group(parent, QStringLiteral("电脑存储模式"), QStringLiteral("PC File Manager"),
                           QStringLiteral("AdvGroupBox32"));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(4);
    auto* list = new QTreeWidget(g);
    b.named(list, QStringLiteral("ValueListEditor2"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("NO."), QStringLiteral("File Name")});
    list->setRootIsDecorated(false);
    // With no edit triggers, entries cannot be renamed in place.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 shrinks to its numbers, leaving the rest of the width to the file name.
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->setMinimumHeight(120);
    // The delete command of the list's context menu.
    auto* menu = new QMenu(list);
    b.named(menu, QStringLiteral("DeletePopupMenu2"));
    // Only the action's name and hint are set here; its triggered signal is not connected in this
    // function.
    QAction* remove = menu->addAction(QStringLiteral("刪除"));
    remove->setObjectName(QStringLiteral("MenuItem2"));
    Props::SetHint(remove, QStringLiteral("Delete"));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped through
    // the viewport to place the menu at the cursor.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    // A stretch of 1 gives the list all spare height in the group.
    l->addWidget(list, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(b.label(g, QStringLiteral("模式名称"), QStringLiteral("Mode Name:"), QStringLiteral("Label196")));
    auto* name = new QLineEdit(g);
    b.named(name, QStringLiteral("FileEdit2"));
    nameRow->addWidget(name, 1);
    l->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b.button(g, QStringLiteral("HintLoadPCBtn"), QStringLiteral("上传数据到设备"),
                                QStringLiteral("Load PC Data")));
    buttons->addWidget(b.button(g, QStringLiteral("HintSavetoPCBtn"), QStringLiteral("保存数据到电脑"),
                                QStringLiteral("Save data to PC")));
    l->addLayout(buttons);
    return g;
}

// Builds the group named "HintModePage", with the device modes stacked above the file manager.
QWidget* ModeGroup(PageBuilder& b, QWidget* page)
{
    QGroupBox* g = b.group(page, QStringLiteral("保存 / 调用模式"), QStringLiteral("Load/Save Mode"),
                           QStringLiteral("HintModePage"));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(6);
    l->addWidget(DeviceModes(b, g));
    // The file manager takes the spare height, and the device modes keep their natural size.
    l->addWidget(FileManager(b, g), 1);
    // Hidden before it is returned, so the page first shows only the selectors and the EQ strip.
    g->hide();
    return g;
}

} // namespace

// Stacks the selector row above a body in which the hint band strip (starting at band 0, five
// bands) keeps its natural width and the mode group takes the remaining width.
QWidget* BuildHintPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("HintPage"));
    QBoxLayout* l = PageColumn(page);
    l->addWidget(SelectorRow(b, page));
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(b.bandStrip(page, BandFamily::Hint, 0, 5), 0);
    body->addWidget(ModeGroup(b, page), 1);
    l->addLayout(body, 1);
    return page;
}
