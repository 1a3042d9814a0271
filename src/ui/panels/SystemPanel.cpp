/*
 * Builds the system panel as four group boxes stacked top to bottom: the version line, the panel
 * lock with its password-change row, six volume bars, and the music-mode buttons. The shared
 * PageBuilder creates the bound controls (lock box, two-button pair, volume bars) and registers
 * them in the binding table by module and slot. This file then reads some of them back from the
 * table to hide them or to set their design positions. The password boxes and the OK button are
 * kept in members for the handlers and the event filter. The mode buttons call free handlers with
 * the ChannelPanels.
 */
#include "ui/panels/SystemPanel.h"

#include "ui/binding/ChannelPanels.h"
#include "ui/edit/DigitEntry.h"
#include "ui/edit/MusicMode.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <array>
#include <iterator>

namespace {

constexpr int kVolumes = 25;   // module of the system volumes
constexpr int kSystem = 30;    // module of the system settings
constexpr int kLockSlot = 4;
// The pair is registered under module*256+slot: 30*256+4 = 7684.
constexpr int kLockButtons = kSystem * 256 + kLockSlot;  // the hidden two-button pair

// The six bars of the volume group: maximum volumes first, then the start-up
// volumes, with their design positions.
struct VolumeRow {
    int slot;
    const char* bar;
    const char* zh;
    const char* en;
    BarRole role;
    int design;
};
// The table order is the display order. The slots are not in ascending order.
constexpr VolumeRow kVolumeRows[6] = {
    {4, "SysMusMaxVolBar", "音乐最大音量", "Max Music Volume ", BarRole::MaxVolume, 80},
    {3, "SysMicMaxVolBar", "话筒最大音量", "Max Mic Volume ", BarRole::MaxVolume, 50},
    {5, "SysEffMaxVolBar", "效果最大音量", "Max Effect Volume ", BarRole::MaxVolume, 50},
    {7, "SysMusStartVolBar", "音乐起始音量", "Initial Music Volume", BarRole::StartVolume, 50},
    {6, "SysMicStartVolBar", "话筒起始音量", "Initial Mic Volume", BarRole::StartVolume, 50},
    {8, "SysEffStartVolBar", "效果起始音量", "Initial Effect Volume", BarRole::StartVolume, 50},
};

// address becomes the button's tag and chooses its handler (86 for the scene buttons). visible
// false keeps Manual hidden.
struct ModeButton {
    const char* name;
    const char* zh;
    const char* en;
    int address;
    bool visible;
};
constexpr ModeButton kModeButtons[4] = {
    {"AutoModeBtn", "自动", "Auto", 85, true},
    {"ManulModeBtn", "手动", "Manual", 85, false},
    {"SingModeBtn", "唱歌", "Sing", 86, true},
    {"DiscoModeBtn", "热舞", "Dance", 86, true},
};

// Applies DigitEntry to the field for the given number of digits and fixes its width at 90 pixels.
QLineEdit* DigitsEdit(QWidget* parent, int length)
{
    auto* e = new QLineEdit(parent);
    DigitEntry::Apply(e, length);
    e->setFixedWidth(90);
    return e;
}

QGroupBox* Frame(PageBuilder& b, QWidget* parent, const char* name, const QString& zh, const QString& en)
{
    QGroupBox* g = b.group(parent, zh, en);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

} // namespace

// Passes the object name, both captions and the 456x518 size to FloatingPanel. The trailing
// stretch keeps the groups at the top.
SystemPanel::SystemPanel(ChannelPanels& panels, QWidget* parent)
    : FloatingPanel(QStringLiteral("TForm4"), QStringLiteral("系统面板"), QStringLiteral("System Panel"),
                    QSize(456, 518), parent)
    , m_panels(panels)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    l->addWidget(versionGroup());
    l->addWidget(lockGroup());
    l->addWidget(volumeGroup());
    l->addWidget(modeGroup());
    l->addStretch(1);
}

QWidget* SystemPanel::versionGroup()
{
    PageBuilder& b = m_panels.builder();
    // The group has no caption. The version pane holds fixed text and is not bound to any
    // parameter.
    QGroupBox* g = b.group(this, QString(), QString());
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 4, 8, 4);
    l->addWidget(caption(g, QStringLiteral("Label2"), QStringLiteral("软件版本："), QStringLiteral("Version:")));
    // The version pane shares its name with the save panel's mode name box;
    // only the latter is registered.
    auto* version = new ValuePane(g);
    version->setObjectName(QStringLiteral("PresetModeEdit"));
    version->setText(QStringLiteral("V1.1.0"));
    l->addWidget(version);
    l->addStretch(1);
    return g;
}

QWidget* SystemPanel::lockGroup()
{
    PageBuilder& b = m_panels.builder();
    QGroupBox* g = Frame(b, this, "AdvGroupBox25", QStringLiteral("键盘锁"), QStringLiteral("Panel Lock "));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);

    grid->addWidget(caption(g, QStringLiteral("Label64"), QStringLiteral(" 联机密码 / 键盘锁"),
                            QStringLiteral("Key Panel Lock ")),
                    0, 0);
    // A box bound to module kSystem, slot kLockSlot, with the items OFF and ON. The builder
    // returns the row widget, and the drop button is appended to that row's layout.
    BoxSpec lock;
    lock.module = kSystem;
    lock.slot = kLockSlot;
    lock.box = QStringLiteral("SysLockBox");
    lock.items = {QStringLiteral("OFF"), QStringLiteral("ON")};
    lock.role = BoxRole::Lock;
    QWidget* row = b.box(g, lock);
    // Its drop-down button keeps the original name, which the music page's
    // crossover button also has: named, not registered.
    auto* drop = new FlatButton(QStringLiteral("▾"), row);
    drop->setObjectName(QStringLiteral("MusHPTypeBoxBtn"));
    drop->setFixedSize(18, 20);
    // The drop button is paired with the table's lock box, and its click goes to the shared
    // PanelHandlers slot.
    Props::SetPair(drop, b.table().system.lockBox);
    connect(drop, &FlatButton::clicked, &b.handlers(), &PanelHandlers::MainHPTypeBoxBtnClick);
    row->layout()->addWidget(drop);
    grid->addWidget(row, 0, 1, 1, 2);

    // twoButtons registers both buttons under kLockButtons but returns only the first, so the
    // second is read back from the table. Both stay in the grid, hidden.
    FlatButton* off = b.twoButtons(g, kLockButtons, QStringLiteral("SysPanelBtn1"), QStringLiteral("禁用"),
                                   QStringLiteral("Disable"), QStringLiteral("SysPanelBtn2"), QStringLiteral("启用"),
                                   QStringLiteral("Enable"));
    QWidget* on = b.table().system.panelLock[1];
    off->hide();
    on->hide();
    grid->addWidget(off, 1, 1);
    grid->addWidget(on, 1, 2);

    grid->addWidget(caption(g, QStringLiteral("Label66"), QStringLiteral("密码修改"),
                            QStringLiteral("Modify Auto Key Lock Password")),
                    2, 0, 1, 3);
    grid->addWidget(caption(g, QStringLiteral("Label119"), QStringLiteral("旧密码"), QStringLiteral("Old:")), 3, 0);
    // Old password: 4 digits, echoed in plain text. The event filter turns its key releases into
    // PassPanelLabel1KeyUp().
    QLineEdit* old = DigitsEdit(g, 4);
    b.named(old, QStringLiteral("PassPanelLabel1"));
    old->installEventFilter(this);
    m_old = old;
    grid->addWidget(old, 3, 1);
    grid->addWidget(caption(g, QStringLiteral("Label120"), QStringLiteral("新密码"), QStringLiteral("New:")), 4, 0);
    // The new password stays disabled until the old one matches the box's reported password. It is
    // masked.
    QLineEdit* fresh = DigitsEdit(g, 4);
    b.named(fresh, QStringLiteral("NewPassLabel1"));
    fresh->setEchoMode(QLineEdit::Password);
    fresh->setEnabled(false);
    fresh->installEventFilter(this);
    m_new = fresh;
    grid->addWidget(fresh, 4, 1);
    // OK stays disabled until the new password has 4 digits while the session is ready.
    FlatButton* ok = b.button(g, QStringLiteral("RzBmpButton23"), QStringLiteral("确定"), QStringLiteral("OK"));
    ok->setEnabled(false);
    connect(ok, &FlatButton::clicked, this, &SystemPanel::RzBmpButton23Click);
    m_ok = ok;
    ok->setFixedWidth(70);
    grid->addWidget(ok, 4, 2);
    // Column 3 takes the spare width, so columns 0 to 2 keep their natural size.
    grid->setColumnStretch(3, 1);
    return g;
}

QWidget* SystemPanel::volumeGroup()
{
    PageBuilder& b = m_panels.builder();
    QGroupBox* g = Frame(b, this, "AdvGroupBox1", QStringLiteral("最大音量设置"), QStringLiteral("Max Volume Set"));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(4);
    // rows[i] belongs to kVolumeRows[i]. The caption pass below relies on that pairing.
    std::array<QWidget*, std::size(kVolumeRows)> rows {};
    for (size_t i = 0; i < rows.size(); ++i) {
        const VolumeRow& r = kVolumeRows[i];
        BarSpec s;
        s.module = kVolumes;
        s.slot = r.slot;
        s.bar = QString::fromLatin1(r.bar);
        // The pane name is derived from the bar name, for example "SysMusMaxVolBar" becomes
        // "SysMusMaxVolPane".
        s.pane = QString(s.bar).replace(QStringLiteral("Bar"), QStringLiteral("Pane"));
        s.zh = QString::fromUtf8(r.zh);
        s.en = QString::fromUtf8(r.en);
        // All six bars share the range 0..80, so the design positions 80 and 50 are in range.
        s.max = 80;
        s.kind = 0;
        s.role = r.role;
        rows[i] = b.bar(g, s);
        l->addWidget(rows[i]);
        // The bar is fetched back from the binding table by the same module and slot the spec
        // registered it under.
        auto* bar = qobject_cast<ParamBar*>(b.table().entry(s.module, s.slot).primary);
        const QSignalBlocker quiet(bar);  // the design position is not an edit
        bar->setValue(r.design);
    }
    // The captions take the width of the longest one in either language, so
    // that the six bars line up whichever language is on screen.
    int widest = 0;
    QList<QLabel*> captions;
    for (size_t i = 0; i < rows.size(); ++i) {
        const VolumeRow& r = kVolumeRows[i];
        QWidget* row = rows[i];
        // The caption is taken to be the row's first direct QLabel child. Rows without one are
        // left out of the sizing.
        QLabel* label = row ? row->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!label)
            continue;
        captions << label;
        for (const char* text : {r.zh, r.en})
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(QString::fromUtf8(text)));
    }
    // Eight pixels are added to the widest text as a margin.
    for (QLabel* label : captions)
        label->setFixedWidth(widest + 8);
    return g;
}

QWidget* SystemPanel::modeGroup()
{
    PageBuilder& b = m_panels.builder();
    QGroupBox* g = Frame(b, this, "SingleDiscoGrop", QStringLiteral("其他"), QStringLiteral("Other"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    l->addWidget(caption(g, QStringLiteral("Label1"), QStringLiteral("音乐模式"), QStringLiteral("Music Mode")));
    for (const ModeButton& m : kModeButtons) {
        FlatButton* button = b.button(g, QString::fromLatin1(m.name), QString::fromUtf8(m.zh), QString::fromUtf8(m.en));
        // The tag carries the mode address (85 or 86) for the handler to read.
        Props::SetTag(button, m.address);
        button->setFixedSize(64, 24);
        button->setVisible(m.visible);
        // Sing and Dance (address 86) go to SingModeBtnClick, and Auto to AutoModeBtnClick. Each
        // handler gets the clicked button.
        const bool scene = m.address == 86;
        connect(button, &FlatButton::clicked, this, [this, button, scene] {
            if (scene)
                SingModeBtnClick(m_panels, button);
            else
                AutoModeBtnClick(m_panels, button);
        });
        l->addWidget(button);
    }
    l->addStretch(1);
    return g;
}
