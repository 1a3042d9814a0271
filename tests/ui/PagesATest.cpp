// The music, microphone, effects, hint, recording and dynamic EQ pages:
// after BindControls every slot of their modules is bound to the control
// the binding table names, with its address in the Tag, its range and the
// value kind of its pane; the auxiliary lists, the scrolled band strips and
// the hidden controls are in place, and every page fits the main area.

#include "common/DialogService.h"
#include "editor/EditorContext.h"
#include "model/ModuleLayout.h"
#include "ui/binding/BandFamilies.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/ControlBinding.h"
#include "ui/binding/Props.h"
#include "ui/pages/Pages.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Packs a module and a slot into one address as module times 256 plus slot, so each module owns
// 256 addresses. For example, A(3, 19) = 3*256+19 = 787, and A(0, 10) = 10, which is why the first
// music band labels below expect Tag 10.
constexpr int A(int module, int slot) { return module * 256 + slot; }

// Fixture that builds the six pages under one host widget and binds them once, so that every test
// reads a fully bound table.
class PagesA : public ::testing::Test {
protected:
    // Members are built in declaration order. dir exists before context takes its path plus
    // "/Mode", and panels, declared after context, is given the finished context in its default
    // initializer.
    PagesA() : context(dialogs, dir.path() + QStringLiteral("/Mode"))
    {
        using Build = QWidget* (*)(PageBuilder&, QWidget*);
        // Every page goes through the same builder with host passed in, so registered names can
        // later be searched among host's children. The pages vector keeps this order for the fit
        // and strip tests.
        for (Build build : {BuildMusicPage, BuildMicPage, BuildEffectsPage, BuildHintPage, BuildRecPage,
                            BuildDynamicEqPage})
            pages.push_back(build(panels.builder(), &host));
        // Binding runs after all six pages exist, so addresses can be matched to controls from any
        // page.
        BindControls(panels.table());
    }

    ControlBindingTable& table() { return panels.table(); }
    // Looks a control up by its registered object name. A null result is how the tests below prove
    // that a name was never registered.
    QWidget* w(const char* name) { return table().widget(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    EditorContext context;
    ChannelPanels panels {context};
    QWidget host;
    // Pages in build order; the strip test toggles their visibility to lay out one strip at a
    // time.
    std::vector<QWidget*> pages;
};

// Each row ties a bar to its address, its maximum and its value pane with the pane's expected kind
// number. Every bar must start its range at 0.
TEST_F(PagesA, BarsCarryAddressRangeAndPaneKind)
{
    struct Case {
        const char* bar;
        int address;
        int max;
        const char* pane;
        int kind;
    };
    // Kinds are compared as plain numbers against BoundControl's kind. For example, every filter
    // frequency bar has maximum 360 and a pane of kind 6.
    const Case cases[] = {
        {"MusGain1Bar", A(0, 0), 40, "MusGain1Edit", 22},
        {"MusPitchBar", A(0, 3), 14, "MusPitchPane", 21},
        {"MusHPFREBar", A(0, 5), 360, "MusHPFREPane", 6},
        {"MusLPFREBar", A(0, 7), 360, "MusLPFREPane", 6},
        {"MicInputGainBar", A(3, 0), 40, "MicInputGainPane", 22},
        {"MicFBEBar", A(3, 1), 4, "MicFBEPane", 23},
        {"MicNoiseLevelBar", A(3, 2), 60, "MicNoiseLevelPane", 24},
        {"MicRmsLevelBar", A(3, 5), 34, "MicRmsLevelPane", 25},
        {"MicRmsAttackBar", A(3, 6), 19, "MicRmsAttackPane", 17},
        {"MicRmsReleaseBar", A(3, 7), 7, "MicRmsReleasePane", 16},
        {"MicRmsRatioBar", A(3, 8), 40, "MicRmsRatioPane", 15},
        {"MicHPFreBar", A(3, 10), 360, "MicHPFrePane", 6},
        {"MicLPFreBar", A(3, 12), 360, "MicLPFrePane", 6},
        {"EchoEffLevelBar", A(5, 0), 200, "EchoEffLevelPane", 9},
        {"EchoDirectLevelBar", A(5, 2), 200, "EchoDirectLevelPane", 9},
        {"EchoPreDelayBar", A(5, 4), 250, "EchoPreDelayPane", 26},
        {"EchoTimeBar", A(5, 5), 250, "EchoTimePane", 11},
        {"EchoRepeatBar", A(5, 6), 90, "EchoRepeatPane", 8},
        {"EchoRPreDelayBar", A(5, 7), 50, "EchoRPreDelayPane", 8},
        {"EchoRTimeBar", A(5, 8), 100, "EchoRTimePane", 10},
        {"EchoHPFreBar", A(5, 10), 360, "EchoHPFrePane", 6},
        {"EchoLPFreBar", A(5, 12), 360, "EchoLPFrePane", 6},
        {"RvbEffLevelBar", A(7, 0), 200, "RvbEffLevelPane", 9},
        {"RvbDirectLevelBar", A(7, 2), 200, "RvbDirectLevelPane", 9},
        {"RvbPreDelayBar", A(7, 4), 100, "RvbPreDelayPane", 11},
        {"RvbTimeBar", A(7, 5), 80, "RvbTimePane", 12},
        {"RvbHPFreBar", A(7, 7), 360, "RvbHPFrePane", 6},
        {"RvbLPFreBar", A(7, 9), 360, "RvbLPFrePane", 6},
        {"RECMusLevelBar", A(20, 0), 200, "RECMusLevelPane", 9},
        {"RECMicLevelBar", A(20, 2), 200, "RECMicLevelPane", 9},
        {"RECEchoALevelBar", A(20, 4), 200, "RECEchoALevelPane", 9},
        {"RECRvbLevelBar", A(20, 8), 200, "RECRvbLevelPane", 9},
        {"RECHPFreBar", A(20, 13), 360, "RECHPFrePane", 6},
        {"RECLPFreBar", A(20, 15), 360, "RECLPFrePane", 6},
        {"DEQRmsLevelBar1", A(2, 7), 60, "DEQRmsLevelPane1", 20},
        {"DEQRmsRatioBar3", A(2, 30), 40, "DEQRmsRatioPane3", 15},
    };
    for (const Case& c : cases) {
        // Names the bar in any failure message, so a failing row can be told apart in the loop.
        SCOPED_TRACE(c.bar);
        auto* bar = qobject_cast<ParamBar*>(w(c.bar));
        // Stops the test before the bar is dereferenced when the name is unregistered or not a
        // ParamBar.
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(Props::Tag(bar), c.address);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), c.max);
        // The bar is the primary control at its address, while the pane is kept separately through
        // pane(), so one address holds both controls.
        EXPECT_EQ(table().primary(c.address), bar);
        auto* pane = qobject_cast<ValuePane*>(w(c.pane));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(Props::Tag(pane), c.address);
        EXPECT_EQ(BoundControl::of(pane).kind, c.kind);
        EXPECT_EQ(BoundControl::of(pane).role, ControlRole::ValuePane);
        EXPECT_EQ(table().pane(c.address), pane);
    }
}

TEST_F(PagesA, BoxesAndButtonsCarryAddressItemsAndPairs)
{
    struct Case {
        const char* box;
        int address;
        int items;
        const char* hint;
        const char* button;  // drop-down button, nullptr: none
    };
    // Rows give address, item count, role hint and optional drop-down button name. The recording
    // page's two boxes carry no button.
    const Case boxes[] = {
        {"SysInputBox", A(0, 88), 6, "", nullptr},
        {"MusPitchSW", A(0, 2), 2, "", "MusPitchSWBtn"},
        {"MusHPTypeBox", A(0, 4), 13, "20", "MusHPTypeBoxBtn"},
        {"MusLPTypeBox", A(0, 6), 13, "21", "MusLPTypeBoxBtn"},
        {"MicLinkBox", A(3, 13), 2, "20", "MicLinkBoxBtn"},
        {"MicHPTypeBox", A(3, 9), 13, "20", "MicHPTypeBoxBtn"},
        {"MicLPTypeBox", A(3, 11), 13, "21", "MicLPTypeBoxBtn"},
        {"EchoHPTypeBox", A(5, 9), 13, "20", "EchoHPTypeBoxBtn"},
        {"EchoLPTypeBox", A(5, 11), 13, "21", "EchoLPTypeBoxBtn"},
        {"RvbHPTypeBox", A(7, 6), 13, "20", "RvbHPTypeBoxBtn"},
        {"RvbLPTypeBox", A(7, 8), 13, "21", "RvbLPTypeBoxBtn"},
        {"RECHPTypeBox", A(20, 12), 13, "20", nullptr},
        {"RECLPTypeBox", A(20, 14), 13, "21", nullptr},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.box);
        auto* box = qobject_cast<TypeBox*>(w(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Props::Tag(box), c.address);
        EXPECT_EQ(box->count(), c.items);
        // hint: "20" a high-pass type box (or a two-item link box), "21" a low-pass one, "" a plain value.
        const QLatin1String hint(c.hint);
        // Derives the expected role from the hint and item count. "" gives Value, as for
        // SysInputBox. "21" gives LowPassType. "20" with 2 items gives LinkBox, as for MicLinkBox.
        // "20" with 13 items gives HighPassType, as for MusHPTypeBox.
        const ControlRole role = hint.isEmpty()                ? ControlRole::Value
                                 : hint == QLatin1String("21") ? ControlRole::LowPassType
                                 : c.items == 2                ? ControlRole::LinkBox
                                                               : ControlRole::HighPassType;
        EXPECT_EQ(BoundControl::of(box).role, role);
        EXPECT_EQ(table().primary(c.address), box);
        // Pairing is checked only for rows that name a button. The button's Pair property must
        // point back at its own box.
        if (c.button) {
            auto* button = qobject_cast<FlatButton*>(w(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(Props::Pair(button), box);
        }
    }
    // The recording high-pass box has no button registered under that name at all.
    EXPECT_EQ(w("RECHPTypeBoxBtn"), nullptr);
    auto* input = qobject_cast<TypeBox*>(w("SysInputBox"));
    // SysInputBox is bound and has 6 items but starts hidden. Its fourth item's text pins the item
    // order.
    EXPECT_TRUE(input->isHidden());
    EXPECT_EQ(input->itemText(3), QStringLiteral("光纤"));
    EXPECT_EQ(qobject_cast<TypeBox*>(w("MicLinkBox"))->itemText(1), QStringLiteral("ON"));

    struct Button {
        const char* name;
        int address;
    };
    // Phase and mute buttons, each of which must be the primary control at its address.
    const Button states[] = {
        {"EchoEffPhaseBtn", A(5, 1)}, {"EchoDirectPhaseBtn", A(5, 3)}, {"RvbEffPhaseBtn", A(7, 1)},
        {"RvbDirectPhaseBtn", A(7, 3)}, {"RECMusPhaseBtn", A(20, 1)},  {"RECMicPhaseBtn", A(20, 3)},
        {"RECEchoAPhaseBtn", A(20, 5)}, {"RECRvbPhaseBtn", A(20, 9)},  {"RECLmuteBtn", A(20, 10)},
        {"RECRmuteBtn", A(20, 11)},
    };
    for (const Button& s : states) {
        SCOPED_TRACE(s.name);
        auto* button = qobject_cast<StateButton*>(w(s.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Props::Tag(button), s.address);
        EXPECT_EQ(table().primary(s.address), button);
    }
    EXPECT_EQ(qobject_cast<StateButton*>(w("RECLmuteBtn"))->text(), QStringLiteral("左静音"));
}

// Every band field of the six modules is bound to the family's controls.
TEST_F(PagesA, EveryBandFieldIsBoundToItsFamily)
{
    // Walks seven band families. Each family's name table gives its module, band count and base
    // object names, and the tests append the 1-based band number to those names.
    for (BandFamily f : {BandFamily::Music, BandFamily::DynamicEq, BandFamily::Mic, BandFamily::Echo,
                         BandFamily::Reverb, BandFamily::Rec, BandFamily::Hint}) {
        const BandFamilyNames& n = BandFamilyOf(f);
        for (int band = 0; band < n.bandCount; ++band) {
            const int m = n.module;
            const QString no = QString::number(band + 1);
            SCOPED_TRACE(QStringLiteral("%1 band %2").arg(m).arg(band + 1).toStdString());
            const int type = A(m, EqSlotOf(m, band, EqFieldType));
            // The band's mode box is the primary control at the type address.
            EXPECT_EQ(table().primary(type), w((n.modeBox + no).toLatin1()));
            // Each band has four type labels, reached as choices 0 to 3 at the type address, each
            // carrying that index and the BandTypeCell role.
            for (int i = 0; i < 4; ++i) {
                auto* label = qobject_cast<ChoiceLabel*>(table().choice(type, i));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->objectName(), QString::fromLatin1(n.typeLabels[size_t(i)]) + no);
                EXPECT_EQ(Props::Tag(label), type);
                EXPECT_EQ(BoundControl::of(label).index, i);
                EXPECT_EQ(BoundControl::of(label).role, ControlRole::BandTypeCell);
            }
            const int freq = type + 1, gain = type + 2, q = type + 3, shelf = type + 4;
            auto* fre = qobject_cast<EqEdit*>(table().primary(freq));
            auto* gainEdit = qobject_cast<EqEdit*>(table().primary(gain));
            auto* qEdit = qobject_cast<EqEdit*>(table().primary(q));
            ASSERT_TRUE(fre && gainEdit && qEdit);
            EXPECT_EQ(fre->objectName(), QString::fromLatin1(n.freEdit) + no);
            EXPECT_EQ(gainEdit->objectName(), QString::fromLatin1(n.gainEdit) + no);
            EXPECT_EQ(qEdit->objectName(), QString::fromLatin1(n.qEdit) + no);
            // The shelf slot has no edit of its own; the Q edit is primary at both q and shelf.
            EXPECT_EQ(table().primary(shelf), qEdit);
            EXPECT_EQ(Props::Tag(fre), freq);
            EXPECT_EQ(Props::Tag(gainEdit), gain);
            EXPECT_EQ(Props::Tag(qEdit), shelf);  // the last place visited
            EXPECT_EQ(BoundControl::of(fre).kind, KindEqFrequency);
            EXPECT_EQ(BoundControl::of(gainEdit).kind, KindEqGain);
            EXPECT_EQ(BoundControl::of(qEdit).kind, KindEqQ);
            // The gain bar is choice 0 at the gain address rather than its primary, and every
            // family's gain bars share maximum 180.
            auto* gainBar = qobject_cast<ParamBar*>(table().choice(gain, 0));
            ASSERT_NE(gainBar, nullptr);
            EXPECT_EQ(gainBar->objectName(), QString::fromLatin1(n.gainBar) + no);
            EXPECT_EQ(Props::Tag(gainBar), gain);
            EXPECT_EQ(gainBar->maximum(), 180);
            // Spin buttons must exist exactly where the family's name table names them. Comparing
            // two booleans lets families without spins expect null.
            EXPECT_EQ(qobject_cast<SpinButtons*>(table().choice(freq, 0)) != nullptr, n.freSpin != nullptr);
            EXPECT_EQ(qobject_cast<SpinButtons*>(table().choice(q, 0)) != nullptr, n.qSpin != nullptr);
            EXPECT_EQ(qobject_cast<SpinButtons*>(table().choice(shelf, 0)) != nullptr, n.shelfQSpin != nullptr);
        }
    }
    // The binding table's own examples.
    EXPECT_EQ(Props::Tag(w("MusGainEdit3")), 22);
    // All four labels of music band 1 carry Tag 10, which is A(0, 10), the first music type slot.
    // Their index gives the choice order.
    const char* firstLabels[4] = {"MusBYBtn1", "MusPEQBtn1", "MusLSQBtn1", "MusHSQBtn1"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Props::Tag(w(firstLabels[i])), 10);
        EXPECT_EQ(BoundControl::of(w(firstLabels[i])).index, i);
    }
    // MicQEdit1 is primary at slots 18 and 19 of module 3 (Q and shelf) but tagged with 19, the
    // later binding.
    EXPECT_EQ(table().primary(A(3, 18)), w("MicQEdit1"));
    EXPECT_EQ(table().primary(A(3, 19)), w("MicQEdit1"));
    EXPECT_EQ(Props::Tag(w("MicQEdit1")), A(3, 19));
    // Spot checks of single addresses: hint band 5 frequency, dynamic EQ band 2 Q, and a recording
    // spin control.
    EXPECT_EQ(Props::Tag(w("HintFreEdit5")), A(22, 22));
    EXPECT_EQ(Props::Tag(w("DEQQEdit2")), A(2, 16));
    EXPECT_EQ(Props::Tag(w("RECQUpDownBtn3")), A(20, 30));
}

// Exactly the slots of the slot maps carry a control, and each control
// carries the address it is bound at.
TEST_F(PagesA, ExactlyTheMappedSlotsAreBound)
{
    // Inserts every slot from 'from' to 'to', both ends included.
    auto range = [](std::set<int>& s, int from, int to) {
        for (int i = from; i <= to; ++i)
            s.insert(i);
    };
    // Per module, the slots these six pages must bind. Modules absent from the map are not walked
    // here.
    std::map<int, std::set<int>> mapped;
    mapped[0] = {0, 2, 3, 4, 5, 6, 7, 88};
    range(mapped[0], 10, 84);
    range(mapped[2], 1, 30);
    mapped[3] = {0, 1, 2};
    range(mapped[3], 5, 13);
    range(mapped[3], 15, 114);
    range(mapped[5], 0, 12);
    range(mapped[5], 14, 48);
    range(mapped[7], 0, 9);
    range(mapped[7], 11, 45);
    range(mapped[20], 0, 5);
    range(mapped[20], 8, 15);
    range(mapped[20], 17, 31);
    range(mapped[22], 1, 25);
    // Every slot below SlotCountOf(m) is checked both ways: unmapped slots must have no primary
    // control, and mapped ones must have one.
    for (const auto& [m, bound] : mapped) {
        for (int s = 0; s < SlotCountOf(m); ++s) {
            SCOPED_TRACE(QStringLiteral("module %1 slot %2").arg(m).arg(s).toStdString());
            QWidget* primary = table().primary(A(m, s));
            if (!bound.count(s)) {
                EXPECT_EQ(primary, nullptr);
                continue;
            }
            ASSERT_NE(primary, nullptr);
            // A Q edit sits at two slots but carries the shelf address. When EqFieldOf marks the
            // slot as the Q field, the expected tag is the next slot. For example, MicQEdit1
            // expects A(3, 19) at both A(3, 18) and A(3, 19).
            const bool qField = qobject_cast<EqEdit*>(primary) && BoundControl::of(primary).kind == KindEqQ;
            EXPECT_EQ(Props::Tag(primary), qField ? (EqFieldOf(A(m, s)) % 256 == EqFieldQ ? A(m, s + 1)
                                                                                            : A(m, s))
                                                  : A(m, s));
        }
    }
    // Modules and slots placed by other pages stay free here.
    for (int s : {1, 8, 9, 85, 86, 89, 90, 91, 92})
        EXPECT_EQ(table().primary(A(0, s)), nullptr) << s;
}

TEST_F(PagesA, InputButtonsAndHintSelector)
{
    // Expected text and hint of each input button, matched by index.
    const char* zh[6] = {"自动", "VOD", "BGM", "OPT", "蓝牙", "USB"};
    const char* en[6] = {"Auto", "VOD", "BGM", "OPT", "Blue", "USB"};
    for (int i = 0; i < 6; ++i) {
        // Input buttons are held by index 0 to 5. Each one's Tag equals its index, while its
        // object name counts from 1.
        FlatButton* b = table().inputButtons[size_t(i)];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QStringLiteral("InputBtn%1").arg(i + 1));
        EXPECT_EQ(Props::Tag(b), i);
        EXPECT_EQ(b->text(), QString::fromUtf8(zh[i]));
        EXPECT_EQ(Props::Hint(b), QString::fromUtf8(en[i]));
    }
    // Each hint selector row gives the object name, the shown text and the English hint; the Tag
    // is the row index.
    const char* hints[4][3] = {{"HintMusBtn", "音乐", "MUSIC"},
                               {"HintMicABtn", "话筒1", "MIC1"},
                               {"HintMicBBtn", "话筒2", "MIC2"},
                               {"HintSysBtn", "系统设定", "System"}};
    for (int i = 0; i < 4; ++i) {
        FlatButton* b = table().hintSelector[size_t(i)];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(hints[i][0]));
        EXPECT_EQ(Props::Tag(b), i);
        EXPECT_EQ(b->text(), QString::fromUtf8(hints[i][1]));
        EXPECT_EQ(Props::Hint(b), QString::fromUtf8(hints[i][2]));
    }
    // The mode group starts hidden and holds the mode controls.
    auto* modes = qobject_cast<QGroupBox*>(w("HintModePage"));
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->isHidden());
    // Every mode control must be registered and sit inside the hidden mode group.
    for (const char* name : {"SysMode2Box", "PresetMode2Edit", "SysLoad2ModeBtn", "SysSave2ModeBtn", "AdvGroupBox32", "Label196",
                             "ValueListEditor2", "FileEdit2", "HintLoadPCBtn", "HintSavetoPCBtn"}) {
        ASSERT_NE(w(name), nullptr) << name;
        EXPECT_TRUE(modes->isAncestorOf(w(name))) << name;
    }
    EXPECT_EQ(qobject_cast<TypeBox*>(w("SysMode2Box"))->count(), 22);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w("PresetMode2Edit"))->maxLength(), 20);
    EXPECT_EQ(qobject_cast<QTreeWidget*>(w("ValueListEditor2"))->headerItem()->text(1), QStringLiteral("File Name"));
    EXPECT_EQ(qobject_cast<FlatButton*>(w("HintSavetoPCBtn"))->text(), QStringLiteral("保存数据到电脑"));
    // 30*256+34 equals A(30, 34); the mode box on the hint page is the primary control there.
    EXPECT_EQ(panels.table().primary(30 * 256 + 34), w("SysMode2Box"));  // the current hint mode
}

TEST_F(PagesA, PointLabelsAndEffectPages)
{
    struct Case {
        int kind;
        int band;
        const char* name;
    };
    // A kind and a zero-based band select a point label, and the name uses band+1. For example,
    // {0, 14} gives MusEQPointLabel15.
    for (const Case& c : {Case {0, 14, "MusEQPointLabel15"}, Case {1, 19, "MicEQPointLabel20"},
                          Case {2, 6, "EffEQPointLabel7"}, Case {4, 4, "HintEQPointLabel5"},
                          Case {5, 2, "RECEQPointLabel3"}, Case {8, 2, "DEQPointLabel3"}}) {
        ASSERT_NE(table().pointLabel(c.kind, c.band), nullptr) << c.name;
        EXPECT_EQ(table().pointLabel(c.kind, c.band)->objectName(), QString::fromLatin1(c.name));
    }
    // Reverb point labels are kept in their own array rather than reached through pointLabel().
    ASSERT_NE(table().rvbPointLabels[6], nullptr);
    EXPECT_EQ(table().rvbPointLabels[6]->objectName(), QStringLiteral("RvbEQPointLabel7"));

    // The effects stack holds echo controls on page 0 and reverb controls on page 1.
    auto* effects = qobject_cast<QStackedWidget*>(w("EffPageControl"));
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->count(), 2);
    EXPECT_TRUE(effects->widget(0)->isAncestorOf(w("EchoRTimeBar")));
    EXPECT_TRUE(effects->widget(0)->isAncestorOf(w("EchoFreEdit7")));
    EXPECT_TRUE(effects->widget(1)->isAncestorOf(w("RvbTimeBar")));
    EXPECT_TRUE(effects->widget(1)->isAncestorOf(w("RvbQEdit7")));
}

// Every registered name belongs to exactly one widget of the pages.
TEST_F(PagesA, NamesAreUnique)
{
    // findChildren searches recursively from host, so a count of 1 means no other widget under the
    // pages reuses a registered name.
    for (auto it = table().registry().begin(); it != table().registry().end(); ++it)
        EXPECT_EQ(host.findChildren<QWidget*>(it.key()).size(), 1) << it.key().toStdString();
    // Lower bound on registrations, catching a page that was built but not registered.
    EXPECT_GT(table().registeredCount(), 600);
}

// The band strips show 10 columns and scroll the rest; every page fits the
// main area of the window (about 680 x 650), the hint page with its mode
// group shown too.
TEST_F(PagesA, StripsScrollAndPagesFitTheMainArea)
{
    // The mode group is shown first so that its size counts in the hint page's minimumSizeHint.
    w("HintModePage")->show();
    for (QWidget* page : pages) {
        SCOPED_TRACE(page->objectName().toStdString());
        const QSize need = page->minimumSizeHint();
        EXPECT_LE(need.width(), 680);
        EXPECT_LE(need.height(), 650);
    }
    struct Strip {
        const char* scroll;
        const char* left;
        const char* right;
        int hiddenColumns;
    };
    for (const Strip& s : {Strip {"MusScrollBox", "LeftAddBtn", "RightAddBtn", 5},
                           Strip {"MicScrollBox", "LeftAddBtn2", "RightAddBtn2", 10}}) {
        SCOPED_TRACE(s.scroll);
        auto* scroll = qobject_cast<QScrollArea*>(w(s.scroll));
        ASSERT_NE(scroll, nullptr);
        // Only the page holding this strip stays visible, so the host lays out and sizes that page
        // alone.
        for (QWidget* page : pages)
            page->setVisible(page->isAncestorOf(scroll));
        host.resize(680, 650);
        for (QWidget* page : pages)
            page->resize(680, 650);
        host.show();
        // Waits until the window is exposed, so the scroll area's viewport and scroll bar hold
        // their final geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // A viewport of 10*64-2 = 638 pixels shows ten 64-pixel columns. The scroll bar maximum is
        // then hiddenColumns*64, e.g. 5*64 = 320 for music.
        EXPECT_EQ(scroll->viewport()->width(), 10 * 64 - 2);
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), s.hiddenColumns * 64);
        auto* left = qobject_cast<FlatButton*>(w(s.left));
        auto* right = qobject_cast<FlatButton*>(w(s.right));
        ASSERT_TRUE(left && right);
        EXPECT_EQ(Props::Pair(left), scroll);
        EXPECT_EQ(Props::Pair(right), scroll);
        // At the starting scroll position, the two buttons' states are read through FlatButton's
        // own flags.
        EXPECT_TRUE(left->isMarked());
        EXPECT_TRUE(right->isInactive());
        // Hides the host so the next strip's page is laid out fresh when it is shown again.
        host.hide();
    }
    EXPECT_EQ(qobject_cast<FlatButton*>(w("RightAddBtn"))->text(), QStringLiteral("EQ 11-15"));
    EXPECT_EQ(qobject_cast<FlatButton*>(w("RightAddBtn2"))->text(), QStringLiteral("EQ 11-20"));
}

} // namespace
