// The EQ graph in the real window over the emulated box: markers per
// channel, the value label, and dragging band points with real mouse events
// on the markers; the box's received writes are the proof.

#include "EditorHarness.h"

#include "graph/GraphGeometry.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"
#include "ui/graph/GraphArea.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/graph/GraphPointEditing.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWheelEvent>

namespace {

class GraphDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.goOnline());
        area = h.panels.table().get<GraphArea>("AdvPanel1");
        ASSERT_NE(area, nullptr);
        area->startUp(false, false);
        h.window.show();
        // The plot at the design size of the graph: 938 x 287.
        area->graphPanel()->setGeometry(48, 35, 938, 287);
        area->graphPanel()->layout()->activate();
        graph = area->graph();
        ASSERT_EQ(graph->size(), QSize(938, 287));
        h.selectChannel(0);
        h.settle();
        h.tcp->clearWritten();
    }

    GraphMarker* marker(int slot) { return graph->marker(slot); }

    void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, p, b, b); }
    void move(QWidget* w, QPoint p, Qt::MouseButtons b = Qt::LeftButton) { send(w, QEvent::MouseMove, p, Qt::NoButton, b); }
    void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    // A wheel turn over `w` (the widget under the pointer gets it first).
    void wheel(QWidget* w, int delta)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    // Drags a marker by (dx, dy) from its centre and lets go.
    void drag(int slot, int dx, int dy)
    {
        GraphMarker* m = marker(slot);
        const QPoint c(m->width() / 2, m->height() / 2);
        press(m, c);
        move(m, c + QPoint(dx, dy));
        release(m, c + QPoint(dx, dy));
        h.settle();
    }

    int lastWriteTo(int slot) const
    {
        int value = -1;
        for (const Write& w : h.writes())
            if (w.address % 256 == slot)
                value = w.value;
        return value;
    }

    EditorHarness h;
    GraphArea* area = nullptr;
    GraphImage* graph = nullptr;
};

TEST_F(GraphDragTest, MarkersShownPerChannel)
{
    for (int slot = 0; slot < 15; ++slot)
        EXPECT_TRUE(marker(slot)->isVisibleTo(graph)) << slot;
    for (int slot = 15; slot < 20; ++slot)
        EXPECT_FALSE(marker(slot)->isVisibleTo(graph)) << slot;
    EXPECT_TRUE(marker(20)->isVisibleTo(graph));
    EXPECT_TRUE(marker(21)->isVisibleTo(graph));
    h.selectChannel(1);  // dynamic EQ
    EXPECT_EQ(graph->module(), 2);
    for (int slot = 0; slot < 22; ++slot)
        EXPECT_EQ(marker(slot)->isVisibleTo(graph), slot < 3) << slot;
}

TEST_F(GraphDragTest, MarkerSitsOnItsBandAndTheLabelShowsItsValues)
{
    h.typeInto("MusFreEdit1", QStringLiteral("1000"));
    h.typeInto("MusGainEdit1", QStringLiteral("-3"));
    QCoreApplication::processEvents();  // the graph draws what the edits changed
    const GraphGeometry& g = graph->geometry();
    EXPECT_EQ(marker(0)->x(), RoundEven(g.FrequencyToX(1000) - 8));
    EXPECT_EQ(marker(0)->y(), RoundEven(g.GainToY(-3) - 8));
    QLabel* label = graph->eqLabel();
    EXPECT_TRUE(label->isVisibleTo(graph));
    EXPECT_EQ(label->text(), QStringLiteral("-3.0dB\nQ:1.00\n1000.00Hz"));
    EXPECT_LT(label->y() + label->height(), marker(0)->y() + 1);  // above: gain below 0
    h.typeInto("MusGainEdit1", QStringLiteral("0"));
    QCoreApplication::processEvents();  // the graph draws what the edits changed
    EXPECT_EQ(label->y(), marker(0)->y() + marker(0)->height());  // below
}

TEST_F(GraphDragTest, DragMovesFrequencyAndGainThroughTheEditPath)
{
    const int freqBefore = h.box.image().get(0, 11);
    drag(0, 60, -40);
    const int freq = h.box.image().get(0, 11);
    const int gain = h.box.image().get(0, 12);
    EXPECT_GT(freq, freqBefore);
    EXPECT_GT(gain, 120);
    EXPECT_EQ(h.ctx.store().get(0, 11), freq);
    // What was sent is what the marker's place reads.
    const GraphGeometry& g = graph->geometry();
    const int left = marker(0)->x();
    const int top = marker(0)->y();
    EXPECT_EQ(freq, int(ParseDisplayValue(2, RoundEven(g.XToFrequency(left + 8)))));
    EXPECT_EQ(gain, int(ParseDisplayValue(3, g.YToGain(top + 8))));
    EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>("MusFreEdit1"));
}

TEST_F(GraphDragTest, LimitsOfBandMarkers)
{
    drag(0, 0, -1000);
    EXPECT_EQ(lastWriteTo(12), 180);  // +12 dB
    drag(0, 0, 2000);
    EXPECT_EQ(lastWriteTo(12), 0);    // -24 dB
    drag(1, -2000, 0);
    EXPECT_EQ(h.box.image().get(0, 16), 0);  // 19.5 Hz: the lowest entry
    drag(1, 3000, 0);
    EXPECT_EQ(h.box.image().get(0, 16), 360);  // 20 600 Hz at most
}

TEST_F(GraphDragTest, MoveBelowBothStepsChangesNothing)
{
    const QPoint before = marker(2)->pos();
    GraphMarker* m = marker(2);
    press(m, {8, 8});
    move(m, {9, 8});
    release(m, {9, 8});
    QCoreApplication::processEvents();  // the graph draws what the edits changed
    h.settle();
    EXPECT_EQ(marker(2)->pos(), before);
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(GraphDragTest, DragEndingOnTheSameIndicesSendsNothing)
{
    // A two-pixel move whose frequency reads the same table entry.
    const GraphGeometry& g = graph->geometry();
    const int index = h.ctx.view().get(0, 21);
    int dx = 0;
    for (int d = 2; d < 4 && dx == 0; ++d)
        if (int(ParseDisplayValue(2, RoundEven(g.XToFrequency(marker(2)->x() + d + 8)))) == index)
            dx = d;
    ASSERT_NE(dx, 0);
    drag(2, dx, 0);
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(GraphDragTest, DynamicEqStopsAtMinusTwelve)
{
    h.selectChannel(1);
    ASSERT_EQ(h.ctx.selection().PanelModule, 2);
    drag(0, 0, 2000);
    EXPECT_EQ(lastWriteTo(4), 60);  // -12 dB, band 1 gain at slot 4
}

TEST_F(GraphDragTest, SubwooferCrossoversStopAt303Hz)
{
    h.ctx.view().set(0, 85, 1);  // manual music mode: outputs editable
    h.ctx.store().set(0, 85, 1);
    h.selectChannel(8);
    ASSERT_TRUE(h.ctx.selection().ActiveOutputModule == 18 || h.ctx.selection().ActiveOutputModule == 19);
    ASSERT_TRUE(marker(20)->isVisibleTo(graph));
    drag(20, 3000, -50);
    EXPECT_EQ(lastWriteTo(17), 142);  // 303 Hz
    EXPECT_EQ(marker(20)->y(), RoundEven(graph->geometry().GainToY(0) - 12));  // horizontal only
}

TEST_F(GraphDragTest, OutputMarkersAreBlockedInAutoMode)
{
    h.ctx.view().set(0, 85, 0);  // Auto
    h.ctx.store().set(0, 85, 0);
    h.selectChannel(5);
    ASSERT_EQ(h.ctx.view().get(0, 85), 0);
    auto* before = h.panels.edit().currentEdit();
    drag(0, 60, -40);
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(h.panels.edit().currentEdit(), before);
}

TEST_F(GraphDragTest, BypassStopsEveryMusicMarker)
{
    h.w<QLabel>("EQPassLabel")->show();
    drag(0, 60, -40);
    drag(20, 60, 0);
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(GraphDragTest, HintPageMovesOnlyItsBands)
{
    h.selectChannel(9);
    ASSERT_EQ(h.ctx.selection().PanelModule, 22);
    for (int slot = 0; slot < 22; ++slot)
        EXPECT_EQ(marker(slot)->isVisibleTo(graph), slot < 5) << slot;
    drag(4, 80, 0);
    EXPECT_FALSE(h.writes().empty());
}

// A right drag on a band point: Qt sends the press, every move and the
// release to the marker that took the press, wherever the pointer goes.  The
// release ends Q mode, so the next wheel turn steps the band's frequency.
TEST_F(GraphDragTest, RightDragStepsTheQ)
{
    struct Case {
        const char* what;
        int tab;
        int module;
        int slot;           // marker slot = band - 1
        const char* qEdit;
        const char* freqEdit;
        QPoint releaseAt;   // marker coordinates, from the grab point
    };
    const Case cases[] = {
        {"music band 1, released on the marker", 0, 0, 0, "MusQEdit1", "MusFreEdit1", {0, 0}},
        {"music band 3, released off the graph", 0, 0, 2, "MusQEdit3", "MusFreEdit3", {-2000, 900}},
        {"microphone band 16, released on the marker", 2, 3, 15, "MicQEdit16", "MicFreEdit16", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.selectChannel(c.tab);
        h.settle();
        ASSERT_EQ(h.ctx.selection().PanelModule, c.module);
        const int qAt = EqSlotOf(c.module, c.slot, EqFieldQ);
        const int freqAt = EqSlotOf(c.module, c.slot, EqFieldFreq);
        const int q = h.ctx.view().get(c.module, qAt);
        ASSERT_GT(q, 0);
        ASSERT_LT(q, 100);
        GraphMarker* m = marker(c.slot);
        ASSERT_TRUE(m->isVisibleTo(graph));
        const QPoint grab(m->width() / 2, m->height() / 2);

        press(m, grab, Qt::RightButton);
        EXPECT_TRUE(area->pointEditing().qMode());
        EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>(c.qEdit));
        move(m, grab + QPoint(1, 0), Qt::RightButton);  // a jitter steps nothing
        h.settle();
        EXPECT_EQ(h.ctx.view().get(c.module, qAt), q);
        move(m, grab + QPoint(4, 0), Qt::RightButton);
        h.settle();
        EXPECT_EQ(h.ctx.view().get(c.module, qAt), q + 1);
        move(m, grab + QPoint(1, 3), Qt::RightButton);
        move(m, grab + QPoint(-2, 0), Qt::RightButton);
        h.settle();
        EXPECT_EQ(h.ctx.view().get(c.module, qAt), q - 1);
        EXPECT_EQ(h.ctx.store().get(c.module, qAt), q - 1);

        release(m, grab + c.releaseAt, Qt::RightButton);
        EXPECT_FALSE(area->pointEditing().qMode());
        EXPECT_FALSE(area->pointEditing().dragging());
        EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>(c.freqEdit));

        // The wheel over the marker now steps the frequency, never the Q.
        const int freq = h.ctx.view().get(c.module, freqAt);
        h.tcp->clearWritten();
        wheel(m, 120);
        h.settle();
        EXPECT_EQ(h.ctx.view().get(c.module, freqAt), freq + 1);
        EXPECT_EQ(h.ctx.view().get(c.module, qAt), q - 1);
        for (const Write& w : h.writes())
            EXPECT_NE(w.address % 256, qAt) << w;
        // A move with the button up is no Q step either.
        move(m, grab + QPoint(20, 0), Qt::NoButton);
        h.settle();
        EXPECT_EQ(h.ctx.view().get(c.module, qAt), q - 1);
    }
}

TEST_F(GraphDragTest, RightPressOnACrossoverIsIgnored)
{
    auto* before = h.panels.edit().currentEdit();
    press(marker(20), {12, 12}, Qt::RightButton);
    EXPECT_FALSE(area->pointEditing().qMode());
    EXPECT_FALSE(area->pointEditing().dragging());
    move(marker(20), {60, 12}, Qt::RightButton);
    release(marker(20), {60, 12}, Qt::RightButton);
    h.settle();
    EXPECT_EQ(h.panels.edit().currentEdit(), before);
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(GraphDragTest, ZeroDecibelLineAndCurveInThePicture)
{
    const GraphGeometry& g = graph->geometry();
    h.typeInto("MusFreEdit1", QStringLiteral("1000"));
    h.typeInto("MusGainEdit1", QStringLiteral("12"));
    QCoreApplication::processEvents();  // the graph draws what the edits changed
    const QImage& img = graph->renderer().image();
    EXPECT_EQ(QColor(img.pixel(5, RoundEven(g.GainToY(0)) + 0)).red() >= 110, true);
    const QColor peak(img.pixel(RoundEven(g.FrequencyToX(1000)), RoundEven(g.GainToY(12))));
    EXPECT_GT(peak.red(), 180);
    EXPECT_LT(peak.blue(), 120);
}

} // namespace
