// Tab through the EQ bands in reading order: type cells, frequency, gain,
// Q of band 1, then band 2, and so on, walking the window's focus chain as
// Tab does.

#include "EditorHarness.h"

#include "model/ModuleLayout.h"
#include "ui/access/TabOrder.h"
#include "ui/widgets/ChoiceLabel.h"

#include <QApplication>
#include <QStackedWidget>

namespace {

enum class Role { Type, Frequency, Gain, Q };

struct Stop {
    int band;
    Role role;
    bool operator==(const Stop& o) const { return band == o.band && role == o.role; }
};

std::ostream& operator<<(std::ostream& os, const Stop& s)
{
    static const char* names[] = {"type", "frequency", "gain", "Q"};
    return os << "band " << s.band + 1 << " " << names[int(s.role)];
}

// The next widget Tab would give the focus to.
QWidget* NextTabStop(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

class TabOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.window.show();
        h.selectChannel(0);
        SetBandTabOrder(h.panels.table());
    }

    // The band and role a control of module 0 stands for, by its name.
    static bool StopOf(const QWidget* w, Stop* stop)
    {
        const QString name = w->objectName();
        static const std::pair<const char*, Role> prefixes[] = {
            {"MusBYBtn", Role::Type},  {"MusPEQBtn", Role::Type},      {"MusLSQBtn", Role::Type},
            {"MusHSQBtn", Role::Type}, {"MusFreEdit", Role::Frequency}, {"MusEQGainBar", Role::Gain},
            {"MusGainEdit", Role::Gain}, {"MusQEdit", Role::Q}};
        for (const auto& [prefix, role] : prefixes) {
            const QString p = QString::fromLatin1(prefix);
            bool ok = false;
            const int n = name.startsWith(p) ? name.mid(p.size()).toInt(&ok) : 0;
            if (ok && n > 0) {
                *stop = {n - 1, role};
                return true;
            }
        }
        return false;
    }

    EditorHarness h;
};

TEST_F(TabOrderTest, TabGoesThroughEachMusicBandAsTypeFrequencyGainQ)
{
    const int bands = EqBandCountOf(0);
    ASSERT_EQ(bands, 15);
    QWidget* first = h.w<ChoiceLabel>("MusBYBtn1");
    ASSERT_TRUE(first->focusPolicy() & Qt::TabFocus);
    std::vector<Stop> seen;
    Stop s {};
    ASSERT_TRUE(StopOf(first, &s));
    seen.push_back(s);
    QWidget* w = first;
    // Every stop from band 1's first type cell to band 15's Q edit.
    while (!(s.band == bands - 1 && s.role == Role::Q)) {
        w = NextTabStop(w);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(StopOf(w, &s)) << "not a band control: " << w->objectName().toStdString() << " after "
                                   << seen.back();
        seen.push_back(s);
    }
    // Consecutive stops of one role collapse (four type cells, bar and edit).
    std::vector<Stop> order;
    for (const Stop& stop : seen)
        if (order.empty() || !(order.back() == stop))
            order.push_back(stop);
    std::vector<Stop> expected;
    for (int band = 0; band < bands; ++band)
        for (Role r : {Role::Type, Role::Frequency, Role::Gain, Role::Q})
            expected.push_back({band, r});
    EXPECT_EQ(order, expected);
    // Within a band: the type cells in reading order.
    EXPECT_EQ(NextTabStop(h.w<ChoiceLabel>("MusBYBtn3")), h.w<QWidget>("MusPEQBtn3"));
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusQEdit3")), h.w<QWidget>("MusBYBtn4"));
}

TEST_F(TabOrderTest, ABandBuiltOutOfOrderIsPutBackAndARunAgainKeepsTheOrder)
{
    // As if band 3's Q edit had been made before band 1's frequency edit.
    QWidget::setTabOrder(h.w<QWidget>("MusPEQBtn1"), h.w<QWidget>("MusQEdit3"));
    QWidget::setTabOrder(h.w<QWidget>("MusGainEdit5"), h.w<QWidget>("MusFreEdit5"));
    SetBandTabOrder(h.panels.table());
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusPEQBtn1")), h.w<QWidget>("MusLSQBtn1"));
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusGainEdit3")), h.w<QWidget>("MusQEdit3"));
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusQEdit3")), h.w<QWidget>("MusBYBtn4"));
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusHSQBtn5")), h.w<QWidget>("MusFreEdit5"));
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusFreEdit5")), h.w<QWidget>("MusEQGainBar5"));

    QWidget* before = NextTabStop(h.w<QWidget>("MusFreEdit7"));
    SetBandTabOrder(h.panels.table());
    EXPECT_EQ(NextTabStop(h.w<QWidget>("MusFreEdit7")), before);
}

TEST_F(TabOrderTest, EveryBandOfEveryPageIsInReadingOrder)
{
    const ControlBindingTable& table = h.panels.table();
    int chained = 0;
    for (int module = 0; module < kBindingModules; ++module) {
        const QList<QWidget*> chain = BandTabChain(table, module);
        for (int i = 1; i < chain.size(); ++i) {
            // Within a band the next stop follows at once; between the
            // dynamic EQ sections the section's own bars come first.
            QWidget* next = chain[i - 1];
            int hops = 0;
            do {
                next = next->nextInFocusChain();
                if (next->focusPolicy() & Qt::TabFocus)
                    ++hops;
            } while (next != chain[i] && hops < 8);
            EXPECT_EQ(next, chain[i]) << module << ": " << chain[i - 1]->objectName().toStdString() << " -> "
                                      << chain[i]->objectName().toStdString();
        }
        chained += int(chain.size());
    }
    EXPECT_GT(chained, 500);
    // The dynamic EQ: section 2's bars between section 1's band and section 2's.
    QWidget* after = h.w<QWidget>("DEQQEdit1")->nextInFocusChain();
    while (!(after->focusPolicy() & Qt::TabFocus))
        after = after->nextInFocusChain();
    EXPECT_EQ(after, h.w<QWidget>("DEQRmsLevelBar2"));
}

} // namespace
