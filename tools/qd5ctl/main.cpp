// qd5ctl: the QD5 link from the command line (see --help).

#include "CtlClient.h"
#include "CtlOptions.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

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

    if (::pipe(g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&client] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
            client.interrupt();
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    QMetaObject::invokeMethod(&client, [&client] { client.start(); }, Qt::QueuedConnection);
    app.exec();
    return exitCode;
}
