// The one edit entry of the editor context: one change, one signal with its
// origin; what the box reported never goes back to it; a batch is one change.

#include "EditorHarness.h"

#include <QSignalSpy>

namespace {

// One emission of parametersEdited: its list of changes and the origin it was sent with.
struct Edited {
    QList<ParameterChange> changes;
    EditOrigin origin;
};

void Record(EditorContext& ctx, std::vector<Edited>& out)
{
    // The lambda captures out by reference and appends one entry per emission; ctx is the context
    // object of the connection.
    QObject::connect(&ctx, &EditorContext::parametersEdited, &ctx,
                     [&out](const QList<ParameterChange>& c, EditOrigin o) { out.push_back({c, o}); });

}

}  // namespace

TEST(ApplyEdit, EachOriginWritesTheImagesOnceAndOnlyGestureOriginsReachTheBox)
{
    struct Case {
        EditOrigin origin;
        bool sent;
    };
    // The origins User, Undo, File and Import must be written to the box; Box and Refresh must
    // only update the images.
    const Case cases[] = {
        {EditOrigin::User, true},  {EditOrigin::Undo, true},     {EditOrigin::File, true},
        {EditOrigin::Import, true}, {EditOrigin::Box, false},    {EditOrigin::Refresh, false},
    };
    for (const Case& c : cases) {
        // A fresh harness for each case keeps writes() limited to that case's edit.
        EditorHarness h;
        ASSERT_TRUE(h.goOnline());
        std::vector<Edited> seen;
        Record(h.ctx, seen);
        const int address = AddressOf(0, 12);  // music EQ1 gain
        const int before = h.ctx.store().at(address);
        // The value switches between 100 and 101 so it always differs from the stored one: if
        // before is 100, then 101 is written.
        const int value = before == 100 ? 101 : 100;
        h.ctx.applyEdit(address, value, c.origin);
        h.settle();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].origin, c.origin);
        // Each change carries the address, the old value and the new value.
        EXPECT_EQ(seen[0].changes, (QList<ParameterChange> {{address, before, value}}));
        EXPECT_EQ(h.ctx.store().at(address), value);
        EXPECT_EQ(h.ctx.view().at(address), value);
        const auto w = h.writes();
        if (c.sent)
            EXPECT_EQ(w, (std::vector<Write> {{address, value}})) << int(c.origin);
        else
            EXPECT_TRUE(w.empty()) << int(c.origin);
    }
}

TEST(ApplyEdit, ABatchIsOneChangeAndEveryAddressReachesTheBox)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    std::vector<Edited> seen;
    Record(h.ctx, seen);
    const QList<ParameterEdit> edits = {{AddressOf(0, 11), 200}, {AddressOf(0, 12), 90}, {AddressOf(3, 20), 7}};
    h.ctx.applyEdit(edits, EditOrigin::Import);
    h.settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].changes.size(), 3);
    // The writes reach the box in the order the edits were given.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(0, 11), 200}, {AddressOf(0, 12), 90}, {AddressOf(3, 20), 7}}));
}

TEST(ApplyEdit, AChannelNotOnScreenChangesOnlyTheDeviceImage)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    ASSERT_EQ(h.ctx.selection().ActiveMicModule, 3);
    const int viewBefore = h.ctx.view().at(AddressOf(3, 20));
    // Module 4 is edited while module 3 is the active microphone, so the store and the write
    // change, but the view still holds module 3's value.
    h.ctx.applyEdit(AddressOf(4, 20), viewBefore + 1, EditOrigin::User);  // mic B while mic A is chosen
    h.settle();
    EXPECT_EQ(h.ctx.store().get(4, 20), viewBefore + 1);
    EXPECT_EQ(h.ctx.view().at(AddressOf(3, 20)), viewBefore);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(4, 20), viewBefore + 1}}));
}

TEST(ApplyEdit, AddressesOutsideTheImageAreDroppedAndAnEmptyChangeSaysNothing)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    std::vector<Edited> seen;
    Record(h.ctx, seen);
    // Address -1, module 31 and slot 200 are all outside the image, so the whole batch is dropped:
    // no signal and no write.
    h.ctx.applyEdit({{-1, 3}, {AddressOf(31, 0), 3}, {AddressOf(2, 200), 3}}, EditOrigin::User);
    h.settle();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.writes().empty());
}

// Gestures count their depth: gestureStarted fires on the first begin, gestureFinished fires when
// the depth returns to zero, and an end at depth zero does nothing.
TEST(ApplyEdit, GesturesNestAndSignalTheirEndOnce)
{
    EditorHarness h;
    QSignalSpy started(&h.ctx, &EditorContext::gestureStarted);
    QSignalSpy finished(&h.ctx, &EditorContext::gestureFinished);
    h.ctx.beginGesture();
    h.ctx.beginGesture();
    h.ctx.endGesture();
    EXPECT_TRUE(h.ctx.inGesture());
    h.ctx.endGesture();
    h.ctx.endGesture();  // one too many: ignored
    EXPECT_FALSE(h.ctx.inGesture());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}
