// qd5-editor: the editor and remote control of the QD5 signal processor.
// See `qd5-editor --help`; the wiring lives in EditorApp.

#include "common/Language.h"
#include "ui/shell/EditorApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

namespace {

// Fusion with dark colours: no style sheet, so start-up stays fast.
void ApplyDarkPalette(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(75, 76, 80);
    const QColor base(28, 30, 34);
    const QColor text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(44, 46, 52));
    p.setColor(QPalette::ToolTipBase, QColor(52, 54, 60));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(64, 66, 74));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(246, 152, 62));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    app.setPalette(p);
}

// --help and --version are answered without a window system, so that they
// work on a machine without a display too.
bool AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-?" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

// Qt ends the program with abort() when it cannot reach the window system.
// While the application starts, such a fatal message becomes a sentence and
// exit code 1 instead.
void NoWindowSystem(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    std::fprintf(stderr,
                 "qd5-editor: no window system to show the editor on (%s).\n"
                 "Start it on a desktop, or set DISPLAY (or WAYLAND_DISPLAY) to a running display.\n",
                 qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

// Without DISPLAY and WAYLAND_DISPLAY and no platform asked for, there is
// nothing to connect to: said at once, without asking Qt.
bool DisplayMissing()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (AsksForHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("qd5-editor"));
        ParseEditorOptions(QCoreApplication::arguments());  // prints the help and exits
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    if (DisplayMissing()) {
        std::fprintf(stderr, "qd5-editor: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the editor "
                             "needs a desktop to show its window.\n");
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(NoWindowSystem);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("qd5-editor"));
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("QD5"));
    QLocale::setDefault(QLocale::c());  // "." as the decimal separator
    ApplyDarkPalette(app);

    const EditorOptions options = ParseEditorOptions(QApplication::arguments());
    if (const QString problem = ScreenshotProblem(options); !problem.isEmpty()) {
        std::fprintf(stderr, "qd5-editor: %s\n", qPrintable(problem));
        return 2;
    }
    if (options.startupTimeEmpty)
        return EditorApp::RunEmptyWindow(clock);
    EditorApp editor(options, clock);
    return editor.run();
}
