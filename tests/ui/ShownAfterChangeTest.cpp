// Changes that do not come from a control on screen (undo, an import, a
// file) show on the controls as well as on the graph and the box.

#include "EditorHarness.h"

#include "editor/EditHistory.h"
#include "model/ModuleLayout.h"
#include "ui/widgets/ParamBar.h"

#include <QLineEdit>

TEST(ShownAfterChange, UndoOfATypedGainShowsThePreviousValueInTheEditAndTheBar)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    EditHistory& history = EditHistory::of(h.ctx);
    auto* edit = h.w<QLineEdit>("MusGainEdit1");
    const QString before = edit->text();
    h.typeInto("MusGainEdit1", QStringLiteral("12"));
    h.settle();
    ASSERT_EQ(edit->text(), QStringLiteral("12.0dB"));
    // Undo and redo are called on the history directly, not through the edit, so the edit can only
    // change by being refreshed from outside.
    ASSERT_TRUE(history.undo());
    // Events are processed before reading, so anything the undo posted has run first.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), before);
    ASSERT_TRUE(history.redo());
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("12.0dB"));
}

TEST(ShownAfterChange, EachOriginFromOutsideTheControlsIsShownAndUserOrRefreshChangesAreLeftToTheirControl)
{
    struct Case {
        EditOrigin origin;
        bool shown;
    };
    // Undo, file, import and box origins must reach the edit. User and refresh origins must leave
    // it showing its old text, since those are left to the control itself.
    const Case cases[] = {{EditOrigin::Undo, true},   {EditOrigin::File, true}, {EditOrigin::Import, true},
                          {EditOrigin::Box, true},    {EditOrigin::User, false}, {EditOrigin::Refresh, false}};
    for (const Case& c : cases) {
        // A fresh harness for each case keeps one origin's write from changing the text that the
        // next case starts from.
        EditorHarness h;
        ASSERT_TRUE(h.goOnline());
        auto* edit = h.w<QLineEdit>("MusGainEdit1");
        const QString before = edit->text();
        const int gain = EqSlotOf(0, 0, EqFieldGain);
        h.ctx.applyEdit(AddressOf(0, gain), 180, c.origin);  // +12 dB
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), c.shown ? QStringLiteral("12.0dB") : before) << int(c.origin);
    }
}
