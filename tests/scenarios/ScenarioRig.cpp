/*
 * Runs the outside processes of a window scenario and reads back what they did. The constructor
 * starts Xvfb, then openbox on the display Xvfb reports, and lays out private home, runtime and
 * Mode folders; every child gets displayEnv, so all of them share that display and those folders.
 * A test starts the box before the editor, because startEditor builds its link arguments from what
 * the last startBox call recorded. The box and the editor write log files in the temporary folder,
 * which are read again on each waitFor poll. Input goes through xdotool, window lists through
 * xprop, and screen pictures through a rerun of the test program.
 */
#include "ScenarioRig.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace scenario {

namespace {

// Created once, on the first call. argc and argv are static because QCoreApplication keeps
// referring to them for as long as it lives.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "qd5-tests-scenarios";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

// A null or stopped process returns at once, so this may run twice on the same slot. Otherwise it
// sends terminate, waits 5 s, then kills and waits 2 s more.
void Finish(QProcess* p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(2000);
    }
}

}  // namespace

// Tools are looked up on PATH. The two programs are checked under kBin.
QString MissingTools()
{
    QStringList missing;
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    for (const char* bin : {"/qd5-editor", "/qd5-sim"})
        if (!QFileInfo::exists(kBin + QLatin1String(bin)))
            missing << QLatin1String(bin + 1);
    return missing.join(QStringLiteral(", "));
}

// done is checked before the clock, so a condition that already holds returns true without
// sleeping. A condition that turns true during the last 50 ms sleep is still counted.
bool Rig::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);  // polling a condition, not pacing the protocol
    }
    return true;
}

Rig::Rig()
{
    App();
    // The && chain starts openbox only if Xvfb named a display. The folders below are made even
    // when the rig is not ok.
    m_ok = m_dir.isValid() && startXvfb() && startWindowManager();
    for (const char* sub : {"home/.config", "home/.local/share", "runtime", "Mode"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    // Owner-only access, as the XDG base directory rules require of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The editor stops first and the X server last, so no client outlives its display.
Rig::~Rig()
{
    Finish(m_editor.get());
    Finish(m_box.get());
    Finish(m_wm.get());
    Finish(m_xvfb.get());
}

bool Rig::startWindowManager()
{
    // openbox beside the X server, as on a desktop: it places, stacks and
    // moves the windows, so a press that starts a window move or a notice
    // hidden under a stay-on-top panel shows up here as it does for a user.
    m_wm = std::make_unique<QProcess>();
    QProcessEnvironment env = displayEnv();
    m_wm->setProcessEnvironment(env);
    m_wm->setStandardOutputFile(m_dir.filePath("openbox.log"));
    m_wm->setStandardErrorFile(m_dir.filePath("openbox.log"), QIODevice::Append);
    m_wm->start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!m_wm->waitForStarted(5000)) {
        m_why = QStringLiteral("openbox did not start");
        return false;
    }
    // Up once it names itself on the root window.
    const bool up = waitFor([&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        p.waitForFinished(5000);
        return p.readAllStandardOutput().contains("window id");
    }, 10000);
    if (!up)
        m_why = QStringLiteral("openbox did not take the display");
    return up;
}

QStringList Rig::stacking()
{
    QProcess p;
    p.setProcessEnvironment(displayEnv());
    p.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    p.waitForFinished(5000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList ids;
    // Only the text after '#' is searched, so the atom name before it yields no ids. Each hex id
    // becomes decimal, e.g. 0x200007 becomes 2097159, to match xdotool's ids. A failed xprop call
    // gives an empty list.
    auto it = QRegularExpression("0x[0-9a-fA-F]+").globalMatch(out.section('#', 1));
    while (it.hasNext())
        ids << QString::number(it.next().captured(0).toULongLong(nullptr, 16));
    return ids;
}

QRect Rig::geometryOf(const QString& window)
{
    QProcess p;
    p.setProcessEnvironment(displayEnv());
    p.start(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
    p.waitForFinished(10000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A key missing from the --shell output reads as 0, so a failed call gives QRect(0, 0, 0, 0).
    auto num = [&](const char* key) {
        const auto m = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key))).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return QRect(num("X"), num("Y"), num("WIDTH"), num("HEIGHT"));
}

bool Rig::startXvfb()
{
    // Xvfb picks a free display itself and names it on its output, so that
    // scenarios running side by side never share one.
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1 makes Xvfb write its display number to standard output once it is ready.
    m_xvfb->setArguments({"-displayfd", "1", "-screen", "0", "1400x1000x24", "-nolisten", "tcp"});
    m_xvfb->setStandardErrorFile(QProcess::nullDevice());
    m_xvfb->start();
    if (!m_xvfb->waitForStarted(5000)) {
        m_why = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray out;
    // Reads until the first newline. If Xvfb ends or stays silent for 10 s, the loop stops and the
    // number check below fails.
    while (!out.contains('\n') && m_xvfb->waitForReadyRead(10000))
        out += m_xvfb->readAllStandardOutput();
    bool number = false;
    const int n = out.trimmed().toInt(&number);
    if (!number) {
        m_why = QStringLiteral("Xvfb named no display");
        return false;
    }
    // Output "99\n" gives ":99".
    m_display = QStringLiteral(":%1").arg(n);
    return true;
}

QProcessEnvironment Rig::displayEnv() const
{
    // HOME and the XDG folders point into the temporary folder. Settings the editor keeps
    // therefore carry over between editor starts within one Rig, and never between Rigs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", m_dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("home/.local/share"));
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("runtime"));
    env.remove("WAYLAND_DISPLAY");
    return env;
}

bool Rig::startBoxPty()
{
    m_boxArgsKind = QStringLiteral("pty");
    m_box = std::make_unique<QProcess>();
    m_box->setProgram(kBin + "/qd5-sim");
    // The box links its pseudo-terminal at the tty path, which startEditor passes as --serial.
    m_box->setArguments({"--no-tcp", "--link", m_dir.filePath("tty"), "--log"});
    m_box->setStandardOutputFile(m_dir.filePath("box.log"), QIODevice::Append);
    m_box->setStandardErrorFile(m_dir.filePath("box.err"), QIODevice::Append);
    m_box->start();
    const int from = m_boxRuns++ == 0 ? 0 : boxLogLines();
    return m_box->waitForStarted(5000) &&
           waitBoxLog(from, QRegularExpression("running"), 10000);
}

bool Rig::startBoxTcp(const QStringList& extra)
{
    m_boxArgsKind = QStringLiteral("tcp");
    m_box = std::make_unique<QProcess>();
    m_box->setProgram(kBin + "/qd5-sim");
    m_box->setArguments(QStringList{"--port", "0", "--no-pty", "--log"} + extra);
    m_box->setStandardOutputFile(m_dir.filePath("box.log"), QIODevice::Append);
    m_box->start();
    if (!m_box->waitForStarted(5000) || !waitBoxLog(0, QRegularExpression("running"), 10000))
        return false;
    const auto match = QRegularExpression("TCP on ([0-9.]+):(\\d+)").match(boxLog());
    if (match.hasMatch())
        m_tcpTarget = match.captured(1) + ':' + match.captured(2);
    return match.hasMatch();
}

void Rig::stopBox() { Finish(m_box.get()); }

QString Rig::boxLog() const
{
    QFile f(m_dir.filePath("box.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString Rig::boxLogSince(int from) const
{
    // With from taken from boxLogLines, the log "a\nb\n" has 2 newlines. The split gives ["a",
    // "b", ""], and mid(2) keeps only what was written afterwards.
    const QStringList lines = boxLog().split(QLatin1Char('\n'));
    return lines.mid(from).join(QLatin1Char('\n'));
}

bool Rig::waitBoxLog(int from, const QRegularExpression& re, int timeoutMs)
{
    return waitFor([&] { return re.match(boxLogSince(from)).hasMatch(); }, timeoutMs);
}

bool Rig::startEditor(const QStringList& extra)
{
    QFile::remove(m_dir.filePath("online.png"));
    // Zeroing first makes editorOutput return the whole file. Its length, in characters, becomes
    // the offset of this run's output.
    m_editorOutFrom = 0;
    m_editorOutFrom = int(editorOutput().size());
    m_mainWindow.clear();
    m_editor = std::make_unique<QProcess>();
    m_editor->setProcessEnvironment(displayEnv());
    m_editor->setProcessChannelMode(QProcess::MergedChannels);
    m_editor->setStandardOutputFile(m_dir.filePath("editor.log"), QIODevice::Append);
    QStringList args{"--no-hid", "--mode-dir", m_dir.filePath("Mode"), "--screenshot", m_dir.filePath("online.png"),
                     "--screenshot-keep", "--screenshot-timeout-ms", "60000"};
    // Uses the link of the last startBox call, so the box has to be started first.
    if (m_boxArgsKind == QLatin1String("tcp"))
        args << "--tcp" << m_tcpTarget;
    else
        args << "--serial" << m_dir.filePath("tty");
    m_editor->start(kBin + "/qd5-editor", args + extra);
    return m_editor->waitForStarted(10000);
}

bool Rig::waitOnline(int timeoutMs)
{
    // The editor names its screenshot once the link is online.
    waitFor([&] {
        return editorOutput().contains(QLatin1String("screenshot:")) || m_editor->state() == QProcess::NotRunning;
    }, timeoutMs);
    const QString out = editorOutput();
    return out.contains(QLatin1String("screenshot:")) && !out.contains(QLatin1String("did not go online"));
}

void Rig::stopEditor()
{
    if (!m_editor)
        return;
    Finish(m_editor.get());
}

QString Rig::editorOutput()
{
    // Everything the editor printed since its last start.
    QFile f(m_dir.filePath("editor.log"));
    const QString all = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    return all.mid(m_editorOutFrom);
}

bool Rig::xdo(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(displayEnv());
    p.start(QStringLiteral("xdotool"), args);
    // True only when xdotool finished within 10 s with exit code 0. windowExists relies on this
    // exit code for a search.
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

QString Rig::mainWindow()
{
    // Cached after the first match. startEditor clears the cache, so a new editor's window is
    // searched for again.
    if (m_mainWindow.isEmpty()) {
        QProcess p;
        p.setProcessEnvironment(displayEnv());
        p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^ZudazAd"});
        p.waitForFinished(10000);
        const QStringList ids = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            m_mainWindow = ids.first().trimmed();
    }
    return m_mainWindow;
}

void Rig::moveTo(Spot s)
{
    xdo({"mousemove", "--sync", "--window", mainWindow(), QString::number(s.x), QString::number(s.y)});
}

QString Rig::findWindow(const QString& namePattern)
{
    QProcess p;
    p.setProcessEnvironment(displayEnv());
    p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", namePattern});
    p.waitForFinished(10000);
    const QStringList ids = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return ids.isEmpty() ? QString() : ids.first().trimmed();
}

bool Rig::clickIn(const QString& namePattern, Spot s)
{
    const QString id = findWindow(namePattern);
    if (id.isEmpty())
        return false;
    // With --window, the coordinates are relative to that window's top left corner.
    xdo({"mousemove", "--sync", "--window", id, QString::number(s.x), QString::number(s.y)});
    return xdo({"click", "1"});
}

bool Rig::answer(const QString& namePattern)
{
    QString id;
    // Polls for up to 5 s for the window, then gives it focus so that Return reaches it.
    if (!waitFor([&] { return !(id = findWindow(namePattern)).isEmpty(); }, 5000))
        return false;
    xdo({"windowfocus", "--sync", id});
    return xdo({"key", "Return"});
}

void Rig::click(Spot s)
{
    moveTo(s);
    xdo({"click", "1"});
}

void Rig::typeInto(Spot s, const QString& text)
{
    click(s);
    // End followed by ten BackSpaces clears up to ten characters before typing. Return then
    // commits the value.
    xdo({"key", "End"});
    QStringList erase{"key"};
    for (int i = 0; i < 10; ++i)
        erase << "BackSpace";
    xdo(erase);
    xdo({"type", "--delay", "30", text});
    xdo({"key", "Return"});
}

void Rig::drag(Spot from, Spot to)
{
    moveTo(from);
    xdo({"mousedown", "1"});
    for (int i = 1; i <= 8; ++i) {
        // Integer steps from from to to. For a drag from y 427 to 337, step 1 gives 427 + (-90 *
        // 1) / 8 = 416, and step 8 lands exactly on 337.
        const int x = from.x + (to.x - from.x) * i / 8;
        const int y = from.y + (to.y - from.y) * i / 8;
        moveTo({x, y});
    }
    xdo({"mouseup", "1"});
}

bool Rig::windowExists(const QString& namePattern, bool visibleOnly)
{
    QStringList args{"search"};
    if (visibleOnly)
        args << "--onlyvisible";
    args << "--name" << namePattern;
    return xdo(args);
}

QImage Rig::grab()
{
    // The test program itself, started again as a small X client.
    const QString file = m_dir.filePath("grab.png");
    QFile::remove(file);
    QProcess p;
    QProcessEnvironment env = displayEnv();
    env.insert("QD5_SCENARIO_GRAB", file);
    p.setProcessEnvironment(env);
    // The rerun program sees QD5_SCENARIO_GRAB, saves its screen and exits before any test runs.
    // If no file was written, the result is a null QImage.
    p.start(QCoreApplication::applicationFilePath(), {});
    p.waitForFinished(20000);
    return QImage(file);
}

QImage Rig::grabMain()
{
    QProcess p;
    p.setProcessEnvironment(displayEnv());
    p.start(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", mainWindow()});
    p.waitForFinished(10000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto x = QRegularExpression("X=(-?\\d+)").match(out);
    const auto y = QRegularExpression("Y=(-?\\d+)").match(out);
    const QPoint origin(x.hasMatch() ? x.captured(1).toInt() : 0, y.hasMatch() ? y.captured(1).toInt() : 0);
    const QImage screen = grab();
    // The size is fixed at the window's design size. Pixels outside the screen stay black.
    QImage main(1258, 863, QImage::Format_RGB32);
    main.fill(Qt::black);
    for (int yy = 0; yy < main.height(); ++yy)
        for (int xx = 0; xx < main.width(); ++xx) {
            const QPoint sp = origin + QPoint(xx, yy);
            if (screen.rect().contains(sp))
                main.setPixel(xx, yy, screen.pixel(sp));
        }
    return main;
}

int CountColour(const QImage& image, const QRect& area, const QColor& c, int tolerance)
{
    int n = 0;
    // The area is clipped to the image, so a null image counts 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences. For example, (10, 240, 5)
            // against (0, 255, 0) gives 10 + 15 + 5 = 30, which is within the default of 40.
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

}  // namespace scenario
