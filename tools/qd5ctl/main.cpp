// qd5ctl: the QD5 link from the command line (see --help).

#include "CtlClient.h"
#include "CtlOptions.h"
#include "CtlSignals.h"

#include <QCoreApplication>
#include <QTextStream>


int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qd5ctl");

    // The arguments as received (file names are opened by these bytes) and
    // decoded for everything else.
    QList<QByteArray> nativeArgs;
    for (int i = 1; i < argc; ++i)
        nativeArgs << QByteArray(argv[i]);
    const CtlParseResult parsed = ParseCtlArguments(app.arguments().mid(1), nativeArgs);
    if (!parsed.options) {
        QTextStream(stderr) << "qd5ctl: " << parsed.error << '\n';
        return parsed.exitCode;
    }
    if (parsed.options->help) {
        QTextStream(stdout) << CtlHelpText();
        return ExitDone;
    }
    if (parsed.options->version) {
        QTextStream(stdout) << CtlVersionText();
        return ExitDone;
    }

    CtlClient client(*parsed.options);
    int exitCode = ExitDone;
    QObject::connect(&client, &CtlClient::finished, &app, [&](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });

    OnCtlSignal(&app, [&client](int signalNumber) { client.interrupt(signalNumber); });

    QMetaObject::invokeMethod(&client, [&client] { client.start(); }, Qt::QueuedConnection);
    app.exec();
    return exitCode;
}
