// The EQ import window over the editor and an in-process box: Apply sends
// exactly what changes as one Import change, Cancel sends nothing, a file
// that fails keeps Apply off, an export re-imported changes nothing.

#include "EditorHarness.h"

#include "graph/EqExchange.h"
#include "model/ModuleLayout.h"
#include "ui/eq/EqChannelOnScreen.h"
#include "ui/eq/EqCurveView.h"
#include "ui/eq/EqImportWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Runs the link until the box has acknowledged every write (at most 30 s
// of simulated time); returns the simulated milliseconds it took.
qint64 Drain(EditorHarness& h)
{
    // Takes the simulated clock before the run, so the difference returned is the link time the
    // writes needed; the figure test prints this value.
    const qint64 start = h.now;
    // The run stops early once the writer holds no unsent writes; otherwise it ends at the 30000
    // ms limit.
    h.runFor(30000, [&h] { return h.session().writer().unsentWrites().empty(); });
    // Settles after the link goes quiet, so the caller's checks of `seen`, the box's writes and
    // the store come after the last acknowledgement.
    h.settle();
    return h.now - start;
}

// One `parametersEdited` emission, kept whole so a test can count emissions and check each one's
// origin.
struct Edited {
    QList<ParameterChange> changes;
    EditOrigin origin;
};

void Record(EditorContext& ctx, std::vector<Edited>& out)
{
    // The context object is `ctx` itself, so the connection ends with `ctx`; `out` is captured by
    // reference and must stay alive while `ctx` can emit.
    QObject::connect(&ctx, &EditorContext::parametersEdited, &ctx,
                     [&out](const QList<ParameterChange>& c, EditOrigin o) { out.push_back({c, o}); });
}

// The addresses whose values differ between two images, ascending.
QList<int> Differing(const ParameterStore& a, const ParameterStore& b)
{
    // Walks modules, then slots within each module. The Apply test sorts its change addresses and
    // compares them with this list, so "ascending" relies on `AddressOf` growing in that order.
    QList<int> out;
    for (int m = 0; m < kModuleCount; ++m)
        for (int s = 0; s < kSlotsPerModule; ++s)
            if (a.get(m, s) != b.get(m, s))
                out << AddressOf(m, s);
    return out;
}

QString WriteText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    // `f` is closed by its destructor as the function returns, so the text is flushed before any
    // caller opens the path.
    const QString path = dir.filePath(name);
    QFile f(path);
    // A failed open records a failure but does not stop the test; the path is returned either way.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

// n peaking filters with values off the box's steps.
QByteArray PeakingFile(int n)
{
    // Uses CRLF line ends and a preamp line. Filter i+1 gets Fc 31.7·1.38^i, gain −9.13+0.97·i and
    // Q 0.77+0.13·i, all printed with two decimals. For example, i=0 gives Fc 31.70, Gain −9.13, Q
    // 0.77, and i=1 gives Fc 43.75, Gain −8.16, Q 0.90.
    QByteArray text = "Preamp: -4.5 dB\r\n";
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\r\n")
                    .arg(i + 1)
                    .arg(31.7 * std::pow(1.38, i), 0, 'f', 2)
                    .arg(-9.13 + 0.97 * i, 0, 'f', 2)
                    .arg(0.77 + 0.13 * i, 0, 'f', 2)
                    .toUtf8();
    return text;
}

struct ImportFixture : ::testing::Test {
    EditorHarness h;
    QTemporaryDir files;
    std::vector<Edited> seen;

    void SetUp() override
    {
        // Going online comes first: an ASSERT failure in SetUp skips the test body, and `Record`
        // only starts collecting once the harness is up.
        ASSERT_TRUE(h.goOnline());
        Record(h.ctx, seen);
    }
};

} // namespace

TEST(EqChannelOnScreen, ThePanelIsMappedToTheChosenChannel)
{
    struct Case {
        int panel, mic, output, scene;
        int module;
    };
    // Panels 0, 2 and 22 map to themselves. Panel 3 follows `ActiveMicModule`, giving 4 or 3.
    // Panel 8 follows `ActiveOutputModule` in either scene, giving 13 or 18. Panels 25 and 30 give
    // −1.
    const Case cases[] = {
        {0, 3, 8, SceneDisco, 0},   {2, 3, 8, SceneDisco, 2},   {3, 4, 8, SceneDisco, 4},
        {3, 3, 8, SceneDisco, 3},   {8, 3, 13, SceneDisco, 13}, {8, 3, 18, SceneSing, 18},
        {22, 3, 8, SceneDisco, 22}, {30, 3, 8, SceneDisco, -1}, {25, 3, 8, SceneDisco, -1},
    };
    for (const Case& c : cases) {
        ChannelSelection sel;
        sel.PanelModule = c.panel;
        sel.ActiveMicModule = c.mic;
        sel.ActiveOutputModule = c.output;
        sel.OutputScene = c.scene;
        // Streams the panel so that a failing row can be told apart.
        EXPECT_EQ(EqModuleOnScreen(sel), c.module) << c.panel;
    }
}

TEST_F(ImportFixture, ApplySendsExactlyTheChangedParametersAsOneImportChange)
{
    const int module = EqModuleOnScreen(h.ctx.selection());
    // The fixture's default selection must put module 0 on screen; the rest of this test
    // hard-codes module 0.
    ASSERT_EQ(module, 0);
    // Band 2 already holds what the file asks: it must not be sent again.
    h.ctx.store().set(0, EqSlotOf(0, 1, EqFieldType), 1);
    const QString path = WriteText(files, "room.txt",
                                   "Filter 1: ON PK Fc 63 Hz Gain -6,5 dB Q 2.0\n"
                                   "Filter 2: ON LSC Fc 120 Hz Gain 3 dB\n"
                                   "Filter 3: OFF PK Fc 1000 Hz Gain 1 dB Q 1\n");
    EqImportWindow win(h.ctx, module);
    ASSERT_TRUE(win.openFile(path));
    // `canApply` and the button's enabled state are checked separately, because a click only
    // reaches the window through an enabled button.
    ASSERT_TRUE(win.canApply());
    EXPECT_TRUE(win.applyButton()->isEnabled());
    EXPECT_EQ(win.table()->rowCount(), 3);
    EXPECT_TRUE(win.curves()->hasCurves());

    // A copy of the whole image, so `Differing` can compare the store before and after Apply.
    const ParameterStore before = h.ctx.store();
    const QList<ParameterEdit> pending = win.pendingEdits();
    ASSERT_FALSE(pending.isEmpty());
    // Goes through the button rather than `apply()`, so the button's wiring is tested as well.
    QTest::mouseClick(win.applyButton(), Qt::LeftButton);
    Drain(h);

    // One change, origin Import, exactly the addresses that differ.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].origin, EditOrigin::Import);
    const QList<int> differ = Differing(before, h.ctx.store());
    QList<int> changed;
    // Each change must carry a real difference, so no address is reported whose value stayed the
    // same.
    for (const ParameterChange& c : seen[0].changes) {
        changed << c.address;
        EXPECT_NE(c.before, c.after);
    }
    // Changes arrive in emission order; sorting them makes the comparison with `Differing`'s
    // ordered list independent of that order.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, differ);
    // What the box received is the same set, once each.
    const auto w = h.writes();
    // The number of writes must equal the number of differing addresses, and each written value
    // must be the value the store ends with.
    EXPECT_EQ(int(w.size()), int(differ.size()));
    for (const Write& x : w)
        EXPECT_EQ(h.ctx.store().at(x.address), x.value);

    // The box's steps: 63 Hz peaking -6.4/-6.6 dB, band 3 bypassed, the rest too.
    const ParameterStore& s = h.ctx.store();
    EXPECT_EQ(s.get(0, EqSlotOf(0, 0, EqFieldType)), 1);
    // Allows the gain to land one step either side of 87.
    EXPECT_EQ(std::abs(s.get(0, EqSlotOf(0, 0, EqFieldGain)) - 87) <= 1, true);
    EXPECT_EQ(s.get(0, EqSlotOf(0, 1, EqFieldType)), 2);
    // Band indices 2 to 14 (bands 3 to 15) must end with type 0: band 3 is OFF in the file, and
    // bands past the file's three are cleared too.
    for (int b = 2; b < 15; ++b)
        EXPECT_EQ(s.get(0, EqSlotOf(0, b, EqFieldType)), 0) << b;
    EXPECT_EQ(win.result(), QDialog::Accepted);
}

TEST_F(ImportFixture, CancelSendsNothing)
{
    // Eight filters off the box's steps, so the plan is sure to hold pending edits before Cancel
    // is clicked.
    const QString path = WriteText(files, "room.txt", PeakingFile(8));
    EqImportWindow win(h.ctx, 0);
    ASSERT_TRUE(win.openFile(path));
    ASSERT_FALSE(win.pendingEdits().isEmpty());
    const ParameterStore before = h.ctx.store();
    QTest::mouseClick(win.cancelButton(), Qt::LeftButton);
    Drain(h);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.writes().empty());
    // The store itself must be untouched, not just the link.
    EXPECT_TRUE(Differing(before, h.ctx.store()).isEmpty());
    EXPECT_EQ(win.result(), QDialog::Rejected);
}

TEST_F(ImportFixture, AFileThatFailsKeepsApplyOffAndSaysWhy)
{
    struct Case {
        const char* name;
        QByteArray text;  // empty: the path is no readable file
        const char* why;  // a piece of the English status
    };
    // Sixteen filters is one more than the 15 bands checked for module 0 in the Apply test. The
    // other rows use an unsupported BP type, a 30 dB gain, an unreadable Fc, a file with no filter
    // line, a path never written and a folder.
    const Case cases[] = {
        {"past the bands", PeakingFile(16), "cannot be mapped"},
        {"unsupported type", "Filter 1: ON BP Fc 100 Hz Gain 3 dB Q 1\n", "cannot be mapped"},
        {"gain out of range", "Filter 1: ON PK Fc 100 Hz Gain 30 dB Q 1\n", "cannot be mapped"},
        {"unreadable filter", "Filter 1: ON PK Fc abc Hz\n", "cannot be mapped"},
        {"no filter", "just some words\n", "no filter"},
        {"missing file", {}, "no such file"},
        {"a folder", {}, "not a regular file"},
    };
    // English is set so that the status pieces in the table can be matched.
    h.ctx.setLanguageFlag(LanguageEnglish);
    for (const Case& c : cases) {
        EqImportWindow win(h.ctx, 0);
        QString path;
        // Cases with text get a real file. The folder case passes the temporary directory's own
        // path, and the remaining case passes a name that is never written.
        if (!c.text.isEmpty())
            path = WriteText(files, QString::fromLatin1(c.name) + ".txt", c.text);
        else if (QByteArray(c.name) == "a folder")
            path = files.path();
        else
            path = files.filePath("nothing-here.txt");
        // The return value is ignored; the checks below look at the window's state instead.
        win.openFile(path);
        EXPECT_FALSE(win.canApply()) << c.name;
        EXPECT_FALSE(win.applyButton()->isEnabled()) << c.name;
        EXPECT_TRUE(win.statusText().contains(QLatin1String(c.why))) << c.name << ": " << win.statusText().toStdString();
        // Apply is tried both directly and by clicking the disabled button, which emits no click.
        // Neither may produce an edit.
        win.apply();  // even called directly: nothing
        QTest::mouseClick(win.applyButton(), Qt::LeftButton);
    }
    // A single drain after all the cases; any write from any of them would show up here.
    Drain(h);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(ImportFixture, AnExportReimportedShowsNoDifferenceAndSendsNothing)
{
    // Give the mic some bands of every kind first.
    QList<ParameterEdit> setup;
    // Twenty bands on module 3. Type cycles through b%4 (0 to 3), frequency steps as 15+17b and
    // gain as 60+5b; for example, b=19 gives type 3, frequency 338 and gain 155.
    for (int b = 0; b < 20; ++b) {
        setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldType)), b % 4});
        setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldFreq)), 15 + 17 * b});
        setup.append({AddressOf(3, EqSlotOf(3, b, EqFieldGain)), 60 + 5 * b});
    }
    h.ctx.applyEdit(setup, EditOrigin::Box);
    // Drops the emission from the setup edit, so only emissions from the round trips below are
    // counted.
    seen.clear();
    for (const char* name : {"mic.txt", "mic.csv"}) {
        EqImportWindow win(h.ctx, 3);
        const QString path = files.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(win.exportTo(path)) << name;
        ASSERT_TRUE(win.openFile(path)) << name;
        ASSERT_TRUE(win.canApply()) << name;
        // The re-read file must plan no edits and show a zero largest difference. `apply()` is
        // then called anyway, and it must emit nothing.
        EXPECT_TRUE(win.pendingEdits().isEmpty()) << name;
        EXPECT_EQ(win.preview()->largestDifferenceDb, 0.0f) << name;
        win.apply();
    }
    Drain(h);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(ImportFixture, TheWindowFollowsTheLanguage)
{
    EqImportWindow win(h.ctx, 0);
    // Loads a file first, so the status text and table are filled before the language changes. The
    // change must then retranslate a window that is already built.
    win.openBytes("Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1.41\n", "a.txt");
    h.ctx.setLanguageFlag(LanguageChinese);
    EXPECT_EQ(win.applyButton()->text(), QStringLiteral("应用"));
    EXPECT_EQ(win.cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(win.exportButton()->text(), QStringLiteral("导出 EQ…"));
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_EQ(win.applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(win.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(win.table()->horizontalHeaderItem(2)->text(), QStringLiteral("Box"));
    EXPECT_TRUE(win.statusText().startsWith(QLatin1String("Apply sends")));
}

// Figures: the packets of an imported 20-band EQ against typing it (five
// writes per band), and the time to read, plan and preview the file.
TEST_F(ImportFixture, FigureImportedTwentyBandsAgainstTyping)
{
    const QByteArray text = PeakingFile(20);
    const QString path = WriteText(files, "twenty.txt", text);
    QElapsedTimer t;
    t.start();
    EqImportWindow win(h.ctx, 3);
    // Time to construct the window alone; the file is opened and timed separately below.
    const qint64 windowNs = t.nsecsElapsed();
    t.restart();
    ASSERT_TRUE(win.openFile(path));
    const qint64 openNs = t.nsecsElapsed();
    t.restart();
    // Repeats the parse, plan and preview outside the window on the same bytes and channel, to
    // time the core apart from the widgets; this preview's largest difference is what gets
    // printed.
    const EqPlan plan = PlanEqImport(ParseEqFilterBytes(text), *EqChannelInfoOf(3), EqChannelNamesOf(3));
    const EqPreview preview = ComputeEqPreview(plan);
    const qint64 coreNs = t.nsecsElapsed();
    ASSERT_TRUE(win.canApply());
    win.apply();
    const qint64 sendMs = Drain(h);
    const size_t packets = h.writes().size();
    EXPECT_GT(packets, 0u);
    // At most four packets per band, against the 100 that typing five fields per band would take.
    EXPECT_LE(packets, 20u * 4u);
    std::cout << "[figure] 20-band import: " << packets << " write packets in " << sendMs
              << " ms of link time (typing: " << 20 * 5 << "); parse+plan+preview " << coreNs / 1000 << " us, window open+fill " << openNs / 1000
              << " us, window built " << windowNs / 1000 << " us, largest difference "
              << preview.largestDifferenceDb << " dB" << std::endl;
}

// Pictures of the window in both languages for a look on a desktop:
// QD5_EQ_SHOTS=DIR saves them there (skipped otherwise).
TEST_F(ImportFixture, PicturesWhenAsked)
{
    const QString dir = qEnvironmentVariable("QD5_EQ_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QD5_EQ_SHOTS to a folder";
    const QString path = WriteText(files, "room.txt",
                                   "# REW export\nPreamp: -5.1 dB\n"
                                   "Filter 1: ON PK Fc 38.2 Hz Gain -7.3 dB Q 4.83\n"
                                   "Filter 2: ON PK Fc 61,7 Hz Gain -4.2 dB Q 7.9\n"
                                   "Filter 3: ON LSC Fc 105 Hz Gain 2.7 dB\n"
                                   "Filter 4: ON PK Fc 242 Hz Gain 3.3 dB BW Oct 0.33\n"
                                   "Filter 5: OFF PK Fc 800 Hz Gain 1 dB Q 1\n"
                                   "Filter 6: ON HSC Fc 8123 Hz Gain -3.1 dB Q 0.7\n"
                                   "Filter 7: ON PK Fc 13000 Hz Gain 11.9 dB Q 25\n");
    // Eighteen filters, more than the bands, so each language also gets a picture of the failing
    // state.
    const QString bad = WriteText(files, "bad.txt", PeakingFile(18));
    for (int lang : {LanguageChinese, LanguageEnglish}) {
        h.ctx.setLanguageFlag(lang);
        for (const QString& file : {path, bad}) {
            EqImportWindow win(h.ctx, 0, &h.window);
            win.openFile(file);
            h.window.show();
            win.show();
            // Events are processed and the test waits, so layout and painting finish before
            // `grab()`.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            QTest::qWait(300);
            // Produces names such as eq-import-en-ok.png or eq-import-zh-fail.png.
            const QString name = QStringLiteral("%1/eq-import-%2-%3.png")
                                     .arg(dir, lang == LanguageEnglish ? "en" : "zh", file == bad ? "fail" : "ok");
            win.grab().save(name);
        }
    }
}
