/*
 * Turns the program's arguments into an EditorOptions value and checks the screenshot paths.
 * ParseEditorOptions registers every option with QCommandLineParser and processes the arguments.
 * It then copies each value into the struct, using ParseTcpTarget to split the --tcp address. A
 * bad --tcp address or --language value prints a message and ends the program with status 2.
 * ScreenshotProblem is separate and does not exit: it only returns a message describing what is
 * wrong.
 */
#include "ui/shell/EditorOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

// Works on the trimmed text. For example, "[::1]:8899" gives host "::1" and port "8899", and
// "fe80::1" has more than one colon, so all of it is the host with no port. A value like
// "box:70000" fails the port range check. The output pointers are written only when the function
// returns true.
bool ParseTcpTarget(const QString& text, QString* host, QString* port)
{
    const QString t = text.trimmed();
    QString h;
    QString p;
    // In bracketed form, whatever follows ']' must be empty or start with ':'. So "[::1]x" is
    // rejected, and "[::1]" is a host with no port.
    if (t.startsWith(u'[')) {
        const int close = t.indexOf(u']');
        if (close < 0)
            return false;
        // Takes the characters between the brackets. "[]" therefore yields an empty host, which
        // the check below rejects.
        h = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return false;
            p = rest.mid(1);
        }
    } else if (t.count(u':') == 1) {
        const int colon = t.indexOf(u':');
        h = t.left(colon);
        p = t.mid(colon + 1);
    } else {
        h = t;
    }
    if (h.isEmpty())
        return false;
    // A port is checked only when present: it must parse as an integer from 1 to 65535, so "0",
    // "-1" and "80a" fail.
    if (!p.isEmpty()) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n <= 0 || n > 65535)
            return false;
    }
    *host = h;
    *port = p;
    return true;
}

EditorOptions ParseEditorOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Editor and remote control of the QD5 karaoke signal processor.\n"
        "--screenshots walks the channel tabs 0..12 and the connection page once the link is online."));
    parser.addHelpOption();
    QCoreApplication::setApplicationVersion(QStringLiteral(QD5_VERSION));
    parser.addVersionOption();
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Network address of the box (IPv6 in brackets)."),
                                 QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption serial(QStringLiteral("serial"),
                                    QStringLiteral("Serial port put at the top of the port list."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption noHid(QStringLiteral("no-hid"), QStringLiteral("No USB HID discovery."));
    const QCommandLineOption modeDir(QStringLiteral("mode-dir"), QStringLiteral("Folder of the mode files."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Once online (or after the time-out), save the main window to FILE "
                                                 "and quit."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption keep(QStringLiteral("screenshot-keep"),
                                  QStringLiteral("With --screenshot: keep running after saving."));
    // The default makes parser.value return "20000" even when the option is absent.
    const QCommandLineOption timeout(QStringLiteral("screenshot-timeout-ms"),
                                     QStringLiteral("Time-out of the screenshot options (default 20000)."),
                                     QStringLiteral("MS"), QStringLiteral("20000"));
    const QCommandLineOption shots(QStringLiteral("screenshots"),
                                   QStringLiteral("Once online, save a picture of channel tabs 0..12 and of the "
                                                  "connection page into DIR, then quit."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption startup(QStringLiteral("startup-time"),
                                     QStringLiteral("Print the start-up time to the shown window in ms and quit."));
    const QCommandLineOption startupEmpty(QStringLiteral("startup-time-empty"),
                                          QStringLiteral("The same for an empty window, for comparison."));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Switch to English (en) or Chinese (zh) at start-up."),
                                      QStringLiteral("en|zh"));
    parser.addOptions({tcp, serial, noHid, modeDir, shot, keep, timeout, shots, startup, startupEmpty, language});
    // process() prints and exits by itself on --help, --version or an unknown option, so the code
    // below runs only for valid arguments.
    parser.process(arguments);

    EditorOptions o;
    if (parser.isSet(tcp)) {
        // tcpGiven is set only after the address parsed, so a bad address never leaves half-filled
        // fields.
        if (!ParseTcpTarget(parser.value(tcp), &o.tcpHost, &o.tcpPort)) {
            std::fprintf(stderr, "qd5-editor: bad --tcp address: %s\n", qPrintable(parser.value(tcp)));
            std::exit(2);
        }
        o.tcpGiven = true;
    }
    // values() collects every --serial given, in command-line order.
    o.serialPorts = parser.values(serial);
    o.noHid = parser.isSet(noHid);
    o.modeDir = parser.value(modeDir);
    o.screenshot = parser.value(shot);
    o.screenshotKeep = parser.isSet(keep);
    bool ok = false;
    // A non-numeric, zero or negative time-out is silently ignored, and the struct's 20000 stays.
    const int ms = parser.value(timeout).toInt(&ok);
    if (ok && ms > 0)
        o.screenshotTimeoutMs = ms;
    o.screenshotsDir = parser.value(shots);
    o.startupTime = parser.isSet(startup);
    o.startupTimeEmpty = parser.isSet(startupEmpty);
    // Without --language the field keeps its default of -1.
    if (parser.isSet(language)) {
        const QString l = parser.value(language);
        if (l == QLatin1String("en")) {
            o.language = 0;
        } else if (l == QLatin1String("zh")) {
            o.language = 1;
        } else {
            std::fprintf(stderr, "qd5-editor: --language takes en or zh, not %s\n", qPrintable(l));
            std::exit(2);
        }
    }
    return o;
}

// Returns the first problem found. For --screenshot it checks, in order: the folder exists, the
// folder is writable, and the target is not a folder. For --screenshots, a missing folder passes;
// only an existing path that is not a folder fails.
QString ScreenshotProblem(const EditorOptions& options)
{
    if (!options.screenshot.isEmpty()) {
        const QFileInfo file(options.screenshot);
        // absolutePath resolves a relative name against the current folder, so "a.png" checks the
        // current folder.
        const QFileInfo folder(file.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("cannot write the screenshot %1: the folder %2 does not exist")
                .arg(options.screenshot, QDir::toNativeSeparators(folder.filePath()));
        if (!folder.isWritable())
            return QStringLiteral("cannot write the screenshot %1: the folder %2 is not writable")
                .arg(options.screenshot, QDir::toNativeSeparators(folder.filePath()));
        if (file.isDir())
            return QStringLiteral("cannot write the screenshot %1: it is a folder").arg(options.screenshot);
    }
    if (!options.screenshotsDir.isEmpty()) {
        const QFileInfo dir(options.screenshotsDir);
        if (dir.exists() && !dir.isDir())
            return QStringLiteral("cannot write the screenshots into %1: it is not a folder")
                .arg(options.screenshotsDir);
    }
    return QString();
}
