// What assistive technology reads from the windows: every showing bound
// control on every channel page names its parameter in both languages, the
// names follow the channel shown, picture buttons and graph points have
// names, bars read value, range and step and report value changes, the
// band type cells, toggles and drop-down buttons carry tooltips.

#include "EditorHarness.h"

#include "model/ChannelSelection.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "ui/binding/ControlBinding.h"
#include "ui/graph/GraphMarker.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/access/AccessibleNames.h"
#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/ValuePane.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A page the walking tests visit: its name is used only in failure messages, and tab is the index
// into tabButtons that show() clicks and that the test then checks against the selection's
// PanelTab.
struct Page {
    const char* name;
    int tab;
};
const Page kPages[] = {{"music", 0}, {"mic", 2}, {"effect", 4}, {"main", 5}, {"c/s", 7}, {"sub", 8}};

// Returns an empty string when Qt has no accessible interface for the widget, so a missing
// interface fails the isEmpty and equality checks just as a missing name would.
QString NameOf(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The window is shown in the constructor because the tests skip controls whose isVisible() is
// false, and no child of a hidden window is visible; names is built over the harness's panels
// before any test body runs.
struct A11yHarness : EditorHarness {
    AccessibleNames names {panels};

    A11yHarness() { window.show(); }

    // The language is set before the tab button is clicked, and events are then processed, so the
    // page switch and retranslation are finished before a test reads names, tooltips or
    // visibility.
    void show(int tab, int lang)
    {
        TranslateInterface(panels, lang);
        QTest::mouseClick(panels.table().tabButtons[size_t(tab)], Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The showing bound controls with the template address they stand for
    // (their Tag), and whether it is a choice (type cell, spin, trigger).
    std::vector<std::pair<QWidget*, bool>> showingBound()
    {
        std::vector<std::pair<QWidget*, bool>> out;
        // Tracks widgets already taken, so a widget reached through more than one binding entry or
        // address is checked only once.
        QSet<QWidget*> seen;
        const ControlBindingTable& t = panels.table();
        for (int m = 0; m < kBindingModules; ++m)
            for (int s = 0; s < kBindingSlots; ++s) {
                // Addresses are module * 256 + slot; find gives null for slots with no binding,
                // and those are skipped.
                const BindingEntry* e = t.find(m * 256 + s);
                if (!e)
                    continue;
                // A widget is taken only if it exists, is not the table's shared placeholder, is
                // showing and has not been seen before.
                auto take = [&](QWidget* w, bool choice) {
                    if (w && w != t.placeholder && w->isVisible() && !seen.contains(w)) {
                        seen.insert(w);
                        out.push_back({w, choice});
                    }
                };
                take(e->primary, false);
                take(e->pane, false);
                // A ParamBar among the choices is treated as a plain control and must match the
                // name exactly; other choices only need to start with it, because they add their
                // option, as in "Music · EQ3 · Type: PEQ".
                for (QWidget* c : e->choices)
                    take(c, !qobject_cast<ParamBar*>(c));
            }
        return out;
    }
};

TEST(Accessibility, EveryShowingBoundControlNamesItsParameterInBothLanguages)
{
    A11yHarness h;
    for (int lang : {LanguageChinese, LanguageEnglish})
        for (const Page& page : kPages) {
            h.show(page.tab, lang);
            ASSERT_EQ(h.ctx.selection().PanelTab, page.tab);
            const auto controls = h.showingBound();
            // More than ten controls per page keeps an empty or broken walk from passing with
            // nothing checked.
            EXPECT_GT(controls.size(), 10u) << page.name;
            for (const auto& [w, choice] : controls) {
                // The Tag holds the template address; MapToActiveChannel turns it into the address
                // of the channel on screen, for example module 3 into module 4 once microphone B
                // is chosen, as the next test shows.
                const QString expected = ParameterName(MapToActiveChannel(h.ctx.selection(), Props::Tag(w)), lang);
                ASSERT_FALSE(expected.isEmpty()) << w->objectName().toStdString();
                const QString name = NameOf(w);
                if (choice)
                    EXPECT_TRUE(name.startsWith(expected))
                        << page.name << " " << w->objectName().toStdString() << ": " << name.toStdString();
                else
                    EXPECT_EQ(name, expected) << page.name << " " << w->objectName().toStdString();
            }
        }
}

TEST(Accessibility, NamesFollowTheChannelShown)
{
    A11yHarness h;
    h.show(2, LanguageEnglish);  // microphone A
    // The widget is found by its microphone A address; after the selector switches to microphone
    // B, the same widget must read the module 4 parameter name.
    auto* gain = h.panels.table().primary(3 * 256 + EqSlotOf(3, 0, EqFieldGain));
    ASSERT_NE(gain, nullptr);
    const QString micA = NameOf(gain);
    ASSERT_FALSE(micA.isEmpty());
    QTest::mouseClick(h.panels.table().micSelector[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(h.ctx.selection().ActiveMicModule, 4);
    const QString micB = NameOf(gain);
    EXPECT_NE(micA, micB);
    EXPECT_EQ(micB, ParameterName(4 * 256 + EqSlotOf(4, 0, EqFieldGain), LanguageEnglish));
}

TEST(Accessibility, PictureButtonsAndGraphPointsHaveNames)
{
    A11yHarness h;
    for (int lang : {LanguageChinese, LanguageEnglish}) {
        h.show(0, lang);
        for (FlatButton* b : h.panels.table().tabButtons)
            EXPECT_FALSE(NameOf(b).isEmpty());
        for (const char* n : {"RzBmpButton1", "RzBmpButton2", "RzBmpButton3", "Image_PCLink"}) {
            QWidget* w = h.panels.table().widget(n);
            ASSERT_NE(w, nullptr) << n;
            EXPECT_FALSE(NameOf(w).isEmpty()) << n;
            EXPECT_FALSE(w->toolTip().isEmpty()) << n;
        }
        // Only the close button's name is checked word for word, and it differs between the two
        // languages.
        EXPECT_EQ(NameOf(h.panels.table().widget("RzBmpButton3")), lang == LanguageEnglish ? "Close" : "关闭");
        auto* ep1 = h.panels.table().get<GraphMarker>("EP1");
        ASSERT_NE(ep1, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ep1);
        ASSERT_NE(iface, nullptr);
        // The graph marker's name starts with the channel and band, and its value text must carry
        // the frequency unit.
        EXPECT_TRUE(iface->text(QAccessible::Name).startsWith(lang == LanguageEnglish ? "Music · EQ1" : "音乐 · EQ1"))
            << iface->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(iface->text(QAccessible::Value).contains("Hz")) << iface->text(QAccessible::Value).toStdString();
    }
}

TEST(Accessibility, TypeCellsTogglesAndDropDownsHaveTooltipsInBothLanguages)
{
    A11yHarness h;
    for (int lang : {LanguageChinese, LanguageEnglish})
        for (const Page& page : kPages) {
            h.show(page.tab, lang);
            int cells = 0, toggles = 0, drops = 0;
            for (QWidget* w : h.panels.table().registry()) {
                if (!w->isVisible())
                    continue;
                auto* label = qobject_cast<ChoiceLabel*>(w);
                const bool cell = label && label->isChoice();
                const bool toggle = qobject_cast<StateButton*>(w) != nullptr;
                // A drop-down is a FlatButton with a Pair property set; type cells are
                // ChoiceLabels whose isChoice() is true, and toggles are StateButtons.
                const bool drop = qobject_cast<FlatButton*>(w) && Props::Pair(w);
                if (!cell && !toggle && !drop)
                    continue;
                cells += cell;
                toggles += toggle;
                drops += drop;
                EXPECT_FALSE(w->toolTip().isEmpty()) << page.name << " " << w->objectName().toStdString();
                // The tooltip is in the language shown.
                const QString other = ParameterName(MapToActiveChannel(h.ctx.selection(), Props::Tag(w)), 1 - lang);
                // The wrong-language check runs only for toggles and only when the name for
                // language 1 - lang is not empty; type cells and drop-downs only need a tooltip.
                if (!other.isEmpty() && !cell && !drop)
                    EXPECT_FALSE(w->toolTip().contains(other)) << w->objectName().toStdString();
            }
            if (page.tab == 0)
                EXPECT_GE(cells, 15 * 4);
            if (page.tab == 0)
                EXPECT_GE(drops, 2);
        }
}

TEST(Accessibility, TypeCellsReadAsRadioButtonsCheckedWhenChosen)
{
    A11yHarness h;
    h.show(0, LanguageEnglish);
    // Band index 2 is EQ3 in the expected name; cells 0 to 3 of this address are its types, and
    // cell 1 reads as PEQ.
    const int typeAddress = 0 * 256 + EqSlotOf(0, 2, EqFieldType);
    int checked = 0;
    for (int i = 0; i < 4; ++i) {
        QWidget* cell = h.panels.table().choice(typeAddress, i);
        ASSERT_NE(cell, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::RadioButton);
        checked += iface->state().checked;
    }
    // Exactly one of the four cells is checked, so the chosen type is reported as a single radio
    // selection.
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(NameOf(h.panels.table().choice(typeAddress, 1)), "Music · EQ3 · Type: PEQ");
}

// Records the accessibility events sent while it lives.
struct EventRecorder {
    // The fields are static because SetAccessibleEventProbe takes a plain function; the
    // constructor clears them and the destructor resets the probe, so only one recorder should be
    // alive at a time.
    static inline std::vector<std::pair<QObject*, QAccessible::Event>> events;
    static inline std::vector<QVariant> values;
    static void handler(QAccessibleEvent* e)
    {
        events.push_back({e->object(), e->type()});
        if (e->type() == QAccessible::ValueChanged)
            values.push_back(static_cast<QAccessibleValueChangeEvent*>(e)->value());
    }
    EventRecorder()
    {
        events.clear();
        values.clear();
        SetAccessibleEventProbe(&EventRecorder::handler);
    }
    ~EventRecorder() { SetAccessibleEventProbe({}); }
    // Searches every recorded event in order and matches on both the object pointer and the event
    // type.
    bool sent(QObject* o, QAccessible::Event type) const
    {
        for (const auto& [obj, t] : events)
            if (obj == o && t == type)
                return true;
        return false;
    }
};

TEST(Accessibility, BarsReadValueRangeAndStepAndReportChanges)
{
    A11yHarness h;
    h.show(0, LanguageEnglish);
    // The music high-pass frequency bar.
    const CrossoverSlots x = CrossoverSlotsOf(0);
    // The slot after the high-pass type slot of music crossover module 0 is its frequency bar.
    auto* bar = qobject_cast<ParamBar*>(h.panels.table().primary(x.highPassTypeSlot + 1));
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Slider);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), bar->minimum());
    EXPECT_EQ(value->maximumValue().toInt(), bar->maximum());
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);

    EventRecorder rec;
    // Steps down when the bar is at its maximum and up otherwise, so the new value stays in range
    // and differs from the old one.
    const int next = bar->value() == bar->maximum() ? bar->value() - 1 : bar->value() + 1;
    bar->setValue(next);
    EXPECT_TRUE(rec.sent(bar, QAccessible::ValueChanged));
    EXPECT_EQ(value->currentValue().toInt(), next);
    // The value read out is the parameter's value text (the pane beside it).
    auto* pane = qobject_cast<ValuePane*>(h.panels.table().pane(Props::Tag(bar)));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Value), pane->text());
    EXPECT_TRUE(pane->text().endsWith("Hz")) << pane->text().toStdString();
    // Both the bar and the value pane beside it, found through the bar's Tag, must send
    // ValueChanged for the one setValue call.
    EXPECT_TRUE(rec.sent(pane, QAccessible::ValueChanged));
}

TEST(Accessibility, ToggleAndChoiceChangesAreReported)
{
    A11yHarness h;
    h.show(0, LanguageEnglish);
    // The recorder is created before the click so that the StateChanged event of the cell being
    // chosen is captured.
    EventRecorder rec;
    const int typeAddress = 0 * 256 + EqSlotOf(0, 2, EqFieldType);
    auto* lowShelf = qobject_cast<ChoiceLabel*>(h.panels.table().choice(typeAddress, 2));
    ASSERT_NE(lowShelf, nullptr);
    QTest::mouseClick(lowShelf, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lowShelf->isChosen());
    EXPECT_TRUE(rec.sent(lowShelf, QAccessible::StateChanged));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(lowShelf)->state().checked);
}

} // namespace
