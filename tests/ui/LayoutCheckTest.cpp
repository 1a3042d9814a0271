// The layout check: every page, panel and dialog in both languages on three
// screens (1366 x 768, 1600 x 1000, and 1600 x 1000 at scale 2), on a real
// X server with a window manager.  It fails when a showing control lies
// outside its window, two showing controls overlap, a label's or button's
// text does not fit its width, or a bound control has no accessible name.
//
// The parent test starts a private Xvfb and openbox per screen and runs this
// executable again on that display (QT_QPA_PLATFORM=xcb, QT_SCALE_FACTOR)
// with only the walk selected; the walk builds the windows in process over
// the emulated box, goes online and checks every state.  Without Xvfb or
// openbox the check is skipped ("needs Xvfb").

#include "WindowsHarness.h"

#include "common/Language.h"
#include "ui/shell/FrameGeometry.h"
#include "ui/shell/TitleStrip.h"
#include "ui/widgets/FlatButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include <set>

namespace {

// Setting this variable in the environment marks a process as the child display run. LayoutWalk
// skips unless it is set and LayoutCheck skips when it is set, so the child never starts displays
// of its own.
const char* const kChildVariable = "QD5_LAYOUT_WALK";
// The accessible-name check: every showing bound control carries its
// parameter name.
constexpr bool kCheckAccessibleNames = true;

bool CheckNames()
{
    return kCheckAccessibleNames || qgetenv("QD5_LAYOUT_NAMES") == "1";
}

// ---------------------------------------------------------------- the walk

// A widget that shows something the user reads or uses.
bool IsControl(const QWidget* w)
{
    // Buttons, sliders, line edits, combo boxes and scroll areas always count. A label counts only
    // when it has text or a pixmap, so empty spacer labels never take part in the outside, overlap
    // or fit checks.
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractScrollArea*>(w))
        return true;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull();
    // Painted controls (bars, panes, choice labels) take the focus or clicks.
    return w->focusPolicy() != Qt::NoFocus;
}

bool Showing(const QWidget* w, const QWidget* window)
{
    // isVisibleTo is taken relative to the checked window, so a control on a hidden stacked page
    // is skipped. A control of zero width or height is skipped even when it is visible.
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// The part of `w` the user can see, in window coordinates: clipped by every
// ancestor (a scrolled page shows only what its viewport shows).
QRect VisibleRect(const QWidget* w, const QWidget* window)
{
    // Each ancestor below `window` cuts the rectangle down. For example, a 300 px tall page at
    // window y 100 inside a viewport from y 100 to y 250 keeps only y 100..250. The result is
    // empty when an ancestor clips the control away completely.
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// Inside a scroll area's viewport (the area scrolls; what lies beyond its
// edge is reached by scrolling).
bool InScrollArea(const QWidget* w)
{
    // A Qt scroll area puts its content under a child whose object name is
    // "qt_scrollarea_viewport". Any ancestor with that name whose own parent is a
    // QAbstractScrollArea puts `w` inside a scroll area.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) && p->objectName() == QLatin1String("qt_scrollarea_viewport"))
            return true;
    return false;
}

bool IsAncestor(const QWidget* a, const QWidget* b)
{
    // The search starts at the parent, so a widget is never its own ancestor.
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// Drawn over the graph on purpose: the point markers and the value label.
bool OverGraphByDesign(const QWidget* w)
{
    // The widget itself and each of its ancestors are tested, so anything placed inside "Image1"
    // or "AdvPanel2" is exempt. The exemption applies only to pairs where both widgets qualify.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("Image1") || p->objectName() == QLatin1String("AdvPanel2"))
            return true;
    return false;
}

QString NameOf(const QWidget* w)
{
    // Object names can be empty, in which case the class name is used. Label and button texts are
    // appended in quotes so that a finding shows which caption failed.
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    if (const auto* l = qobject_cast<const QLabel*>(w))
        n += QStringLiteral(" \"%1\"").arg(l->text());
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        n += QStringLiteral(" \"%1\"").arg(b->text());
    return n;
}

int TextWidth(const QWidget* w, const QString& text)
{
    QString plain = text;
    // Rich text is measured by its plain text, not by its markup tags.
    if (Qt::mightBeRichText(text)) {
        QTextDocument d;
        d.setHtml(text);
        plain = d.toPlainText();
    }
    // Every '&' is dropped before measuring, so mnemonic markers add no width.
    plain.remove(QLatin1Char('&'));
    int widest = 0;
    // Each line is measured on its own, split at every CR or LF, and the widest line is returned.
    // An empty text gives 0.
    for (const QString& line : plain.split(QRegularExpression(QStringLiteral("[\r\n]"))))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

struct Findings {
    int boundShowing = 0;  // bound controls seen showing, and those with a name
    int boundNamed = 0;
    std::vector<std::string> lines;
    std::set<std::string> seen;
    // Identical messages are kept once, in the order they were first found. `lines` is printed and
    // `seen` only removes the repeats.
    void add(const QString& where, const QString& what)
    {
        const std::string s = (where + QStringLiteral(": ") + what).toStdString();
        if (seen.insert(s).second)
            lines.push_back(s);
    }
};

void CheckWindow(QWidget* window, const QString& state, Findings& f, const std::set<const QWidget*>& bound)
{
    // Pending events, including posted layout requests, are handled first, so the geometry read
    // below is current.
    QApplication::processEvents();
    const QString where = state + QStringLiteral(" / ") + window->objectName();
    if (const QScreen* s = window->screen()) {
        // frameGeometry includes the window manager's frame, so the whole decorated window must
        // fit the available area. That area excludes any panels the window manager reserves.
        if (!s->availableGeometry().contains(window->frameGeometry()))
            f.add(where, QStringLiteral("window %1,%2 %3x%4 not inside the screen %5x%6")
                             .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                             .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                             .arg(s->availableGeometry().width()).arg(s->availableGeometry().height()));
    }
    std::vector<QWidget*> controls;
    const QRect inside = window->rect();
    // findChildren searches the whole tree. Child widgets that are windows of their own are left
    // for their own CheckWindow call.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !Showing(w, window) || !IsControl(w))
            continue;
        const QRect full(w->mapTo(window, QPoint(0, 0)), w->size());
        // A control under a scroll area's viewport may extend past the window, because it is
        // reached by scrolling. Every other control must lie fully inside window->rect().
        if (!InScrollArea(w) && !inside.contains(full))
            f.add(where, QStringLiteral("%1 lies outside its window").arg(NameOf(w)));
        // Only controls with some visible part take part in the pairwise overlap test below.
        if (!VisibleRect(w, window).isEmpty())
            controls.push_back(w);
        // Text fits its width (single-line labels and buttons).
        if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
            // Labels are measured against contentsRect, which excludes the frame and margins, with
            // 1 px of slack. For example, text 101 px wide in 100 px passes and text 102 px wide
            // fails.
            if (TextWidth(l, l->text()) > l->contentsRect().width() + 1)
                f.add(where, QStringLiteral("%1 text %2 px in %3 px").arg(NameOf(w)).arg(TextWidth(l, l->text()))
                                 .arg(l->contentsRect().width()));
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) {
            // Buttons are measured against their full width less 2 px. For example, on a 60 px
            // button, text up to 58 px passes.
            if (TextWidth(b, b->text()) > b->width() - 2)
                f.add(where, QStringLiteral("%1 text %2 px in %3 px").arg(NameOf(w)).arg(TextWidth(b, b->text()))
                                 .arg(b->width()));
        }
        if (bound.count(w)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            // A control counts as named only if it has an accessible interface whose Name is
            // non-blank after trimming.
            const bool named = a && !a->text(QAccessible::Name).trimmed().isEmpty();
            ++f.boundShowing;
            f.boundNamed += named;
            if (CheckNames() && !named)
                f.add(where, QStringLiteral("%1 has no accessible name").arg(NameOf(w)));
        }
    }
    // Every pair of collected controls is compared once. A parent and its child always overlap, so
    // those pairs are skipped.
    for (size_t i = 0; i < controls.size(); ++i) {
        const QRect a = VisibleRect(controls[i], window);
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (IsAncestor(controls[i], controls[j]) || IsAncestor(controls[j], controls[i]))
                continue;
            if (OverGraphByDesign(controls[i]) && OverGraphByDesign(controls[j]))
                continue;
            const QRect b = VisibleRect(controls[j], window);
            const QRect both = a & b;
            // The overlap must be more than 1 px in both directions. Controls that share an edge
            // line give a 1 px wide intersection and are not reported, while a 2x2 intersection
            // is.
            if (both.width() > 1 && both.height() > 1)
                f.add(where, QStringLiteral("%1 and %2 overlap (%3x%4)")
                                 .arg(NameOf(controls[i]), NameOf(controls[j]))
                                 .arg(both.width()).arg(both.height()));
        }
    }
}

std::set<const QWidget*> BoundControls(ControlBindingTable& t)
{
    std::set<const QWidget*> out;
    // Every module and slot entry of the binding table contributes its primary widget, its pane
    // and each non-null choice widget. The set removes any widget that is bound more than once.
    for (int m = 0; m < kBindingModules; ++m)
        for (int s = 0; s < kBindingSlots; ++s) {
            const BindingEntry& e = t.entry(m, s);
            for (const QWidget* w : {e.primary, e.pane})
                if (w)
                    out.insert(w);
            for (const QWidget* w : e.choices)
                if (w)
                    out.insert(w);
        }
    return out;
}

TEST(LayoutWalk, EveryPagePanelAndDialog)
{
    if (qgetenv(kChildVariable).isEmpty())
        GTEST_SKIP() << "run by LayoutCheck on its own display";
    WindowsHarness h;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // With the minimum size cleared, resize() is not clamped by the shell's minimum size, so the
    // shell takes the computed initial size even on the 1366 x 768 screen.
    h.window.setMinimumSize(0, 0);
    h.window.applyScreenHeight(screen->geometry().height());
    h.window.resize(InitialShellSize(screen->availableGeometry().size(), h.window.compact()));
    h.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    ASSERT_TRUE(h.goOnline());
    const std::set<const QWidget*> bound = BoundControls(h.panels.table());

    Findings f;
    const QString screenName = QStringLiteral("%1x%2@%3")
                                   .arg(screen->geometry().width())
                                   .arg(screen->geometry().height())
                                   .arg(screen->devicePixelRatio());
    int states = 0;
    for (const int language : {LanguageChinese, LanguageEnglish}) {
        (language == LanguageEnglish ? h.window.titleStrip()->english : h.window.titleStrip()->chinese)->trigger();
        const QString lang = language == LanguageEnglish ? QStringLiteral("en") : QStringLiteral("zh");
        // Each of tabs 0 to 12 is selected and checked as one state.
        for (int tab = 0; tab < 13; ++tab) {
            h.selectChannel(tab);
            CheckWindow(&h.window, QStringLiteral("%1 %2 tab %3").arg(screenName, lang).arg(tab), f, bound);
            ++states;
        }
        h.window.navigation().showSystemPage();
        CheckWindow(&h.window, QStringLiteral("%1 %2 connection page").arg(screenName, lang), f, bound);
        ++states;
        // Channel 0 is selected again so the panels below are checked over the same main window
        // state in both languages.
        h.selectChannel(0);
        // Each panel is a window of its own. It is shown, waited for until exposed, given 50 ms
        // more, checked, and then hidden again before the next panel.
        for (QWidget* panel : {static_cast<QWidget*>(h.system), static_cast<QWidget*>(h.save),
                               static_cast<QWidget*>(h.input), static_cast<QWidget*>(h.status)}) {
            panel->show();
            QTest::qWaitForWindowExposed(panel);
            QTest::qWait(50);
            CheckWindow(panel, QStringLiteral("%1 %2").arg(screenName, lang), f, bound);
            panel->hide();
            ++states;
        }
    }
    // The parent test searches the child's output for "layout walk on", so this prefix must stay
    // as it is.
    std::printf("layout walk on %s: %d states, %zu findings, %d of %d showing bound controls named\n",
                qPrintable(screenName), states, f.lines.size(), f.boundNamed, f.boundShowing);
    // Each finding becomes its own non-fatal failure after the summary line, so one run reports
    // every fault it found.
    for (const std::string& line : f.lines)
        ADD_FAILURE() << line;
}

// ------------------------------------------------------------ the display

QString FreeDisplay()
{
    // Displays :140 to :199 are tried in turn. The first one with neither a socket nor a lock file
    // is used. An empty string means none was free, and the caller asserts against that.
    for (int n = 140; n < 200; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QString();
}

// Both strings are passed unchanged into the Xvfb screen argument and into QT_SCALE_FACTOR.
struct Screen {
    const char* size;
    const char* scale;
};

TEST(LayoutCheck, ThreeScreensBothLanguages)
{
    if (!qgetenv(kChildVariable).isEmpty())
        GTEST_SKIP() << "the walk itself";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox";
    const Screen screens[] = {{"1366x768", "1"}, {"1600x1000", "1"}, {"1600x1000", "2"}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::string(s.size) + " scale " + s.scale);
        const QString display = FreeDisplay();
        ASSERT_FALSE(display.isEmpty());
        QProcess server;
        // The screen is given depth 24, and "-nolisten tcp" leaves only the local socket that is
        // polled for below.
        server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x24").arg(QLatin1String(s.size)), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        ASSERT_TRUE(server.waitForStarted(5000));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1));
        // The loop waits up to 100 x 50 ms (5 s) for the server's socket to appear. It goes on
        // even if the socket never appears.
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(50);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        QProcess wm;
        wm.setProcessEnvironment(env);
        wm.start(openbox, {});
        wm.waitForStarted(5000);
        // No check is made that openbox is ready. The walk starts after this fixed pause.
        QThread::msleep(400);

        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(s.scale));
        // The child runs without this variable, even when it is set in the parent's environment.
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        QProcess walk;
        walk.setProcessEnvironment(env);
        walk.setProcessChannelMode(QProcess::MergedChannels);
        // The child runs this same executable, restricted to the walk and with brief output. Its
        // merged output is collected for the failure message.
        walk.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=LayoutWalk.*"), QStringLiteral("--gtest_brief=1")});
        // The walk gets up to 240000 ms (4 minutes). Its output is read before it is killed, so a
        // hung walk still shows what it printed.
        const bool ended = walk.waitForFinished(240000);
        const QString out = QString::fromLocal8Bit(walk.readAll());
        if (!ended)
            walk.kill();
        // The window manager and the server are stopped for every screen before the results are
        // checked. A failed expectation therefore does not leave either process running.
        wm.terminate();
        wm.waitForFinished(3000);
        server.terminate();
        server.waitForFinished(3000);
        EXPECT_TRUE(ended) << "the walk did not end";
        EXPECT_EQ(walk.exitCode(), 0) << out.toStdString();
        const int summary = out.indexOf(QStringLiteral("layout walk on"));
        // Only the child's summary line, up to its newline, is copied to the parent's output.
        if (summary >= 0)
            std::printf("%s\n", qPrintable(out.mid(summary, out.indexOf(QLatin1Char('\n'), summary) - summary)));
    }
}

} // namespace
