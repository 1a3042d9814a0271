// The typed controls of the binding table: with the windows built as the
// program builds them, every field the handlers work with holds the control
// of its object name.  A page that stops creating a control, or creates it
// under another name or of another type, leaves its field empty here instead
// of making a handler silently do nothing.

#include "WindowsHarness.h"

#include "ui/binding/ControlBinding.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"

#include <QAbstractScrollArea>
#include <QGroupBox>

#include <set>
#include <string>
#include <vector>

namespace {

struct TypedControl {
    std::string name;
    QWidget* control;
};

std::vector<TypedControl> TypedControls(const ControlBindingTable& table)
{
    std::vector<TypedControl> out;
    table.forEachTypedControl([&out](const char* name, QWidget* control) { out.push_back({name, control}); });
    return out;
}

TEST(TypedControls, EveryFieldHoldsTheControlOfItsNameOnceTheWindowsAreBuilt)
{
    WindowsHarness h;
    const std::vector<TypedControl> fields = TypedControls(h.panels.table());
    ASSERT_GT(fields.size(), 100u);
    std::set<std::string> names;
    for (const TypedControl& f : fields) {
        EXPECT_TRUE(names.insert(f.name).second) << "named twice: " << f.name;
        ASSERT_NE(f.control, nullptr) << f.name << " is not created (or not of the field's type)";
        EXPECT_EQ(f.control->objectName().toStdString(), f.name);
        EXPECT_EQ(h.panels.table().widget(QString::fromStdString(f.name)), f.control) << f.name;
    }
}

TEST(TypedControls, FamiliesAreFilledInTheirOrder)
{
    WindowsHarness h;
    const ControlBindingTable& t = h.panels.table();
    struct Case {
        const char* name;
        const QWidget* field;
    };
    const Case cases[] = {
        {"TForm4", t.view.popups[PopupSystem]},          {"TForm5", t.view.popups[PopupSave]},
        {"TForm6", t.view.popups[PopupInput]},           {"PaneInputBtn", t.view.paneButtons[PopupInput]},
        {"RightAddBtn2", t.view.bandStrips[1].right},    {"MainScrollBox", t.view.bandStrips[2].area},
        {"AUXMIC2GainEdit3", t.channel.auxGainEdits[1][5]}, {"AUXMUSGainEdit1", t.channel.auxGainEdits[0][0]},
        {"MainMusLPFreBar", t.channel.crossoverBars[1]}, {"SysPanelBtn2", t.system.panelLock[1]},
        {"SysEffMaxVolBar", t.volumes[2].max},           {"SysSave2ModeBtn", t.modeLists[1].save},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.field, nullptr) << c.name;
        EXPECT_EQ(c.field->objectName(), QString::fromLatin1(c.name));
    }
    // The third mode list has no save button.
    EXPECT_EQ(t.modeLists[2].save, nullptr);
}

TEST(TypedControls, RegisteringFillsTheFieldOnlyWithAControlOfItsType)
{
    ControlBindingTable table;
    QWidget parent;
    auto* copy = new QGroupBox(&parent);
    copy->setObjectName(QStringLiteral("CopyGrop"));
    auto* wrong = new QGroupBox(&parent);
    wrong->setObjectName(QStringLiteral("PaneSysBtn"));  // a button field
    auto* pane = new FlatButton(QStringLiteral("x"), &parent);
    pane->setObjectName(QStringLiteral("PaneSaveBtn"));
    for (QWidget* w : {static_cast<QWidget*>(copy), static_cast<QWidget*>(wrong), static_cast<QWidget*>(pane)})
        table.add(w);

    EXPECT_EQ(table.view.copyGroup, copy);
    EXPECT_EQ(table.view.paneButtons[PopupSystem], nullptr);
    EXPECT_EQ(table.view.paneButtons[PopupSave], pane);
    // The registry keeps every named control, typed field or not.
    EXPECT_EQ(table.widget(QStringLiteral("PaneSysBtn")), wrong);
    int filled = 0;
    table.forEachTypedControl([&filled](const char*, QWidget* w) { filled += w ? 1 : 0; });
    EXPECT_EQ(filled, 2);
}

} // namespace
