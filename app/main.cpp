// qd5-editor: the editor and remote control of the QD5 signal processor.
// See `qd5-editor --help`; the wiring lives in EditorApp.

#include "common/Language.h"
#include "ui/EditorApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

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

// --help is answered without a window system, so that it works on a
// machine without a display too.
bool AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-?")
            return true;
    }
    return false;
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qd5-editor"));
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("QD5"));
    QLocale::setDefault(QLocale::c());  // "." as the decimal separator
    ApplyDarkPalette(app);

    const EditorOptions options = ParseEditorOptions(QApplication::arguments());
    if (options.startupTimeEmpty)
        return EditorApp::RunEmptyWindow(clock);
    EditorApp editor(options, clock);
    return editor.run();
}
