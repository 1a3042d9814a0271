// qd5-sim: the emulated QD5 box, served on TCP and on a pseudo-terminal.

#include "common/TerminationSignals.h"
#include "device/EmulatedBox.h"
#include "link/PacketLog.h"
#include "device/SimPty.h"
#include "device/SimTcpServer.h"
#include "link/Packet.h"
#include "link/StreamAssembler.h"
#include "link/TcpTransport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

// The project version, given by the build (CMake's project version).
#ifndef QD5_VERSION
#define QD5_VERSION "0.1"
#endif

namespace {

// One stdout stream, built on first use and shared by every status line and by logLine, so their
// output keeps its order; each Qt::endl flushes the line.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Puts the local wall-clock time (hours, minutes, seconds and milliseconds) in front of each line;
// main installs it as the log hook of both servers when --log is given.
void logLine(const QString& line)
{
    out() << QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")) << ' ' << line << Qt::endl;
}

// --probe HOST:PORT: connect, send the search probe, print the answer.
int runProbe(const QString& target, int timeoutMs)
{
    // HOST:PORT as qd5ctl --tcp takes it: an IPv6 host in brackets ([::1]:8899).
    // A bare port means the box on this machine.
    const auto endpoint = TcpTransport::parseTarget(target.contains(u':') ? target : QStringLiteral("127.0.0.1:") + target);
    if (!endpoint) {
        QTextStream(stderr) << "qd5-sim: --probe wants HOST:PORT (an IPv6 host in brackets: [::1]:8899), got \""
                            << target << "\"\n";
        return 2;
    }
    const QString host = endpoint->host;
    const quint16 port = endpoint->port;
    // There is no event loop here (main calls runProbe before app.exec), so the blocking waitFor
    // calls drive the socket.
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(timeoutMs)) {
        QTextStream(stderr) << "qd5-sim: cannot connect to " << host << ':' << port << ": " << socket.errorString() << '\n';
        return 1;
    }
    // The probe is described in the output before it is written, so the "sent" line appears even
    // when no answer comes.
    const QByteArray probe = Packet::BuildAckSignPacket(Packet::LinkProbe);
    out() << "sent     " << PacketLog::Describe(probe) << Qt::endl;
    socket.write(probe);
    bool acked = false;
    QByteArray packet;
    // The first callback keeps the latest whole packet and the second marks that an ack arrived
    // (its second byte is ignored). Both capture locals by reference, so the assembler must not
    // outlive this function.
    StreamAssembler assembler({[&](const QByteArray& p) { packet = p; }, [&](uint8_t) { acked = true; }});
    QElapsedTimer clock;
    clock.start();
    // Stops on an ack, on any other packet, on timeout, or when the socket leaves ConnectedState.
    // The wait is the time still left, clamped to at least 1 ms: waitForReadyRead treats -1 as
    // "wait forever", so a negative value must never reach it.
    while (!acked && packet.isEmpty() && clock.elapsed() < timeoutMs) {
        if (socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            assembler.feed(socket.readAll());
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    // Only an ack counts as success. A heartbeat and then a disconnect follow, and the exit code
    // is 0 whether or not the heartbeat is answered.
    if (acked) {
        out() << "answered ack  EE BB: the box at " << host << ':' << port << " is there" << Qt::endl;
        // Also show one heartbeat round trip.
        socket.write(Packet::BuildAckSignPacket(Packet::LinkHeartbeat));
        // Cleared so the second loop waits for a new packet. The assembler and its acked flag are
        // reused, so acks that arrive now change nothing. This loop also ends as soon as one wait
        // fails.
        packet.clear();
        clock.restart();
        while (packet.isEmpty() && clock.elapsed() < timeoutMs && socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            assembler.feed(socket.readAll());
        if (!packet.isEmpty())
            out() << "heartbeat " << PacketLog::Describe(packet) << Qt::endl;
        // The disconnect is pushed out with waitForBytesWritten before the socket closes, so the
        // box sees it rather than a bare close.
        socket.write(Packet::BuildAckSignPacket(Packet::LinkDisconnect));
        socket.waitForBytesWritten(timeoutMs);
        socket.disconnectFromHost();
        return 0;
    }
    // A packet that is not an ack still counts as failure (exit 1). It is printed so the wrong
    // answer can be seen.
    if (!packet.isEmpty())
        out() << "answered " << PacketLog::Describe(packet) << " (expected an ack)" << Qt::endl;
    else
        QTextStream(stderr) << "qd5-sim: no answer within " << timeoutMs << " ms\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qd5-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QD5_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The emulated QD5 box.  Answers the editor's packets on a TCP port and on a\n"
        "pseudo-terminal (a serial port stand-in), from its own parameter image,\n"
        "16 + 16 mode slots, panel password 1234 and manager password 888888.\n"
        "Settings persist across reconnects until the program ends."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption hostOpt(QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1). Anything but a loopback address makes the box reachable from the network."), QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("TCP port (default 8899; 0 picks a free one)."), QStringLiteral("port"), QStringLiteral("8899"));
    const QCommandLineOption noTcpOpt(QStringLiteral("no-tcp"), QStringLiteral("Do not serve TCP."));
    const QCommandLineOption noPtyOpt(QStringLiteral("no-pty"), QStringLiteral("Do not create a pseudo-terminal."));
    const QCommandLineOption linkOpt(QStringLiteral("link"), QStringLiteral("Make PATH a symlink to the pseudo-terminal (an existing symlink is replaced, any other file is left alone)."), QStringLiteral("path"));
    const QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("Print one line per packet received and sent."));
    const QCommandLineOption announceOpt(QStringLiteral("announce"), QStringLiteral("Send the packets a box sends on its own to every new TCP client: identity, manager password and an echo request (the client's echo shows in the --log)."));
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Fault: answer nothing at all."));
    const QCommandLineOption dropAckOpt(QStringLiteral("drop-ack-every"), QStringLiteral("Fault: leave out every Nth acknowledgement (EE BB)."), QStringLiteral("N"));
    const QCommandLineOption corruptOpt(QStringLiteral("corrupt-every"), QStringLiteral("Fault: spoil the checksum of every Nth answer packet."), QStringLiteral("N"));
    const QCommandLineOption shortOpt(QStringLiteral("short-answers"), QStringLiteral("Fault: send answer packets shorter than their length byte says."));
    const QCommandLineOption shortAnswerOpt(QStringLiteral("short-answer"), QStringLiteral("Fault: send the Nth answer to a module read (counting from 1, repeats included) with its payload cut off: header and checksum only, the length byte still promising the values."), QStringLiteral("N"));
    const QCommandLineOption emptyPayloadOpt(QStringLiteral("empty-payload"), QStringLiteral("Fault: answer every read (modules, names, status values, heartbeats) with a well-formed packet whose payload is empty."));
    const QCommandLineOption delayOpt(QStringLiteral("delay-ms"), QStringLiteral("Fault: send every answer N milliseconds late."), QStringLiteral("N"));
    const QCommandLineOption noHeartbeatOpt(QStringLiteral("no-heartbeat"), QStringLiteral("Fault: do not answer heartbeats."));
    const QCommandLineOption ignoreWritesOpt(QStringLiteral("ignore-writes"), QStringLiteral("Fault: acknowledge parameter writes without storing them."));
    const QCommandLineOption probeOpt(QStringLiteral("probe"), QStringLiteral("Client mode: connect to a running box at HOST:PORT, send the search probe and a heartbeat, print the answers and exit (0 when the box answered)."), QStringLiteral("host:port"));
    const QCommandLineOption timeoutOpt(QStringLiteral("timeout-ms"), QStringLiteral("Time the --probe client waits (default 3000)."), QStringLiteral("N"), QStringLiteral("3000"));
    // Every option must be registered before process(); building the list in one place keeps it in
    // step with the declarations above.
    for (const auto& o : {hostOpt, portOpt, noTcpOpt, noPtyOpt, linkOpt, logOpt, announceOpt, silentOpt, dropAckOpt, corruptOpt, shortOpt, shortAnswerOpt, emptyPayloadOpt, delayOpt, noHeartbeatOpt, ignoreWritesOpt, probeOpt, timeoutOpt})
        parser.addOption(o);
    // QCommandLineParser::process handles --help, --version and unknown options itself, and ends
    // the program for them.
    parser.process(app);

    // Reads a whole-number option: unset gives the fallback, and a non-number or a negative value
    // prints an error and ends the program with 2 (for example "--delay-ms -5"). Every numeric
    // option, --port and --timeout-ms included, goes through this check.
    auto intOption = [&](const QCommandLineOption& o, int fallback) {
        if (!parser.isSet(o))
            return fallback;
        bool ok = false;
        const int v = parser.value(o).toInt(&ok);
        if (!ok || v < 0) {
            QTextStream(stderr) << "qd5-sim: --" << o.names().first() << " wants a whole number >= 0, got \"" << parser.value(o) << "\"\n";
            std::exit(2);
        }
        return v;
    };

    // Client mode returns before any box or server is built. A --timeout-ms of 0 becomes 1 ms
    // through max.
    if (parser.isSet(probeOpt))
        return runProbe(parser.value(probeOpt), std::max(1, intOption(timeoutOpt, 3000)));

    // Both servers below are given this one box, so TCP and the pseudo-terminal share its
    // parameter state, and settings last across reconnects.
    EmulatedBox box(EmulatedBox::Framing::Stream);
    // Faults are written through a reference into the box before anything is served. A count of 0
    // means that fault is off, and the summary printed below reads it the same way.
    EmulatedBox::Faults& f = box.faults();
    f.silent = parser.isSet(silentOpt);
    f.dropAckEvery = intOption(dropAckOpt, 0);
    f.corruptEvery = intOption(corruptOpt, 0);
    f.shortAnswers = parser.isSet(shortOpt);
    f.shortAnswerAt = intOption(shortAnswerOpt, 0);
    f.emptyPayload = parser.isSet(emptyPayloadOpt);
    f.delayMs = intOption(delayOpt, 0);
    f.ignoreHeartbeats = parser.isSet(noHeartbeatOpt);
    f.ignoreWrites = parser.isSet(ignoreWritesOpt);
    const bool logging = parser.isSet(logOpt);

    const bool useTcp = !parser.isSet(noTcpOpt);
    const bool usePty = !parser.isSet(noPtyOpt);
    if (!useTcp && !usePty) {
        QTextStream(stderr) << "qd5-sim: --no-tcp and --no-pty leave nothing to serve\n";
        return 2;
    }

    // Both servers are built in any case. Only the enabled ones are opened, and shutdown closes
    // both.
    SimTcpServer tcp(box);
    SimPty pty(box);
    if (logging) {
        tcp.log = logLine;
        pty.log = logLine;
    }
    if (useTcp) {
        // QHostAddress parses IP literals only, so a host name such as "localhost" gives a null
        // address and exit 2.
        const QHostAddress host(parser.value(hostOpt));
        if (host.isNull()) {
            QTextStream(stderr) << "qd5-sim: --host wants an IP address, got \"" << parser.value(hostOpt) << "\"\n";
            return 2;
        }
        // Port 0 passes this check and lets the system pick a free port; that is why the line
        // printed below takes the port from tcp.port() and not from the option.
        const int port = intOption(portOpt, SimTcpServer::kDefaultPort);
        if (port > 65535) {
            QTextStream(stderr) << "qd5-sim: --port out of range\n";
            return 2;
        }
        // Set before listen, so the very first client already gets the announcement.
        tcp.setAnnounceOnConnect(parser.isSet(announceOpt));
        if (!tcp.listen(host, quint16(port))) {
            QTextStream(stderr) << "qd5-sim: cannot listen on " << host.toString() << ':' << port << ": " << tcp.errorString() << '\n';
            return 1;
        }
        out() << "qd5-sim: TCP on " << tcp.address().toString() << ':' << tcp.port()
              << (host.isLoopback() ? "" : "  (not loopback: reachable from the network)") << Qt::endl;
    }
    if (usePty) {
        if (!pty.open()) {
            QTextStream(stderr) << "qd5-sim: cannot create a pseudo-terminal: " << pty.errorString() << '\n';
            return 1;
        }
        out() << "qd5-sim: serial port (pseudo-terminal) " << pty.slavePath() << Qt::endl;
        // A failed symlink is reported but does not stop the box; the pseudo-terminal still serves
        // at its own path.
        if (parser.isSet(linkOpt)) {
            if (pty.createLink(parser.value(linkOpt)))
                out() << "qd5-sim: linked " << pty.linkPath() << " -> " << pty.slavePath() << Qt::endl;
            else
                QTextStream(stderr) << "qd5-sim: " << pty.errorString() << '\n';
        }
    }
    // Lists only the faults that are switched on; with none, no faults line is printed.
    QStringList faults;
    if (f.silent) faults << QStringLiteral("silent");
    if (f.dropAckEvery) faults << QStringLiteral("drop every %1th ack").arg(f.dropAckEvery);
    if (f.corruptEvery) faults << QStringLiteral("corrupt every %1th answer").arg(f.corruptEvery);
    if (f.shortAnswers) faults << QStringLiteral("short answers");
    if (f.shortAnswerAt) faults << QStringLiteral("module read answer %1 without its payload").arg(f.shortAnswerAt);
    if (f.emptyPayload) faults << QStringLiteral("empty payload in every read answer");
    if (f.delayMs) faults << QStringLiteral("answers %1 ms late").arg(f.delayMs);
    if (f.ignoreHeartbeats) faults << QStringLiteral("no heartbeat replies");
    if (f.ignoreWrites) faults << QStringLiteral("parameter writes acknowledged, not stored");
    if (!faults.isEmpty())
        out() << "qd5-sim: faults: " << faults.join(QStringLiteral(", ")) << Qt::endl;
    out() << "qd5-sim: running; Ctrl-C ends it" << Qt::endl;

    // Ctrl-C and SIGTERM end the event loop so that the pty link is removed.
    OnTerminationSignal(&app, [] { QCoreApplication::quit(); });
    // The event loop runs until a termination signal calls quit. The pseudo-terminal is then
    // closed before TCP, and exec's code becomes the exit code.
    const int rc = app.exec();
    pty.close();
    tcp.close();
    out() << "qd5-sim: stopped" << Qt::endl;
    return rc;
}
