// Copy EQ between channels: exactly the target's band slots, one Import
// change; a target that cannot take the copy whole is listed and not written.

#include "EditorHarness.h"

#include "graph/EqExchange.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "ui/eq/CopyEqDialog.h"

#include <QCheckBox>
#include <QPushButton>

#include <set>

namespace {

// Runs the link until the box has acknowledged every write (at most 30 s
// of simulated time); returns the simulated milliseconds it took.
qint64 Drain(EditorHarness& h)
{
    const qint64 start = h.now;
    h.runFor(30000, [&h] { return h.session().writer().unsentWrites().empty(); });
    h.settle();
    return h.now - start;
}

struct Edited {
    QList<ParameterChange> changes;
    EditOrigin origin;
};

struct CopyFixture : ::testing::Test {
    EditorHarness h;
    std::vector<Edited> seen;

    void SetUp() override
    {
        ASSERT_TRUE(h.goOnline());
        // Mic A gets bands of its own, as the box would report them.
        QList<ParameterEdit> setup;
        for (int b = 0; b < 20; ++b) {
            setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldType)), 1 + b % 3});
            setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldFreq)), 20 + 16 * b});
            setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldGain)), 100 + b});
            setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldQ)), 10 + b});
            setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldShelfQ)), 3 + b % 5});
        }
        // Its high-pass at a frequency the Sub outputs cannot take.
        const EqChannelInfo mic = *EqChannelInfoOf(3);
        setup.append({AddressOf(3, mic.highPassTypeSlot), 9});
        setup.append({AddressOf(3, mic.highPassTypeSlot + 1), 300});
        h.ctx.applyEdit(setup, EditOrigin::Box);
        QObject::connect(&h.ctx, &EditorContext::parametersEdited, &h.ctx,
                         [this](const QList<ParameterChange>& c, EditOrigin o) { seen.push_back({c, o}); });
    }
};

bool IsBandSlot(int module, int slot)
{
    const int bands = EqBandCountOf(module);
    for (int b = 0; b < bands; ++b)
        for (int f = EqFieldType; f <= EqFieldShelfQ; ++f)
            if (EqSlotOf(module, b, f) == slot)
                return true;
    return false;
}

} // namespace

TEST_F(CopyFixture, MicAToMicBWritesExactlyMicBsBandSlotsAsOneImportChange)
{
    CopyEqDialog d(h.ctx, 3);
    ASSERT_NE(d.targetBox(4), nullptr);
    d.targetBox(4)->setChecked(true);
    ASSERT_TRUE(d.applyButton()->isEnabled());
    EXPECT_TRUE(d.refusalText().isEmpty());
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    Drain(h);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].origin, EditOrigin::Import);
    EXPECT_FALSE(seen[0].changes.isEmpty());
    for (const ParameterChange& c : seen[0].changes) {
        EXPECT_EQ(ModuleOfAddress(c.address), 4);
        EXPECT_TRUE(IsBandSlot(4, SlotOfAddress(c.address))) << SlotOfAddress(c.address);
    }
    // Every band field of mic B now equals mic A's, and the box got each change once.
    for (int b = 0; b < 20; ++b)
        for (int f = EqFieldType; f <= EqFieldShelfQ; ++f)
            EXPECT_EQ(h.ctx.store().get(4, EqSlotOf(4, b, f)), h.ctx.store().get(3, EqSlotOf(3, b, f))) << b << f;
    const auto w = h.writes();
    EXPECT_EQ(int(w.size()), int(seen[0].changes.size()));
    std::set<int> addresses;
    for (const Write& x : w) {
        EXPECT_EQ(ModuleOfAddress(x.address), 4);
        addresses.insert(x.address);
    }
    EXPECT_EQ(addresses.size(), w.size());
    // The crossovers were not chosen: mic B's stay.
    const EqChannelInfo micB = *EqChannelInfoOf(4);
    EXPECT_NE(h.ctx.store().get(4, micB.highPassTypeSlot + 1), 300);
}

TEST_F(CopyFixture, ATargetThatCannotTakeTheCopyIsListedAndNotWritten)
{
    struct Case {
        const char* what;
        int source;
        CopyEqParts parts;
        QList<int> targets;
        int refused;           // the target listed
        int written;           // the target written (-1: none)
    };
    const Case cases[] = {
        {"other band count", 3, {true, false, false}, {0, 4}, 0, 4},
        {"no crossovers", 3, {false, true, false}, {21, 8}, 21, 8},
        {"crossover past the Sub's range", 3, {false, true, false}, {18, 4}, 18, 4},
        {"no dynamic EQ", 0, {false, false, true}, {3}, 3, -1},
    };
    h.ctx.setLanguageFlag(LanguageEnglish);
    for (const Case& c : cases) {
        EditorHarness& e = h;
        seen.clear();
        e.tcp->clearWritten();
        const ParameterStore before = e.ctx.store();
        CopyEqDialog d(e.ctx, c.source);
        d.setParts(c.parts);
        d.setTargets(c.targets);
        const QString listed = d.refusalText();
        EXPECT_TRUE(listed.contains(ChannelName(c.refused, LanguageEnglish))) << c.what << ": " << listed.toStdString();
        EXPECT_EQ(d.applyButton()->isEnabled(), c.written >= 0) << c.what;
        d.apply();
        Drain(e);
        for (int m = 0; m < kModuleCount; ++m) {
            if (m == c.written)
                continue;
            for (int s = 0; s < kSlotsPerModule; ++s)
                ASSERT_EQ(e.ctx.store().get(m, s), before.get(m, s)) << c.what << " " << m << ":" << s;
        }
        for (const Write& x : e.writes())
            EXPECT_EQ(ModuleOfAddress(x.address), c.written) << c.what;
        if (c.written >= 0) {
            ASSERT_EQ(seen.size(), 1u) << c.what;
            EXPECT_EQ(seen[0].origin, EditOrigin::Import);
        } else {
            EXPECT_TRUE(seen.empty()) << c.what;
        }
        // Restore the written target for the next case.
        h.ctx.store() = before;
    }
}

TEST_F(CopyFixture, CancelWritesNothing)
{
    CopyEqDialog d(h.ctx, 3);
    d.setTargets({4, 5});
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    Drain(h);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(CopyFixture, TheDialogFollowsTheLanguage)
{
    CopyEqDialog d(h.ctx, 3);
    h.ctx.setLanguageFlag(LanguageChinese);
    EXPECT_EQ(d.applyButton()->text(), QStringLiteral("应用"));
    EXPECT_EQ(d.targetBox(4)->text(), ChannelName(4, LanguageChinese));
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_EQ(d.applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(d.targetBox(4)->text(), ChannelName(4, LanguageEnglish));
}

// Pictures of the dialog in both languages for a look on a desktop:
// QD5_EQ_SHOTS=DIR saves them there (skipped otherwise).
TEST_F(CopyFixture, PicturesWhenAsked)
{
    const QString dir = qEnvironmentVariable("QD5_EQ_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QD5_EQ_SHOTS to a folder";
    for (int lang : {LanguageChinese, LanguageEnglish}) {
        h.ctx.setLanguageFlag(lang);
        CopyEqDialog d(h.ctx, 3, &h.window);
        d.setParts({true, true, false});
        d.setTargets({4, 0, 18});
        h.window.show();
        d.show();
        QTest::qWait(300);
        d.grab().save(QStringLiteral("%1/copy-eq-%2.png").arg(dir, lang == LanguageEnglish ? "en" : "zh"));
    }
}
