/*
 * Runs one qd5ctl command against a box from the console. start checks local inputs first (mode
 * files, the output folder, equalizer preparation), then builds a LinkStack over the chosen HID,
 * serial and TCP transports and starts the search. onPhase follows the link: the first Online runs
 * runCommand on the image already read into m_store. Writes are followed by checkWritesDone
 * polling and a CtlReadBack, and recall, save and upload end on a later Online once a transfer
 * phase has been seen. Every path ends in finish, which acts only once and emits finished shortly
 * after. ConsoleDialogs answers the link's dialogs with no user present.
 */
#include "CtlClient.h"

#include "CtlFiles.h"
#include "CtlReadBack.h"

#include "link/PacketLog.h"
#include "link/HidBackend.h"
#include "link/HidTransport.h"
#include "link/Packet.h"
#include "link/SerialTransport.h"
#include "link/StreamAssembler.h"
#include "link/TcpTransport.h"
#include "model/ModuleLayout.h"
#include "model/ParameterDiff.h"
#include "model/ParameterNames.h"
#include "storage/ModeFile.h"

#include <QCoreApplication>

#include <csignal>

// Notices reach stderr only in verbose mode and when a stream is set; otherwise they are dropped.
void ConsoleDialogs::inform(const QString& text, const QString& caption, DialogIcon)
{
    if (verbose && err)
        *err << "notice: " << text << " (" << caption << ")" << Qt::endl;
}

// Never agrees to anything: a yes/no question gets No and any other button set gets Cancel, so
// every prompt the link raises is declined.
DialogButton ConsoleDialogs::ask(const QString&, const QString&, DialogButtons buttons, DialogIcon)
{
    return buttons == DialogButtons::YesNo ? DialogButton::No : DialogButton::Cancel;
}

namespace {

// Picks the file kind by extension alone, in any case: "a.eqdt" is HintEq, while "a.bin" or a name
// with no extension is WholeDevice.
ModeFileKind kindOfFile(const QString& path)
{
    return path.endsWith(".EQdt", Qt::CaseInsensitive) ? ModeFileKind::HintEq : ModeFileKind::WholeDevice;
}

// Packets that change something in the box (the echo answer and the
// disconnect do not).
bool changesTheBox(const QByteArray& p)
{
    // Packets shorter than 6 bytes are never counted. The byte at index 3 must be the write
    // command, and echo and disconnect writes are excluded, so writtenSummary counts only real
    // changes.
    if (p.size() < 6 || uint8_t(p[3]) != Packet::WRModeWrite)
        return false;
    const int address = Packet::AddressOf(p);
    return address != Packet::CmdEcho && address != Packet::CmdDisconnect;
}

// Splits an address into its high and low byte: 517 gives "2:5".
QString addressText(int address) { return QString("%1:%2").arg(address / 256).arg(address % 256); }

} // namespace

// m_clock starts here, so every timestamp counts from construction. The single-shot deadline ends
// the run as a lost link. The write check polls every holdMs once it is started.
CtlClient::CtlClient(CtlOptions options, QObject* parent)
    : QObject(parent), m_opt(std::move(options)), m_out(stdout), m_err(stderr)
{
    m_dialogs.verbose = m_opt.verbose;
    m_dialogs.err = &m_err;
    m_clock.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        finish(ExitLinkLost, QString("timed out after %1 s").arg(m_opt.timeoutSeconds));
    });
    m_writesCheck.setInterval(m_opt.timing.holdMs);
    connect(&m_writesCheck, &QTimer::timeout, this, &CtlClient::checkWritesDone);
}

CtlClient::~CtlClient() = default;

// Flushes first, so text already buffered goes to the old devices before the streams switch.
void CtlClient::setOutput(QIODevice* out, QIODevice* err)
{
    m_out.flush();
    m_err.flush();
    m_out.setDevice(out);
    m_err.setDevice(err);
}

// Seconds since construction, 10 wide with 3 decimals: 1.5 s prints as "     1.500".
QString CtlClient::seconds() const
{
    return QString::asprintf("%10.3f", double(m_clock.nsecsElapsed()) / 1e9);
}

void CtlClient::logLine(const QString& line)
{
    if (m_opt.verbose)
        m_err << '[' << seconds() << "] " << line << Qt::endl;
}

// names is indexed by the LinkType value, so its order follows that enum's order of HID, serial
// and TCP.
void CtlClient::logFrame(char direction, LinkType link, QByteArrayView frame)
{
    if (!m_opt.verbose)
        return;
    static const char* names[] = {"hid", "ser", "tcp"};
    m_err << '[' << seconds() << "] " << direction << ' ' << names[int(link)] << ' '
          << PacketLog::Describe(frame) << Qt::endl;
}

QString CtlClient::linkText() const
{
    switch (m_stack->session().linkType()) {
    case LinkType::UsbHid: return QStringLiteral("USB HID");
    case LinkType::Serial: return QStringLiteral("serial ") + m_opt.serialPath;
    case LinkType::Tcp: return QStringLiteral("TCP ") + m_stack->session().tcpTarget();
    }
    return {};
}

// Names needs no box, and Diff, Eq, a Read with an output file and Upload are checked before any
// link exists. Bad input therefore ends the run without touching the box.
void CtlClient::start()
{
    if (m_opt.command == CtlCommand::Names) {
        printNames();
        return;
    }
    if (m_opt.command == CtlCommand::Diff && !loadDiffFile())
        return;
    if (m_opt.command == CtlCommand::Eq) {
        m_eq = std::make_unique<CtlEq>(*m_opt.eq);
        // prepare returns an exit code of 0 or more to end now; a negative value means the
        // equalizer command goes on to the link.
        const int ended = m_eq->prepare(m_out, m_err);
        if (ended >= 0) {
            m_out.flush();
            finish(ended);
            return;
        }
    }
    if (m_opt.command == CtlCommand::Read && !m_opt.outPath.isEmpty()) {
        // Before the read, not after it: a folder we cannot write into is
        // known now.
        QString error;
        if (!CheckWritableTarget(m_opt.outPath, &error)) {
            finish(ExitBadInput, error);
            return;
        }
    }
    if (m_opt.command == CtlCommand::Upload) {
        QString error;
        // The file is read with a size cap and parsed into a throwaway store, only to reject a
        // wrong or damaged file before connecting. runCommand loads it into the live store later.
        if (!ReadRegularFile(m_opt.uploadPath, kMaxModeFileBytes, &m_uploadBytes, &error)) {
            finish(ExitBadInput, error);
            return;
        }
        m_uploadKind = kindOfFile(m_opt.uploadFile);
        ParameterStore probe;
        const ModeLoadStatus status = LoadModeBytes(m_uploadKind, m_uploadBytes, probe);
        if (status != ModeLoadStatus::Accepted) {
            finish(ExitBadInput, m_opt.uploadFile
                       + (status == ModeLoadStatus::FormatError ? ": wrong file format" : ": the file is damaged"));
            return;
        }
    }

    m_stack = std::make_unique<LinkStack>(m_store, m_view, m_selection, m_dialogs, m_opt.timing);
    LinkSession& s = m_stack->session();
    connect(&s, &LinkSession::phaseChanged, this, &CtlClient::onPhase);
    // Every sent packet is logged, and writes that change the box are counted for the summary
    // printed on interruption.
    connect(&s, &LinkSession::packetSent, this, [this](const QByteArray& p, LinkType l) {
        logFrame('>', l, p);
        if (changesTheBox(p))
            ++m_writesSent;
    });
    // History lines are scanned as they arrive: a serial "cannot open" line is kept for the
    // not-found message, and the last loss line becomes the reason given on Offline.
    connect(&m_stack->history(), &LinkHistory::lineAdded, this, [this](const QString& line) {
        logLine("history: " + line);
        if (line.startsWith(QLatin1String("COM ")) && line.contains(QLatin1String("cannot open")))
            m_serialOpenError = line;
        if (line.endsWith(QLatin1String("off line")) || line.endsWith(QLatin1String("(no answer to this probe)")))
            m_lossReason = line;
    });

    // HID frames are logged as they arrive. Serial and TCP bytes pass through a separate assembler
    // per transport, so the log shows whole packets and acks rather than raw chunks.
    // m_logAssemblers owns these assemblers, so they live as long as the client.
    auto addLogged = [this](Transport* t) {
        m_stack->addTransport(t);
        const LinkType link = t->linkType();
        if (link == LinkType::UsbHid) {
            connect(t, &Transport::received, this, [this](const QByteArray& b) { logFrame('<', LinkType::UsbHid, b); });
        } else {
            auto assembler = std::make_unique<StreamAssembler>();
            assembler->setSink({[this, link](const QByteArray& p) { logFrame('<', link, p); },
                                [this, link](uint8_t second) {
                                    const char ack[2] = {char(Packet::kAckByte), char(second)};
                                    logFrame('<', link, QByteArrayView(ack, 2));
                                }});
            StreamAssembler* a = assembler.get();
            m_logAssemblers.push_back(std::move(assembler));
            connect(t, &Transport::received, this, [a](const QByteArray& b) { a->feed(b); });
        }
        // Pitch changes for watch: the receive path has applied the bytes by now.
        connect(t, &Transport::received, this, [this] {
            if (m_opt.command != CtlCommand::Watch || !m_everOnline)
                return;
            const int pitch = m_store.get(0, 3);
            if (pitch != m_lastPitch) {
                m_out << '[' << seconds() << "] music pitch " << pitch << Qt::endl;
                m_lastPitch = pitch;
            }
        });
    };

    HidTransport* hid = nullptr;
    if (m_opt.useHid) {
        hid = new HidTransport(CreatePlatformHidBackend());
        addLogged(hid);
    }
    // With no serial path the port list is set empty explicitly rather than left as it was.
    if (!m_opt.serialPath.isEmpty()) {
        addLogged(new SerialTransport());
        s.setSerialPorts({m_opt.serialPath});
    } else {
        s.setSerialPorts({});
    }
    if (m_opt.useTcp) {
        addLogged(new TcpTransport());
        s.setTcpTarget(m_opt.tcpHost, m_opt.tcpPort);
    }

    // Watch runs with no deadline; every other command is bounded by timeoutSeconds.
    if (m_opt.command != CtlCommand::Watch)
        m_deadline.start(m_opt.timeoutSeconds * 1000);
    logLine("search starts");
    if (hid)
        hid->startPolling();  // discovery starts the search (USB HID or the others)
    else
        s.LinkBtnClick(LinkButton::Link);
}

void CtlClient::onPhase(LinkPhase phase)
{
    const LinkPhase previous = m_lastPhase;
    m_lastPhase = phase;
    LinkSession& s = m_stack->session();
    logLine(QString("link %1 (%2)").arg(LinkPhaseName(phase), s.indication().english));
    if (m_opt.command == CtlCommand::Watch && !m_opt.verbose)
        m_out << '[' << seconds() << "] link " << LinkPhaseName(phase) << Qt::endl;

    // The read timing only starts on a Reading phase that follows Searching, which is the first
    // full read.
    if (phase == LinkPhase::Reading && previous == LinkPhase::Searching)
        m_readStartMs = m_clock.elapsed();
    if (phase == LinkPhase::Reading || phase == LinkPhase::Writing || phase == LinkPhase::Confirming)
        m_sawTransfer = true;

    // Offline is sorted three ways. After any Online it is a lost link. Straight from Searching it
    // is "not found", preferring the serial open error as the reason. Anything else is a failed
    // transfer.
    if (phase == LinkPhase::Offline) {
        const QString why = m_lossReason.isEmpty() ? QString() : " (" + m_lossReason + ')';
        if (m_everOnline)
            finish(ExitLinkLost, "link lost" + why);
        else if (previous == LinkPhase::Searching)
            finish(ExitNotFound, m_serialOpenError.isEmpty() ? "box not found" + why
                                                             : "box not found (" + m_serialOpenError + ')');
        else
            finish(ExitLinkLost, "transfer failed" + why);
        return;
    }
    // The first Online runs the command once. A later Online ends recall, save or upload only when
    // m_commandRunning is set and a Reading, Writing or Confirming phase was seen since runCommand
    // cleared m_sawTransfer.
    if (phase == LinkPhase::Online) {
        if (!m_everOnline) {
            m_everOnline = true;
            if (m_readStartMs >= 0)
                logLine(QString("full read over %1 took %2 ms").arg(linkText()).arg(m_clock.elapsed() - m_readStartMs));
            runCommand();
        } else if (m_commandRunning && m_sawTransfer) {
            // A recall's reload, a save's confirmation or an upload ended.
            m_commandRunning = false;
            switch (m_opt.command) {
            case CtlCommand::Recall:
                // m_opt.slot counts from 0, so it is printed plus one.
                m_out << (m_opt.hint ? "hint mode " : "mode ") << m_opt.slot + 1 << " recalled" << Qt::endl;
                printCurrentMode(m_opt.hint);  // as the box reports it after the reload
                break;
            case CtlCommand::Save:
                m_out << (m_opt.hint ? "hint mode " : "mode ") << m_opt.slot + 1 << " saved as \""
                      << m_opt.name << '"' << Qt::endl;
                break;
            case CtlCommand::Upload:
                m_out << "uploaded " << m_opt.uploadFile << Qt::endl;
                break;
            default:
                break;
            }
            finish(ExitDone);
        }
    }
}

void CtlClient::runCommand()
{
    LinkSession& s = m_stack->session();
    // Cleared so that only transfers started by this command let a later Online finish it.
    m_sawTransfer = false;
    switch (m_opt.command) {
    case CtlCommand::Read:
        if (!m_opt.outFile.isEmpty()) {
            if (!saveImage())
                return;
            m_out << "saved " << m_opt.outFile << Qt::endl;
        } else {
            printSummary();
        }
        finish(ExitDone);
        return;
    case CtlCommand::Get:
        for (size_t i = 0; i < m_opt.addresses.size(); ++i) {
            const int a = m_opt.addresses[i];
            // addressKeyed may be shorter than addresses; a missing entry counts as false.
            m_out << ValueLine(a, m_store.at(a), i < m_opt.addressKeyed.size() && m_opt.addressKeyed[i]) << Qt::endl;
        }
        finish(ExitDone);
        return;
    case CtlCommand::Diff:
        printDiff();
        return;
    case CtlCommand::Names:
        return;  // answered before the search
    case CtlCommand::Eq: {
        const CtlEqOutcome outcome = m_eq->run(m_store, m_out, m_err);
        m_out.flush();
        if (outcome.writes.empty()) {
            finish(outcome.exitCode);
            return;
        }
        // Sent like set's writes, and read back before the end.
        m_eqExit = outcome.exitCode;
        m_opt.writes = outcome.writes;
        // All addresses are checked first, so nothing is sent when any one fails. The second loop
        // selects again before each write, because m_selection holds a single selection at a time.
        for (auto [address, value] : m_opt.writes) {
            if (!selectChannelFor(address)) {
                finish(ExitBadInput, addressText(address) + " is not written on its own");
                return;
            }
        }
        for (auto [address, value] : m_opt.writes) {
            selectChannelFor(address);
            s.SendDatatoMCU(address, value);
        }
        m_writesCheck.start();
        return;
    }
    case CtlCommand::Modes:
        printModes();
        finish(ExitDone);
        return;
    case CtlCommand::Set:
        for (auto [address, value] : m_opt.writes) {
            if (!selectChannelFor(address)) {
                finish(ExitBadInput, addressText(address) + " is not written on its own (the editor keeps it in another module)");
                return;
            }
        }
        for (auto [address, value] : m_opt.writes) {
            selectChannelFor(address);
            s.SendDatatoMCU(address, value);
        }
        m_writesCheck.start();
        return;
    case CtlCommand::Upload:
        // The file goes into the live store, then the download event is chosen from the kind's
        // upload type: HintEq files send DownloadHint and all others DownloadAll.
        LoadModeBytes(m_uploadKind, m_uploadBytes, m_store);
        m_commandRunning = true;
        s.DisCheckWindow(InfoOf(m_uploadKind).upload == ModeUpload::HintEq ? LinkEvent::DownloadHint
                                                                            : LinkEvent::DownloadAll);
        return;
    case CtlCommand::Recall:
        m_commandRunning = true;
        s.modes().recall(m_opt.hint ? ModeFamily::Hint : ModeFamily::Full, m_opt.slot);
        return;
    case CtlCommand::Save:
        m_commandRunning = true;
        s.modes().save(m_opt.hint ? ModeFamily::Hint : ModeFamily::Full, m_opt.slot, m_opt.name);
        return;
    case CtlCommand::Watch:
        // Baseline for the pitch lines that the receive hook prints from now on.
        m_lastPitch = m_store.get(0, 3);
        m_out << '[' << seconds() << "] online over " << linkText() << ", music pitch " << m_lastPitch << Qt::endl;
        return;
    }
}

// Maps the module to its selection field: modules 3 and 4 go to mic, 5 to 7 to effect, 8 to 19 to
// output, and 22 to 24 to hint; other modules leave the default selection. An even output module
// gets SceneSing and an odd one SceneDisco, so module 10 gives Sing and 11 gives Disco. The
// address is refused when the mapping moves it, and m_selection changes only on success.
bool CtlClient::selectChannelFor(int address)
{
    // Point the channel selection at the module written, so the edit path
    // maps the address onto itself.
    const int m = ModuleOfAddress(address);
    ChannelSelection sel;
    if (m == 3 || m == 4)
        sel.ActiveMicModule = m;
    else if (m >= 5 && m <= 7)
        sel.ActiveEffectModule = m;
    else if (m >= 8 && m <= 19) {
        sel.ActiveOutputModule = m;
        sel.OutputScene = m % 2 == 0 ? SceneSing : SceneDisco;
    } else if (m >= 22 && m <= 24)
        sel.ActiveHintModule = m;
    if (MapToActiveChannel(sel, address) != address)
        return false;
    m_selection = sel;
    return true;
}

// The writes count as done only when the writer's queue is empty and the ack flag is set; until
// then the timer fires again every holdMs.
void CtlClient::checkWritesDone()
{
    LinkSession& s = m_stack->session();
    if (s.writer().queue().isEmpty() && m_stack->flags().AckReceived) {
        // Acknowledged (or a heartbeat reply came): now ask the box what it holds.
        m_writesCheck.stop();
        logLine("writes acknowledged; reading them back");
        m_readBack = std::make_unique<CtlReadBack>(s, m_store, m_opt.writes);
        connect(m_readBack.get(), &CtlReadBack::finished, this, &CtlClient::onReadBack);
        m_readBack->start();
    }
}

// An unconfirmed read-back ends as a lost link with its problem. The equalizer command keeps its
// own stored exit code.
void CtlClient::onReadBack(bool confirmed, const QString& problem)
{
    if (!confirmed) {
        finish(ExitLinkLost, problem);
        return;
    }
    if (m_opt.command == CtlCommand::Eq) {
        finish(m_eqExit);
        return;
    }
    // Values are printed from the store after the read-back, that is, as the box reports them.
    // writeKeyed entries missing at the end count as false.
    for (size_t i = 0; i < m_opt.writes.size(); ++i) {
        const int address = m_opt.writes[i].first;
        m_out << ValueLine(address, m_store.at(address), i < m_opt.writeKeyed.size() && m_opt.writeKeyed[i])
              << Qt::endl;
    }
    finish(ExitDone);
}

void CtlClient::printNames()
{
    const QStringList lines = NameLines(m_opt.pattern);
    for (const QString& line : lines)
        m_out << line << '\n';
    m_out.flush();
    // An empty match list ends with 1, not with a success code.
    if (lines.isEmpty())
        finish(1, "no parameter name matches \"" + m_opt.pattern + '"');
    else
        finish(ExitDone);
}

bool CtlClient::loadDiffFile()
{
    QString error;
    if (!ReadRegularFile(m_opt.diffPath, kMaxModeFileBytes, &m_uploadBytes, &error)) {
        finish(ExitDiffTrouble, error);
        return false;
    }
    m_uploadKind = kindOfFile(m_opt.diffFile);
    ParameterStore probe;
    const ModeLoadStatus status = LoadModeBytes(m_uploadKind, m_uploadBytes, probe);
    if (status != ModeLoadStatus::Accepted) {
        finish(ExitDiffTrouble, m_opt.diffFile
                   + (status == ModeLoadStatus::FormatError ? ": wrong file format" : ": the file is damaged"));
        return false;
    }
    return true;
}

// ParameterDiff compares only the modules the file kind applies to, from firstAppliedModule to
// lastAppliedModule.
void CtlClient::printDiff()
{
    // The file over a copy of the box's image: the slots the file does not
    // carry keep the box's values and so never differ.
    ParameterStore file = m_store;
    LoadModeBytes(m_uploadKind, m_uploadBytes, file);
    const ModeFileKindInfo& info = InfoOf(m_uploadKind);
    const QList<int> differ =
        ParameterDiff(m_store, file, ModuleRange(info.firstAppliedModule, info.lastAppliedModule));
    // A value whose text is just its number is shown once; otherwise the raw number follows in
    // brackets, as "text (value)".
    auto shown = [](int address, int value) {
        const QString text = ParameterValueText(address, value, 0);
        return text == QString::number(value) ? text : QStringLiteral("%1 (%2)").arg(text).arg(value);
    };
    for (int a : differ) {
        const QString key = ParameterKey(a);
        // One tab-separated line per difference: the name key (or "high:low" when a parameter has
        // none), the box's value and then the file's value.
        m_out << (key.isEmpty() ? addressText(a) : key) << '\t' << shown(a, m_store.at(a)) << '\t'
              << shown(a, file.at(a)) << '\n';
    }
    m_out.flush();
    logLine(QString("%1 parameters differ").arg(differ.size()));
    // Exit is ExitDone when nothing differs and ExitDiffer otherwise; finish keeps both as they
    // are.
    finish(differ.isEmpty() ? ExitDone : ExitDiffer);
}

bool CtlClient::saveImage()
{
    // The kind comes from the file name given by the user, while the bytes are written to
    // m_opt.outPath, which start checked beforehand.
    const ModeFileKind kind = kindOfFile(m_opt.outFile);
    QString error;
    if (!WriteFileAtomically(m_opt.outPath, EncodeModeFile(kind, m_store), &error)) {
        finish(ExitBadInput, error);
        return false;
    }
    return true;
}

void CtlClient::printSummary()
{
    const DeviceReport& r = m_stack->report();
    m_out << "box: QD5 Digital Signal Processor over " << linkText() << Qt::endl;
    if (!r.DeviceId.isEmpty())
        m_out << "device id: " << r.DeviceId << Qt::endl;
    printCurrentMode(false);
    printCurrentMode(true);
    m_out << "music pitch: " << m_store.get(0, 3) << Qt::endl;
    printModes();
}

void CtlClient::printCurrentMode(bool hint)
{
    const DeviceReport& r = m_stack->report();
    // The mode index is read from the store; a value outside 0 to kModeSlotCount-1 shows "?" as
    // its name, and the index is printed plus one.
    const int mode = m_store.get(30, hint ? 34 : 2);
    const auto& names = hint ? r.HintModeNames : r.ModeNames;
    const QString name = mode >= 0 && mode < kModeSlotCount ? names[size_t(mode)] : QStringLiteral("?");
    m_out << (hint ? "current hint mode: " : "current mode: ") << mode + 1 << '-' << name << Qt::endl;
}

void CtlClient::printModes()
{
    const DeviceReport& r = m_stack->report();
    const int mode = m_store.get(30, 2);
    const int hintMode = m_store.get(30, 34);
    m_out << "modes:" << Qt::endl;
    for (int i = 0; i < kModeSlotCount; ++i)
        m_out << (i == mode ? "  * " : "    ") << i + 1 << '-' << r.ModeNames[size_t(i)] << Qt::endl;
    m_out << "hint modes:" << Qt::endl;
    for (int i = 0; i < kModeSlotCount; ++i)
        m_out << (i == hintMode ? "  * " : "    ") << i + 1 << '-' << r.HintModeNames[size_t(i)] << Qt::endl;
}

QString CtlClient::writtenSummary() const
{
    // The wording depends on the command: an interrupted upload or set may have left part of its
    // data in the box.
    if (m_writesSent == 0)
        return QStringLiteral("nothing was written to the box");
    const QString what = m_writesSent == 1 ? QStringLiteral("1 write had") : QStringLiteral("%1 writes had").arg(m_writesSent);
    switch (m_opt.command) {
    case CtlCommand::Upload:
        return what + " been sent to the box: it may hold part of the file";
    case CtlCommand::Set:
        return what + " been sent to the box, not confirmed: it may hold some of the values";
    default:
        return what + " been sent to the box";
    }
}

// For watch a signal is the normal way to stop, so it ends with ExitDone.
void CtlClient::interrupt(int signalNumber)
{
    if (m_opt.command == CtlCommand::Watch) {
        finish(ExitDone);  // watch runs until it is stopped
        return;
    }
    // SIGINT and SIGTERM are named; any other signal shows its number. The exit code is
    // ExitSignalBase plus the number.
    const QString name = signalNumber == SIGINT ? QStringLiteral("SIGINT")
        : signalNumber == SIGTERM               ? QStringLiteral("SIGTERM")
                                                : QStringLiteral("signal %1").arg(signalNumber);
    // Counted before finish() sends the disconnect.
    const QString summary = writtenSummary();
    finish(ExitSignalBase + signalNumber, QStringLiteral("interrupted (%1); %2").arg(name, summary));
}

// Acts only on the first call; later calls, such as a deadline after an error, are ignored. For
// diff any other code below ExitSignalBase becomes ExitDiffTrouble, so a lost link ends with 2
// while signal codes are kept.
void CtlClient::finish(int code, const QString& message)
{
    if (m_finished)
        return;
    m_finished = true;
    // diff answers as diff(1) does: 0 equal, 1 different, 2 for any trouble.
    if (m_opt.command == CtlCommand::Diff && code != ExitDone && code != ExitDiffer && code < ExitSignalBase)
        code = ExitDiffTrouble;
    m_deadline.stop();
    m_writesCheck.stop();
    // Destroying the read-back also drops its connection, so its finished can no longer reach
    // onReadBack after the run has ended.
    m_readBack.reset();
    if (!message.isEmpty())
        m_err << "qd5ctl: " << message << Qt::endl;
    // m_stack is null when finish comes before the link was built, as for names or bad input; then
    // there is no box to tell.
    if (m_stack)
        m_stack->session().closeProgram();  // a connected box is told that we leave
    logLine(QString("exit %1").arg(code));
    // Give the transports a moment to put the last packet on the wire.
    QTimer::singleShot(100, this, [this, code] { emit finished(code); });
}
