// The output, AUX and system pages and the floating panels: every control
// named, bound at its address with its range and value kind, grouped where
// the view refresh and the panel handlers look for it; the floating panels
// only hide when closed.

#include "common/DialogService.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ControlBinding.h"
#include "ui/binding/Props.h"
#include "ui/pages/Pages.h"
#include "ui/panels/InputPanel.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/panels/SystemPanel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Same packing as elsewhere: module*256+slot, so A(8, 0) = 2048 and A(25, 4) = 6404.
constexpr int A(int module, int slot) { return module * 256 + slot; }

// Unlike PagesA, nothing is built in the constructor. Each test calls build() first and then reads
// the bound table.
class PagesB : public ::testing::Test {
protected:
    // Members initialize in declaration order, so modes exists before context takes its path, and
    // context exists before panels. Unlike PagesA, no subpath is added.
    PagesB() : context(dialogs, modes.path()), panels(context) {}

    // Builds the three pages, the floating panels and binds everything.
    void build()
    {
        output = BuildOutputPage(panels.builder(), &host);
        aux = BuildAuxPage(panels.builder(), &host);
        system = BuildSystemPage(panels.builder(), &host);
        systemPanel = std::make_unique<SystemPanel>(panels);
        savePanel = std::make_unique<SavePanel>(panels);
        inputPanel = std::make_unique<InputPanel>(panels);
        BindControls(panels.table());
    }

    QWidget* w(const char* name) const { return panels.table().widget(name); }
    // Typed lookup that records a non-fatal failure naming the control when the table returns
    // null. It still returns null, so callers must ASSERT before using the pointer.
    template <class T> T* get(const char* name) const
    {
        T* t = panels.table().get<T>(name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }

    ScriptedDialogs dialogs;
    QTemporaryDir modes;
    EditorContext context;
    ChannelPanels panels;
    QWidget host;
    QWidget* output = nullptr;
    QWidget* aux = nullptr;
    QWidget* system = nullptr;
    // Members are destroyed in reverse order, so these panels go before host, panels and context.
    std::unique_ptr<SystemPanel> systemPanel;
    std::unique_ptr<SavePanel> savePanel;
    std::unique_ptr<InputPanel> inputPanel;
};

struct BarCase {
    const char* bar;
    int tag;
    int max;
    const char* pane;
    int kind;
};

TEST_F(PagesB, BarsAreBoundWithRangeAndPaneKind)
{
    build();
    // Left-channel output controls sit in module 8 and their right-channel twins in module 14,
    // e.g. the delay at A(8, 10) and A(14, 10).
    const BarCase cases[] = {
        {"MainMusLevelBar", A(8, 0), 200, "MainMusLevelPane", 8},
        {"MainMicLevelBar", A(8, 2), 200, "MainMicLevelPane", 8},
        {"MainEchoALevelBar", A(8, 4), 200, "MainEchoALevelPane", 8},
        {"MainRvbLevelBar", A(8, 8), 200, "MainRvbLevelPane", 8},
        {"MainLdelayBar", A(8, 10), 500, "MainLdelayPane", 18},
        {"MainRdelayBar", A(14, 10), 500, "MainRdelayPane", 18},
        {"MainLevelBar", A(8, 11), 80, "MainLevelPane", 9},
        {"MainRLevelBar", A(14, 11), 80, "MainRLevelPane", 9},
        {"MainRmsLevelBar", A(8, 12), 34, "MainRmsLevelPane", 14},
        {"MainRmsAttackBar", A(8, 13), 19, "MainRmsAttackPane", 17},
        {"MainRmsReleaseBar", A(8, 14), 7, "MainRmsReleasePane", 16},
        {"MainRmsRatioBar", A(8, 15), 40, "MainRmsRatioPane", 15},
        {"MainMusHPFreBar", A(8, 17), 360, "MainMusHPFrePane", 6},
        {"MainMusLPFreBar", A(8, 19), 360, "MainMusLPFrePane", 6},
        {"MusHP2FREBar", A(0, 92), 361, "MusHP2FREPane", 6},
        {"SysMusMaxVolBar", A(25, 4), 80, "SysMusMaxVolPane", 0},
        {"SysMicMaxVolBar", A(25, 3), 80, "SysMicMaxVolPane", 0},
        {"SysEffMaxVolBar", A(25, 5), 80, "SysEffMaxVolPane", 0},
        {"SysMusStartVolBar", A(25, 7), 80, "SysMusStartVolPane", 0},
        {"SysMicStartVolBar", A(25, 6), 80, "SysMicStartVolPane", 0},
        {"SysEffStartVolBar", A(25, 8), 80, "SysEffStartVolPane", 0},
    };
    const ControlBindingTable& t = panels.table();
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.bar);
        auto* bar = get<ParamBar>(c.bar);
        auto* pane = get<ValuePane>(c.pane);
        ASSERT_TRUE(bar && pane);
        EXPECT_EQ(Props::Tag(bar), c.tag);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), c.max);
        EXPECT_EQ(t.primary(c.tag), bar);
        EXPECT_EQ(t.pane(c.tag), pane);
        EXPECT_EQ(Props::Tag(pane), c.tag);
        EXPECT_EQ(BoundControl::of(pane).kind, c.kind);
    }
    // The right-channel delay and level serve the main pair as well.
    EXPECT_EQ(t.primary(A(10, 10)), w("MainRdelayBar"));
    EXPECT_EQ(t.pane(A(10, 10)), w("MainRdelayPane"));
    EXPECT_EQ(t.primary(A(10, 11)), w("MainRLevelBar"));
    EXPECT_EQ(t.pane(A(10, 11)), w("MainRLevelPane"));
    // System volume roles and design positions.
    constexpr ControlRole kMax = ControlRole::VolumeMax, kStart = ControlRole::VolumeStart;
    // design is each bar's value right after build. The music maximum starts at 80 and the other
    // five at 50. All six bars sit on the system panel.
    const struct { const char* bar; ControlRole role; int design; } volumes[] = {
        {"SysMusMaxVolBar", kMax, 80}, {"SysMicMaxVolBar", kMax, 50}, {"SysEffMaxVolBar", kMax, 50},
        {"SysMusStartVolBar", kStart, 50}, {"SysMicStartVolBar", kStart, 50}, {"SysEffStartVolBar", kStart, 50},
    };
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.bar);
        EXPECT_EQ(BoundControl::of(w(v.bar)).role, v.role);
        EXPECT_EQ(get<ParamBar>(v.bar)->value(), v.design);
        EXPECT_TRUE(systemPanel->isAncestorOf(w(v.bar)));
    }
}

// The binding of a control in the words of the table below.
static QString BindingText(const BoundControl& b)
{
    switch (b.role) {
    case ControlRole::HighPassType: return QStringLiteral("high-pass");
    case ControlRole::LowPassType: return QStringLiteral("low-pass");
    case ControlRole::LinkBox: return QStringLiteral("link");
    case ControlRole::ChoiceButton: return QStringLiteral("choice %1").arg(b.index);
    default: return QStringLiteral("kind %1").arg(int(b.kind));
    }
}

struct TagCase {
    const char* name;
    int tag;
    const char* binding;  // "kind N", "choice N", "high-pass", "low-pass", "link"; nullptr: not checked
};

TEST_F(PagesB, EditsBoxesAndButtonsCarryTheirAddresses)
{
    build();
    // A tag of 0 marks controls with no address here, such as the mute buttons, SysMode3Box and
    // the remote buttons. AutoModeBtn's 85 equals A(0, 85).
    const TagCase cases[] = {
        // Output page.
        {"MainMusPhaseBtn", A(8, 1), nullptr}, {"MainMicPhaseBtn", A(8, 3), nullptr},
        {"MainEchoAPhaseBtn", A(8, 5), nullptr}, {"MainRvbPhaseBtn", A(8, 9), nullptr},
        {"MainHPTypeBox", A(8, 16), "high-pass"}, {"MainLPTypeBox", A(8, 18), "low-pass"},
        {"MainLRLinkBox", A(0, 90), "link"},   // bound at 89 and 90, the last place wins
        {"MainFreEdit1", A(8, 22), "kind 2"}, {"MainGainEdit10", A(8, 68), "kind 3"}, {"MainQEdit10", A(8, 70), "kind 4"},
        {"OutMuteBtn", 0, nullptr}, {"OutRMuteBtn", 0, nullptr},
        // AUX page: limits, tone bands, current gains, hidden settings.
        {"AUXMUSBassMaxAddEdit", A(21, 31), "kind 27"}, {"AUXMUSBassMaxDecEdit", A(21, 32), "kind 28"},
        {"AUXMUSMidMaxAddEdit", A(21, 33), "kind 27"}, {"AUXMUSMidMaxDecEdit", A(21, 34), "kind 28"},
        {"AUXMUSHighMaxAddEdit", A(21, 35), "kind 27"}, {"AUXMUSHighMaxDecEdit", A(21, 36), "kind 28"},
        {"AUXMICBassMaxAddEdit", A(21, 37), "kind 27"}, {"AUXMICBassMaxDecEdit", A(21, 38), "kind 28"},
        {"AUXMICMidMaxAddEdit", A(21, 39), "kind 27"}, {"AUXMICMidMaxDecEdit", A(21, 40), "kind 28"},
        {"AUXMICHighMaxAddEdit", A(21, 41), "kind 27"}, {"AUXMICHighMaxDecEdit", A(21, 42), "kind 28"},
        {"AUXMUSGainEdit1", A(21, 3), "kind 3"}, {"AUXMICFreEdit1", A(21, 17), "kind 2"}, {"AUXMICQEdit3", A(21, 30), "kind 4"},
        {"AUXMUS2GainEdit1", A(21, 3), "kind 3"}, {"AUXMIC2GainEdit3", A(21, 28), "kind 3"},
        {"AUXGainBox", A(21, 0), nullptr}, {"MusHP2TypeBox", A(0, 91), "high-pass"},
        {"SysVolRunBtn1", A(25, 9), "choice 0"}, {"SysVolRunBtn2", A(25, 9), "choice 1"},
        {"SysLRBtn1", A(30, 3), "choice 0"}, {"SysLRBtn2", A(30, 3), "choice 1"},
        {"SysMode3Box", 0, nullptr},
        // System page and panels.
        {"SysUserBtn", A(30, 8), "choice 0"}, {"SysManagerBtn", A(30, 8), "choice 1"},
        {"SysRemoteBtn2", 0, "choice 1"}, {"SysRemoteBtn1", 0, "choice 0"},
        {"SysLockBox", A(30, 4), nullptr}, {"SysPanelBtn1", A(30, 4), "choice 0"}, {"SysPanelBtn2", A(30, 4), "choice 1"},
        {"SysModeBox", A(30, 2), nullptr},
        {"AutoModeBtn", 85, nullptr}, {"ManulModeBtn", 85, nullptr}, {"SingModeBtn", 86, nullptr},
        {"DiscoModeBtn", 86, nullptr},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = w(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Props::Tag(control), c.tag);
        // The binding text is compared only when the row gives one.
        if (c.binding) {
            EXPECT_EQ(BindingText(BoundControl::of(control)), QLatin1String(c.binding));
        }
    }
    const ControlBindingTable& t = panels.table();
    // MainLRLinkBox is primary at slot 89 even though its Tag holds 90, the later of its two
    // addresses.
    EXPECT_EQ(t.primary(A(0, 89)), w("MainLRLinkBox"));
    EXPECT_EQ(t.primary(A(21, 3)), w("AUXMUSGainEdit1"));  // page 0 holds the primary gain edits
    // The page 1 copy of the gain edit is kept as the pane at the same address as the page 0 edit.
    EXPECT_EQ(t.pane(A(21, 3)), w("AUXMUS2GainEdit1"));
    EXPECT_EQ(t.primary(A(30, 2)), w("SysModeBox"));
    // Gain bar 6 is choice 0 at A(21, 28), the address also carried by AUXMIC2GainEdit3.
    EXPECT_EQ(t.choice(A(21, 28), 0), w("AUXEQGainBar6"));

    // Rows give the item count and the first and last texts. A null first text skips the text
    // checks.
    const struct { const char* box; int items; const char* first; const char* last; } boxes[] = {
        {"MainLRLinkBox", 2, "OFF", "ON"}, {"SysLockBox", 2, "OFF", "ON"}, {"AUXGainBox", 5, "0.2", "1.0"},
        {"MainHPTypeBox", 13, nullptr, nullptr}, {"MusHP2TypeBox", 13, nullptr, nullptr},
        {"SysModeBox", 22, "1-", "22-"}, {"SysMode3Box", 22, "1-", "22-"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto* box = get<TypeBox>(b.box);
        ASSERT_NE(box, nullptr);
        // The count is asserted so that itemText(items - 1) below reads a valid index.
        ASSERT_EQ(box->count(), b.items);
        if (b.first) {
            EXPECT_EQ(box->itemText(0), QLatin1String(b.first));
            EXPECT_EQ(box->itemText(b.items - 1), QLatin1String(b.last));
        }
    }
}

TEST_F(PagesB, ControlsSitInTheirGroupsAndPages)
{
    build();
    // The AUX stack has two pages. Holders below also include stack page 0 and page 1 by index.
    auto* stack = get<QStackedWidget>("AuxPageCtrol");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    // Each pair states that the member sits somewhere inside the holder. Holders looked up with
    // w() may be null, hence the ASSERT in the loop.
    const struct { QWidget* holder; const char* member; } cases[] = {
        {w("OutEffGroup"), "MainEchoALevelBar"}, {w("OutEffGroup"), "MainRvbPhaseBtn"},
        {w("OutEffGroup"), "MainRdelayBar"}, {w("OutLHPGroup"), "MainMicLevelBar"},
        {w("OutLHPGroup"), "MainLPTypeBoxBtn"}, {w("OutLimiteGroup"), "MainRmsRatioBar"},
        {w("OutLevelGroupBox"), "OutMuteBtn"}, {w("OutLevelGroupBox"), "MainLRLinkBoxBtn"},
        {w("OutRLevelGroupBox"), "MainRLevelBar"}, {w("OutRLevelGroupBox"), "OutRMuteBtn"},
        {w("AdvGroupBox2"), "LeftAddBtn3"}, {w("MainScrollBox"), "MainEQGainBar10"},
        {stack->widget(0), "AUXMICQEdit3"}, {stack->widget(0), "AUXGainBox"}, {stack->widget(0), "SysLRBtn2"},
        {stack->widget(1), "AUXMICHighMaxDecEdit"}, {stack->widget(1), "AUXMUS2GainEdit2"},
        {w("SysHintLoadGrop"), "SysMode3Box"}, {w("SysHintLoadGrop"), "PresetMode3Edit"},
        {w("SysHintLoadGrop"), "SysLoad3ModeBtn"},
        {stack->widget(1), "SysHintLoadGrop"},
        {w("AdvGroupBox24"), "SysPassEdit"}, {w("AdvGroupBox24"), "Label63"},
        {w("AdvGroupBox24"), "SysUserMangerGrop"}, {w("AdvGroupBox27"), "NewSysPassLabel2"},
        {w("SysUserMangerGrop"), "SysManagerBtn"}, {w("ConnectGroup"), "ComRefreshBtn"},
        {w("ConnectGroup"), "IPPortStrEdit"}, {system, "DeviceIdPane"}, {system, "SysRemoteBtn1"},
        {savePanel.get(), "SysModeBox"}, {savePanel.get(), "ValueListEditor1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_NE(c.holder, nullptr);
        ASSERT_NE(w(c.member), nullptr);
        EXPECT_TRUE(c.holder->isAncestorOf(w(c.member)));
    }
    // Hidden at design time.
    for (const char* name : {"AUXGainBox", "SysVolRunBtn1", "SysLRBtn2", "MusHP2TypeBox", "MusHP2FREBar"})
        EXPECT_FALSE(w(name)->isVisibleTo(stack->widget(0))) << name;
    EXPECT_TRUE(w("AUXMUSFreEdit1")->isVisibleTo(stack->widget(0)));
    // Measured against the system panel: the panel choice buttons and the manual mode button start
    // hidden, while the auto button does not.
    for (const char* name : {"SysPanelBtn1", "SysPanelBtn2", "ManulModeBtn"})
        EXPECT_FALSE(w(name)->isVisibleTo(systemPanel.get())) << name;
    EXPECT_TRUE(w("AutoModeBtn")->isVisibleTo(systemPanel.get()));
    // Disabled at design time.
    for (const char* name : {"SysUserMangerGrop", "NewSysPassLabel1", "NewSysPassLabel2", "SysRemoteBtn1",
                             "SysRemoteBtn2", "NewPassLabel1", "RzBmpButton23"})
        EXPECT_FALSE(w(name)->isEnabled()) << name;
    // These edits mask their input as passwords.
    for (const char* name : {"SysPanelLabel1", "NewSysPassLabel1", "NewSysPassLabel2", "NewPassLabel1"})
        EXPECT_EQ(get<QLineEdit>(name)->echoMode(), QLineEdit::Password) << name;
}

TEST_F(PagesB, CaptionsAndMuteButtons)
{
    build();
    // Texts are compared exactly, including the trailing space of the first caption.
    const struct { const char* name; const char* zh; const char* en; } captions[] = {
        {"OutLDelayLabel", "左通道延时 ", "Left Delay"}, {"MainVolLabel", "输出音量", "Out Level"},
        {"MainRVolLabel", "输出音量", "Out Level"},      {"Label67", "用户/管理员模式", "User/Manager Mode"},
    };
    for (const auto& c : captions) {
        SCOPED_TRACE(c.name);
        auto* label = get<QLabel>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.zh));
        EXPECT_EQ(Props::Hint(label), QString::fromUtf8(c.en));
    }
    // Label63's text spans three lines.
    EXPECT_EQ(get<QLabel>("Label63")->text().count(u'\n'), 2);
    // Each mute button is paired with its channel's level bar, and the scroll buttons with the
    // output strip.
    EXPECT_EQ(Props::Pair(w("OutMuteBtn")), w("MainLevelBar"));
    EXPECT_EQ(Props::Pair(w("OutRMuteBtn")), w("MainRLevelBar"));
    EXPECT_EQ(Props::Pair(w("LeftAddBtn3")), w("MainScrollBox"));
    EXPECT_EQ(Props::Pair(w("RightAddBtn3")), w("MainScrollBox"));
    EXPECT_EQ(get<FlatButton>("LeftAddBtn3")->text(), QStringLiteral("EQ 1-7"));
    EXPECT_EQ(get<FlatButton>("RightAddBtn3")->text(), QStringLiteral("EQ 8-10"));
    // The lock box's drop-down button keeps its original name but the
    // registry keeps that name for the music page.
    auto* drop = systemPanel->findChild<FlatButton*>(QStringLiteral("MusHPTypeBoxBtn"));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(Props::Pair(drop), w("SysLockBox"));
    EXPECT_NE(w("MusHPTypeBoxBtn"), drop);
    // The save panel's mode-name edit is the control registered as PresetModeEdit.
    EXPECT_EQ(w("PresetModeEdit"), savePanel->modeName());
}

TEST_F(PagesB, OutputStripShowsAllTenBandsWhereTheyFitElseSevenColumnsThatScroll)
{
    build();
    // The host is shown first so that later resizes of the output page trigger real layouts.
    host.resize(700, 700);
    host.show();
    auto* scroll = get<QScrollArea>("MainScrollBox");
    ASSERT_NE(scroll, nullptr);
    auto* left = get<QWidget>("LeftAddBtn3");
    auto* right = get<QWidget>("RightAddBtn3");
    // The page at its width in the window: all ten columns, nothing to
    // scroll, no scroll buttons.
    output->resize(680, 650);
    // Lets the resize and layout events run before geometry is read.
    QCoreApplication::processEvents();
    // At 680 pixels wide, the viewport fits at least ten 62-pixel columns (620), and the scroll
    // bar has no range.
    EXPECT_GE(scroll->viewport()->width(), 10 * 62);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(left->isHidden());
    EXPECT_TRUE(right->isHidden());
    // A narrower page: seven columns, the strip scrolls, the buttons are back.
    output->setMinimumWidth(0);
    output->resize(560, 650);
    QCoreApplication::processEvents();
    // A width of at least 434 and below 496 fits exactly seven whole 62-pixel columns.
    EXPECT_GE(scroll->viewport()->width(), 7 * 62);
    EXPECT_LT(scroll->viewport()->width(), 8 * 62);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(left->isHidden());
    EXPECT_FALSE(right->isHidden());
}

TEST_F(PagesB, PagesAndPanelsFitTheirArea)
{
    build();
    for (QWidget* page : {output, aux, system}) {
        SCOPED_TRACE(page->objectName().toStdString());
        // Pages are measured by their layout's minimum size against the 680 x 650 main area.
        const QSize need = page->layout()->minimumSize();
        EXPECT_LE(need.width(), 680);
        EXPECT_LE(need.height(), 650);
    }
    for (QWidget* panel : {static_cast<QWidget*>(systemPanel.get()), static_cast<QWidget*>(savePanel.get()),
                           static_cast<QWidget*>(inputPanel.get())}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        const QSize need = panel->layout()->minimumSize();
        // Panels are measured against their own current size, which the floating panel test fixes
        // per panel.
        EXPECT_LE(need.width(), panel->width());
        EXPECT_LE(need.height(), panel->height());
    }
}

TEST_F(PagesB, SystemPageConnectionFields)
{
    build();
    auto* host = get<QLineEdit>("IPstrEdit");
    auto* port = get<QLineEdit>("IPPortStrEdit");
    ASSERT_TRUE(host && port);
    EXPECT_EQ(host->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(port->text(), QStringLiteral("8899"));
    // Each row shows what remains after typing character by character. Values above 65535 lose
    // their last digit, e.g. 70000 ends as 7000, and 0x8899 ends as 8899.
    const struct { const char* typed; const char* shown; } cases[] = {
        {"0x8899", "8899"}, {"70000", "7000"}, {"65535", "65535"}, {"65536", "6553"}, {"1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the field so each row starts from empty text.
        port->clear();
        QTest::keyClicks(port, QString::fromLatin1(c.typed));
        EXPECT_EQ(port->text(), QLatin1String(c.shown));
    }
    EXPECT_NE(get<TypeBox>("ComComboBox1"), nullptr);
    EXPECT_EQ(Props::Hint(w("ComRefreshBtn")), QStringLiteral("Refresh"));
    EXPECT_NE(get<ValuePane>("DeviceIdPane"), nullptr);
}

TEST_F(PagesB, InputPanelButtonsAndGain)
{
    build();
    const ControlBindingTable& t = panels.table();
    for (int i = 0; i < 6; ++i) {
        // The panel keeps its own six input buttons, indexed like the main ones with Tag equal to
        // the index.
        FlatButton* b = t.panelInputButtons[size_t(i)];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, inputPanel->inputButton(i));
        EXPECT_EQ(Props::Tag(b), i);
        EXPECT_EQ(b->objectName(), QStringLiteral("InputBtn%1").arg(i + 1));
        EXPECT_NE(t.widget(b->objectName()), b);  // the main window's set owns the names
    }
    // The panel's gain bar has maximum 40 and its pane kind 22.
    ParamBar* bar = inputPanel->gainBar();
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(BoundControl::of(inputPanel->gainPane()).kind, ValueKind(22));
    QSignalSpy moved(inputPanel.get(), &InputPanel::gainMoved);
    // Shows the panel so the key press reaches the bar.
    inputPanel->show();
    // One Right press moves the bar from its initial value to 1 and emits gainMoved once.
    QTest::keyClick(bar, Qt::Key_Right);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
    // showGain sets the bar value and pane text without emitting gainMoved.
    inputPanel->showGain(20, QStringLiteral("0.0dB"));
    EXPECT_EQ(moved.count(), 1);  // mirroring is not a move
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(inputPanel->gainPane()->text(), QStringLiteral("0.0dB"));
}

TEST_F(PagesB, FloatingPanelsOnlyHideWhenClosed)
{
    build();
    // Each row gives the panel's object name, title, English hint and fixed size.
    const struct { FloatingPanel* panel; const char* name; const char* zh; const char* en; QSize size; } cases[] = {
        {systemPanel.get(), "TForm4", "系统面板", "System Panel", {456, 518}},
        {savePanel.get(), "TForm5", "保存面板", "Save Panel", {456, 430}},
        {inputPanel.get(), "TForm6", "输入面板", "Input Panel", {447, 143}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingPanel* p = c.panel;
        EXPECT_EQ(p->objectName(), QLatin1String(c.name));
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(c.zh));
        EXPECT_EQ(Props::Hint(p), QLatin1String(c.en));
        EXPECT_EQ(p->size(), c.size);
        EXPECT_TRUE(p->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Every floating panel is a stay-on-top tool window.
        EXPECT_EQ(p->windowType(), Qt::Tool);
        QSignalSpy closed(p, &FloatingPanel::closedByUser);
        p->show();
        ASSERT_TRUE(p->isVisible());
        // Closing hides the panel and emits closedByUser once, while the object stays alive.
        p->close();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(closed.count(), 1);
        p->show();  // still there to be shown again
        EXPECT_TRUE(p->isVisible());
        // Hides the panel again so the next row starts with nothing shown.
        p->hide();
    }
    // The save panel's file list has two columns.
    EXPECT_EQ(savePanel->fileList()->columnCount(), 2);
    EXPECT_EQ(savePanel->fileList()->headerItem()->text(1), QStringLiteral("File Name"));
    EXPECT_EQ(savePanel->deleteAction()->text(), QStringLiteral("刪除"));
}

// Uses no fixture: StatusDialog is built on its own and driven only through showValues, close and
// setLanguage.
TEST(StatusDialogTest, ShowsTheSessionValuesAndHidesOnClose)
{
    StatusDialog d;
    EXPECT_EQ(d.objectName(), QStringLiteral("TForm2"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设备状态"));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The window background must be this exact colour.
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0x32, 0x3A, 0x47));
    EXPECT_EQ(d.linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_EQ(d.linkTypeLabel()->text(), QStringLiteral("COM1"));
    // Before any showValues call, the progress bar starts at 20.
    EXPECT_EQ(d.progress()->value(), 20);

    // One showValues call sets both labels, the progress and the visibility together.
    d.showValues({.linkLabel = QStringLiteral("设备搜索..."), .linkTypeLabel = QStringLiteral("Network"),
                  .progress = 42, .visible = true});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.linkLabel()->text(), QStringLiteral("设备搜索..."));
    EXPECT_EQ(d.linkTypeLabel()->text(), QStringLiteral("Network"));
    EXPECT_EQ(d.progress()->value(), 42);
    d.close();
    EXPECT_FALSE(d.isVisible());
    // After close, showValues with visible true shows the dialog again.
    d.showValues({.linkLabel = QStringLiteral("加载中..."), .linkTypeLabel = QStringLiteral("  USB"),
                  .progress = 100, .visible = true});
    EXPECT_TRUE(d.isVisible());
    d.showValues({.linkLabel = QStringLiteral("设备已连接"), .linkTypeLabel = QStringLiteral("  USB"),
                  .progress = 100, .visible = false});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.linkLabel()->text(), QStringLiteral("设备已连接"));
    // setLanguage swaps the warn label text between the English and Chinese strings.
    d.setLanguage(LanguageEnglish);
    EXPECT_EQ(d.warnLabel()->text(), QStringLiteral("Please Wait for a moment!"));
    d.setLanguage(LanguageChinese);
    EXPECT_EQ(d.warnLabel()->text(), QStringLiteral("请稍等,可能需要几秒钟才能完成操作！"));
}

} // namespace
