// qd5ctl: the QD5 link from the command line (see --help).

#include "CtlClient.h"
#include "CtlOptions.h"
#include "common/TerminationSignals.h"

#include <QCoreApplication>
#include <QTextStream>


int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qd5ctl");

    const CtlParseResult parsed = ParseCtlArguments(app.arguments().mid(1));
    if (!parsed.options) {
        QTextStream(stderr) << "qd5ctl: " << parsed.error << '\n';
        return ExitBadInput;
    }
    if (parsed.options->help) {
        QTextStream(stdout) << CtlHelpText();
        return ExitDone;
    }

    CtlClient client(*parsed.options);
    int exitCode = ExitDone;
    QObject::connect(&client, &CtlClient::finished, &app, [&](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });

    OnTerminationSignal(&app, [&client] { client.interrupt(); });

    QMetaObject::invokeMethod(&client, [&client] { client.start(); }, Qt::QueuedConnection);
    app.exec();
    return exitCode;
}
