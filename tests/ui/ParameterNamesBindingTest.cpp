// Every control the windows bind stands, for each channel it can show, for
// a named parameter: the names table and the binding agree.

#include "WindowsHarness.h"

#include "model/ChannelSelection.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "ui/binding/ControlBinding.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every channel selection the panels can take.
std::vector<ChannelSelection> AllSelections()
{
    std::vector<ChannelSelection> out;
    for (int mic : {3, 4})
        for (int effect : {5, 6, 7})
            for (int output = 8; output <= 19; ++output)
                for (int scene : {SceneSing, SceneDisco})
                    for (int hint : {22, 23, 24}) {
                        ChannelSelection s;
                        s.ActiveMicModule = mic;
                        s.ActiveEffectModule = effect;
                        s.ActiveOutputModule = output;
                        s.OutputScene = scene;
                        s.ActiveHintModule = hint;
                        out.push_back(s);
                    }
    return out;
}

TEST(ParameterNamesBinding, EveryBoundControlMapsToANamedAddressOnEveryChannel)
{
    WindowsHarness h;
    ControlBindingTable& table = h.panels.table();
    QSet<int> templates;
    for (int m = 0; m < kBindingModules; ++m)
        for (int s = 0; s < kBindingSlots; ++s) {
            const BindingEntry* e = table.find(m * 256 + s);
            if (!e)
                continue;
            bool bound = false;
            for (QWidget* w : {e->primary, e->pane, e->choices[0], e->choices[1], e->choices[2], e->choices[3]})
                if (w && w != table.placeholder)
                    bound = true;
            if (bound)
                templates.insert(m * 256 + s);
        }
    // The two-button choices of the system controls carry their address in the Tag.
    for (const char* name : {"SysUserBtn", "SysVolRunBtn1", "SysLRBtn1", "SysPanelBtn1"}) {
        QWidget* w = table.widget(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        templates.insert(Props::Tag(w));
    }
    for (const char* name : {"AutoModeBtn", "SingModeBtn"}) {
        QWidget* w = table.widget(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        templates.insert(Props::Tag(w));  // slots of module 0
    }
    ASSERT_GT(templates.size(), 450);

    QSet<int> reached;
    const std::vector<ChannelSelection> selections = AllSelections();
    for (int t : templates)
        for (const ChannelSelection& sel : selections) {
            const int a = MapToActiveChannel(sel, t);
            if (!reached.contains(a)) {
                EXPECT_FALSE(ParameterKey(a).isEmpty())
                    << "template " << t / 256 << ":" << t % 256 << " -> " << a / 256 << ":" << a % 256;
                reached.insert(a);
            }
        }
    // Every output module and scene, both microphones and echoes, the three
    // hint EQs are reached, each slot with one name.
    for (int m : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24})
        EXPECT_TRUE(reached.contains(m * 256 + EqSlotOf(m, 0, EqFieldGain))) << m;
    // The names name nothing the windows never reach, except the carried
    // second set of music bands and the box settings qd5ctl may write.
    for (int a : NamedAddresses()) {
        const int m = a / 256, s = a % 256;
        if (m == 1 || (m == 30 && (s == 20 || s == 21)))
            continue;
        EXPECT_TRUE(reached.contains(a)) << ParameterKey(a).toStdString();
    }
}

} // namespace
