// The link history keeps the newest lines up to its cap.

#include "link/LinkHistory.h"

#include <gtest/gtest.h>

namespace {

// With a cap of 3, five lines keep only the last three: droppedLines counts the two removed, while
// lineAdded still fires for all five.
TEST(LinkHistoryTest, OldestLinesGoAtTheCap)
{
    LinkHistory history(3);
    QStringList announced;
    QObject::connect(&history, &LinkHistory::lineAdded, [&](const QString& l) { announced << l; });
    for (int i = 1; i <= 5; ++i)
        history.AddToHistory(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(history.lines(), QStringList({"line 3", "line 4", "line 5"}));
    EXPECT_EQ(history.lastLine(), "line 5");
    EXPECT_EQ(history.droppedLines(), 2);
    EXPECT_EQ(announced.size(), 5);
    // clear empties the lines, after which lastLine returns a null QString.
    history.clear();
    EXPECT_EQ(history.size(), 0);
    EXPECT_EQ(history.lastLine(), QString());
}

TEST(LinkHistoryTest, DefaultCapBoundsTheHistory)
{
    LinkHistory history;
    for (int i = 0; i < 3 * LinkHistory::kDefaultCapacity; ++i)
        history.AddToHistory(QStringLiteral("Removal of box %1").arg(i));
    EXPECT_EQ(history.size(), LinkHistory::kDefaultCapacity);
    // After 3 × cap lines, the oldest one kept is numbered 2 × cap, since the first 2 × cap were
    // dropped.
    EXPECT_EQ(history.lines().front(), QStringLiteral("Removal of box %1").arg(2 * LinkHistory::kDefaultCapacity));
}

} // namespace
