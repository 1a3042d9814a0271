// Every edit a window makes enters the editor once, with its origin: a key
// in an EQ edit, a band type, a link with the copy it brings, an EQ reset
// with its command, a graph drag as one gesture; a refresh of what the box
// holds sends nothing.

#include "EditorHarness.h"

#include "ui/graph/GraphArea.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/widgets/TypeBox.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

namespace {

// One parametersEdited emission: the batch of changes and the origin it carried.
struct Edited {
    QList<ParameterChange> changes;
    EditOrigin origin;
    bool touches(int address) const
    {
        // True when any change in the batch has the given address.
        return std::any_of(changes.begin(), changes.end(), [address](const ParameterChange& c) { return c.address == address; });
    }
};

// Every test starts online, with start-up writes cleared, and records each later parametersEdited
// emission in seen.
class WindowEditEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.goOnline());
        h.settle();
        // Going online writes to the box; clearing here leaves writes() with only the test's own
        // traffic.
        h.tcp->clearWritten();
        QObject::connect(&h.ctx, &EditorContext::parametersEdited, &h.ctx,
                         [this](const QList<ParameterChange>& c, EditOrigin o) { seen.push_back({c, o}); });
    }
    // Keeps only emissions whose origin is User; refreshes and other origins are dropped.
    std::vector<Edited> userEdits() const
    {
        std::vector<Edited> out;
        for (const Edited& e : seen)
            if (e.origin == EditOrigin::User)
                out.push_back(e);
        return out;
    }

    EditorHarness h;
    std::vector<Edited> seen;
};

TEST_F(WindowEditEntry, AnArrowKeyInAnEqEditIsOneUserChangeAndOneWrite)
{
    auto* gain = h.w<QLineEdit>("MusGainEdit3");
    QTest::mouseClick(gain, Qt::LeftButton);
    // The click only focuses the edit; clearing seen afterwards counts the key alone, which must
    // raise address 22 by one in one change and one write.
    seen.clear();
    const int before = h.ctx.store().get(0, 22);
    QTest::keyClick(gain, Qt::Key_Up);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].origin, EditOrigin::User);
    EXPECT_EQ(seen[0].changes, (QList<ParameterChange> {{22, before, before + 1}}));
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{22, before + 1}}));
}

TEST_F(WindowEditEntry, AClickOnAnEqEditShowsItAgainWithoutSending)
{
    // A click redisplays the edit and must make no user change and no write.
    QTest::mouseClick(h.w<QLineEdit>("MusFreEdit2"), Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(userEdits().empty());
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(WindowEditEntry, ARefreshOfTheBoxValuesSendsNothing)
{
    h.ctx.store().set(0, 21, 100);
    h.ctx.store().set(0, 85, 1);
    h.panels.refresh().RefreshControls(kAllModules);
    h.settle();
    // A refresh may emit edits, but each must carry an origin that SendsToBox rejects; the view
    // still ends up with the store's 100.
    for (const Edited& e : seen)
        EXPECT_FALSE(SendsToBox(e.origin));
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(h.ctx.view().get(0, 21), 100);
}

TEST_F(WindowEditEntry, LinkingIsOneChangeWithTheCopyAndOneWrite)
{
    h.selectChannel(2);
    // Module 3 holds 77 at index 30 and module 4 holds 5, so the copy is seen when module 4 turns
    // to 77.
    h.ctx.store().set(3, 30, 77);
    h.ctx.store().set(4, 30, 5);
    seen.clear();
    auto* link = h.w<TypeBox>("MicLinkBox");
    link->setCurrentIndex(1);
    // Setting the index alone does not emit activated, so it is emitted by hand as the user's
    // pick.
    emit link->activated(1);
    const std::vector<Edited> user = userEdits();
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].touches(AddressOf(3, 13)));
    EXPECT_TRUE(user[0].touches(AddressOf(4, 30)));
    EXPECT_EQ(h.ctx.store().get(4, 30), 77);
    h.settle();
    // The copy travels in the same user change, yet only the link value at AddressOf(3, 13) is
    // written.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(3, 13), 1}}));
}

TEST_F(WindowEditEntry, AnEqResetIsOneChangeWithItsCommandAndTheBands)
{
    // A typed gain gives the reset something to change; the writes and seen are then cleared so
    // only the reset is counted.
    h.typeInto("MusGainEdit1", QStringLiteral("6"));
    h.settle();
    h.tcp->clearWritten();
    seen.clear();
    QTest::mouseClick(h.w<QWidget>("EQResetBtn"), Qt::LeftButton);
    const std::vector<Edited> user = userEdits();
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].touches(AddressOf(26, 0)));
    EXPECT_TRUE(user[0].touches(AddressOf(0, 12)));
    // The reset also puts the band gain back to 120 in the store, in the same change as the
    // command.
    EXPECT_EQ(h.ctx.store().get(0, 12), 120);
    h.settle();
    // Only the command: the box resets the bands itself.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(26, 0), 1}}));
}

TEST_F(WindowEditEntry, AGraphDragIsOneGestureAndTheGraphFollowsWithoutATimer)
{
    auto* area = h.panels.table().get<GraphArea>("AdvPanel1");
    ASSERT_NE(area, nullptr);
    area->startUp(false, false);
    h.window.show();
    // The graph is shown and laid out at a fixed size so that marker 0 has a real position to
    // press.
    area->graphPanel()->setGeometry(48, 35, 938, 287);
    area->graphPanel()->layout()->activate();
    h.selectChannel(0);
    h.settle();
    int started = 0, finished = 0;
    QObject::connect(&h.ctx, &EditorContext::gestureStarted, &h.ctx, [&] { ++started; });
    QObject::connect(&h.ctx, &EditorContext::gestureFinished, &h.ctx, [&] { ++finished; });
    GraphMarker* m = area->graph()->marker(0);
    const QPoint c(m->width() / 2, m->height() / 2);
    // Each event is built with local and global positions and sent straight to the marker, without
    // going through the window system.
    auto send = [](QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Press, two moves and a release must open and close exactly one gesture.
    send(m, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(h.ctx.inGesture());
    send(m, QEvent::MouseMove, c + QPoint(40, -30), Qt::NoButton, Qt::LeftButton);
    send(m, QEvent::MouseMove, c + QPoint(80, -40), Qt::NoButton, Qt::LeftButton);
    send(m, QEvent::MouseButtonRelease, c + QPoint(80, -40), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(h.ctx.inGesture());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(userEdits().empty());
    // The drag leaves a redraw pending, and plain event processing clears it with no timer.
    EXPECT_TRUE(area->graph()->redrawPending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->graph()->redrawPending());
    EXPECT_TRUE(area->graph()->eqLabel()->isVisibleTo(area->graph()));
}

} // namespace
