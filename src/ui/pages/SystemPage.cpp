// Page 7 "系统": the system controls of the main window that are not channel
// parameters: the user/manager mode with its password, the change of the
// system password, the IR remote switch (shown, not usable), the device
// code, the PC data backup group and the connection settings (TCP host and
// port, serial port list).  The main window connects the password boxes and
// the connection controls; the user/manager pair is a bound two-button
// choice.

#include "ui/pages/Pages.h"

#include "ui/binding/BoundControl.h"
#include "ui/binding/ControlBinding.h"
#include "ui/edit/DigitEntry.h"
#include "ui/binding/PageBuilder.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The binding given to twoButtons for the user/manager pair.
constexpr int kUserManager = 30 * 256 + 8;
// The length handed to DigitEntry::Apply for each password box on this page: the mode entry and
// the three change boxes.
constexpr int kSystemPasswordLength = 6;

// The "\n" breaks split the warning into three lines on its QLabel, which keeps the label narrow.
// The English text is split the same way.
const QString kWarningChinese = QStringLiteral("警告：音量跟随功能，如果控制不好则\n可能导致音量突然增大，对你的系统有\n"
                                               "破坏性的影响，建议禁用，慎用！！！");
const QString kWarningEnglish =
    QStringLiteral("Warning:Please use carefully,\noverloaded signal will cause \ndamage to the system.");

// Each password box is named through the builder and masked. With `enabled` false it starts greyed
// out.
QLineEdit* PasswordEdit(PageBuilder& b, QWidget* parent, const char* name, bool enabled)
{
    auto* e = new QLineEdit(parent);
    b.named(e, QString::fromLatin1(name));
    DigitEntry::Apply(e, kSystemPasswordLength);
    e->setEchoMode(QLineEdit::Password);
    e->setFixedWidth(110);
    e->setEnabled(enabled);
    return e;
}

// The grid spacing shared by the password-change and connection groups.
QGridLayout* Grid(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    return g;
}

QWidget* PasswordChange(PageBuilder& b, QWidget* parent)
{
    QGroupBox* g = b.group(parent, QStringLiteral("密码修改"), QStringLiteral("Modify System Password"),
                           QStringLiteral("AdvGroupBox27"));
    QGridLayout* grid = Grid(g);
    struct Entry {
        const char* name;
        const char* zh;
        const char* en;
        bool enabled;
    };
    // Only the old-password box starts enabled. The new and confirm boxes start disabled.
    static const Entry kEntries[3] = {
        {"SysPanelLabel1", "旧密码", "Old", true},
        {"NewSysPassLabel1", "新密码", "New", false},
        {"NewSysPassLabel2", "确定", "confirm", false},
    };
    // Row i puts the caption in column 0 and its box in column 1. The stretch on column 2 keeps
    // both packed to the left.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(b.label(g, QString::fromUtf8(kEntries[i].zh), QString::fromUtf8(kEntries[i].en)), i, 0);
        grid->addWidget(PasswordEdit(b, g, kEntries[i].name, kEntries[i].enabled), i, 1);
    }
    grid->setColumnStretch(2, 1);
    return g;
}

QWidget* UserManager(PageBuilder& b, QWidget* parent)
{
    QGroupBox* g = b.group(parent, QStringLiteral("用户/管理员"), QStringLiteral("User/Manager"),
                           QStringLiteral("SysUserMangerGrop"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    // twoButtons returns the user button. The manager button is read back from the binding table
    // below, so both can get the same size and go into this row.
    FlatButton* user = b.twoButtons(g, kUserManager, QStringLiteral("SysUserBtn"), QStringLiteral("用户"),
                                    QStringLiteral("User"), QStringLiteral("SysManagerBtn"), QStringLiteral("管理员"),
                                    QStringLiteral("admin"));
    // The casts give the braced list the single element type QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(user), static_cast<QWidget*>(b.table().system.managerButton)}) {
        w->setFixedSize(80, 24);
        l->addWidget(w);
    }
    l->addStretch(1);
    g->setEnabled(false);  // opened by the manager password
    return g;
}

QWidget* ManagerMode(PageBuilder& b, QWidget* page)
{
    // An empty Chinese and English text make this frame untitled. It holds the mode entry, the
    // warning and the two nested groups below.
    QGroupBox* g = b.group(page, QString(), QString(), QStringLiteral("AdvGroupBox24"));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    auto* entry = new QHBoxLayout;
    entry->addWidget(b.label(g, QStringLiteral("用户/管理员模式"), QStringLiteral("User/Manager Mode"),
                             QStringLiteral("Label67")));
    entry->addWidget(PasswordEdit(b, g, "SysPassEdit", true));
    FlatButton* ok = b.button(g, QStringLiteral("RzBmpButton118"), QStringLiteral("确定"), QStringLiteral("OK"));
    ok->setFixedWidth(70);
    entry->addWidget(ok);
    entry->addStretch(1);
    l->addLayout(entry);
    QLabel* warning = b.label(g, kWarningChinese, kWarningEnglish, QStringLiteral("Label63"));
    QPalette p = warning->palette();
    // The warning's WindowText is set to an orange-red so it stands apart from the other captions.
    p.setColor(QPalette::WindowText, QColor(255, 96, 64));
    warning->setPalette(p);
    l->addWidget(warning);
    // The password-change and user/manager groups nest inside this frame, below the warning.
    l->addWidget(PasswordChange(b, g));
    l->addWidget(UserManager(b, g));
    return g;
}

// The IR remote switch: its address lies inside the output modules and no
// handler takes the pair, so the buttons are shown disabled.
QWidget* RemoteGroup(PageBuilder& b, QWidget* page)
{
    QGroupBox* g = b.group(page, QStringLiteral("红外遥控管理"), QStringLiteral("IR Remote"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    struct Remote {
        const char* name;
        const char* zh;
        const char* en;
        int index;
    };
    // Listed On first, then Off. Each button's choice index is 1 for On and 0 for Off.
    static const Remote kRemote[2] = {{"SysRemoteBtn2", "开启", "On", 1}, {"SysRemoteBtn1", "关闭", "Off", 0}};
    for (const Remote& r : kRemote) {
        auto* button = new FlatButton(QString::fromUtf8(r.zh), g);
        b.named(button, QString::fromLatin1(r.name));
        button->setProperty("english", QString::fromUtf8(r.en));
        // The binding has slot -1 and KindNone and carries only the choice index. Together with
        // the setEnabled(false) that follows, the buttons are shown but never change a parameter.
        BoundControl::attach(button, {-1, KindNone, ControlRole::ChoiceButton, r.index});
        button->setFixedSize(70, 24);
        button->setEnabled(false);
        l->addWidget(button);
    }
    l->addStretch(1);
    return g;
}

QWidget* DeviceCode(PageBuilder& b, QWidget* page)
{
    auto* w = new QWidget(page);
    auto* l = new QHBoxLayout(w);
    // The zero top and bottom margins let this row sit tight between the groups around it. The 8px
    // sides match their insides.
    l->setContentsMargins(8, 0, 8, 0);
    l->addWidget(b.label(w, QStringLiteral("设备管理码"), QStringLiteral("Device Code")));
    auto* pane = new ValuePane(w);
    b.named(pane, QStringLiteral("DeviceIdPane"));
    pane->setMinimumWidth(160);
    l->addWidget(pane);
    l->addStretch(1);
    return w;
}

QWidget* Connection(PageBuilder& b, QWidget* page)
{
    QGroupBox* g = b.group(page, QStringLiteral("连接设置"), QStringLiteral("Connection"), QStringLiteral("ConnectGroup"));
    QGridLayout* grid = Grid(g);
    grid->addWidget(b.label(g, QStringLiteral("IP地址"), QStringLiteral("IP")), 0, 0);
    auto* host = new QLineEdit(QStringLiteral("127.0.0.1"), g);
    b.named(host, QStringLiteral("IPstrEdit"));
    grid->addWidget(host, 0, 1);
    grid->addWidget(b.label(g, QStringLiteral("端口"), QStringLiteral("Port")), 1, 0);
    auto* port = new QLineEdit(QStringLiteral("8899"), g);
    b.named(port, QStringLiteral("IPPortStrEdit"));
    // Digits only, 1..65535, refused while typing rather than on leaving.
    port->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("6553[0-5]|655[0-2]\\d|65[0-4]\\d{2}|6[0-4]\\d{3}|[1-5]\\d{4}|[1-9]\\d{0,3}")),
        port));
    grid->addWidget(port, 1, 1);
    grid->addWidget(b.label(g, QStringLiteral("串口"), QStringLiteral("COM")), 2, 0);
    // The serial-port list starts empty. Its Refresh button sits in column 2 of the same row.
    auto* ports = new TypeBox(g);
    b.named(ports, QStringLiteral("ComComboBox1"));
    grid->addWidget(ports, 2, 1);
    FlatButton* refresh = b.button(g, QStringLiteral("ComRefreshBtn"), QStringLiteral("刷新"), QStringLiteral("Refresh"));
    refresh->setFixedWidth(70);
    grid->addWidget(refresh, 2, 2);
    // Only column 1 stretches, so the edits and the port list take the extra width.
    grid->setColumnStretch(1, 1);
    return g;
}

// The whole-device mode files: the same load and save as the save panel's
// pair (the main window connects both pairs to the save panel's file list).
QWidget* PcBackup(PageBuilder& b, QWidget* page)
{
    QGroupBox* g = b.group(page, QStringLiteral("电脑数据备份管理"), QStringLiteral("PC Data Backup"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 8, 8, 8);
    // These two buttons use the same object names as the save panel's file buttons. Here they go
    // through b.button, while the save panel makes its pair with its own helper.
    l->addWidget(b.button(g, QStringLiteral("RzBmpButton119"), QStringLiteral("上传数据到设备"), QStringLiteral("Load PC Data")));
    l->addWidget(b.button(g, QStringLiteral("RzBmpButton120"), QStringLiteral("保存数据到电脑"), QStringLiteral("Save data to PC")));
    return g;
}

} // namespace

QWidget* BuildSystemPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("SystemPage"));
    // The page is two columns of equal stretch: the mode and password controls on the left,
    // connection and device items on the right.
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->addWidget(ManagerMode(b, page));
    // The stretch at each column's foot keeps the groups at the top.
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Connection(b, page));
    right->addWidget(RemoteGroup(b, page));
    right->addWidget(DeviceCode(b, page));
    right->addWidget(PcBackup(b, page));
    right->addStretch(1);
    l->addLayout(left, 1);
    l->addLayout(right, 1);
    return page;
}
