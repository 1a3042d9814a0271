/*
 * Implements the eq command in three steps the dispatcher calls in turn: ParseCtlEqArguments turns
 * the words after eq into a CtlEqRequest, CtlEq::prepare checks or reads the named file before any
 * link is made, and CtlEq::run works against the ParameterStore once the box's image is read. An
 * import's EqPlan is built in prepare and kept in m_plan, so run and the table printing rely on
 * prepare having been called first. This code only picks the channel, the format, the file and the
 * exit code; the export text and the import table come from the graph helpers.
 */
#include "CtlEq.h"

#include "CtlFiles.h"

#include "graph/EqPreview.h"
#include "graph/EqReport.h"
#include "model/ParameterNames.h"

namespace {

// The read cap; a longer file is refused in prepare and is never read whole.
constexpr qint64 kMaxEqFileBytes = 1 << 20;  // a filter file is a few kilobytes
// Matches the exit code 4 that the help text gives for bad arguments or a bad file.
constexpr int kExitBadInput = 4;

} // namespace

std::optional<CtlEqRequest> ParseCtlEqArguments(const QStringList& args, const QList<QByteArray>& nativeArgs,
                                                QString* error)
{
    // Every mistake writes its reason through error, so error must not be null, and yields an
    // empty result.
    auto fail = [error](const QString& why) -> std::optional<CtlEqRequest> {
        *error = why;
        return std::nullopt;
    };
    CtlEqRequest r;
    QStringList rest;
    QList<QByteArray> restNative;
    // Options may stand anywhere among the words; the other words keep their order in rest, so
    // rest[0] is the action, rest[1] the channel and rest[2] the file.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--csv"))
            r.csv = true;
        else if (a == QLatin1String("--dry-run"))
            r.dryRun = true;
        else if (a == QLatin1String("--partial"))
            r.partial = true;
        else if (a.startsWith(QLatin1String("--")))
            return fail("eq: unknown option " + a);
        else {
            rest << a;
            // restNative stays index-aligned with rest; args[i] and nativeArgs[i] are the same
            // word, and when nativeArgs is shorter the local 8-bit encoding of the text is used.
            restNative << (i < nativeArgs.size() ? nativeArgs[i] : a.toLocal8Bit());
        }
    }
    if (rest.isEmpty() || (rest[0] != QLatin1String("export") && rest[0] != QLatin1String("import")))
        return fail(QStringLiteral("eq wants export or import (eq export CHANNEL [--csv] [FILE], eq import CHANNEL FILE [--dry-run] [--partial])"));
    r.action = rest[0] == QLatin1String("export") ? CtlEqRequest::Action::Export : CtlEqRequest::Action::Import;
    if (rest.size() < 2)
        return fail("eq " + rest[0] + " wants a channel (Music, MicA, MainL, ...)");
    // The channel must both name a module and have EQ information; a known channel without an EQ
    // gets the same refusal as an unknown word.
    const std::optional<int> module = ChannelModuleOfKey(rest[1]);
    if (!module || !EqChannelInfoOf(*module))
        return fail("eq: \"" + rest[1] + "\" is no channel with an EQ (Music, DEQ, MicA, MicB, EchoA, EchoB, Reverb, MainL, MainR, SurroundL, SurroundR, Centre, Sub, Rec, AUX, HintMusic, ...)");
    r.module = *module;
    // The key is stored as ChannelKey spells it, not as typed, so later output uses one spelling
    // whatever case the user gave.
    r.channelKey = ChannelKey(*module);
    if (r.action == CtlEqRequest::Action::Export) {
        if (r.dryRun || r.partial)
            return fail(QStringLiteral("eq export takes --csv and a file only"));
        if (rest.size() > 3)
            return fail(QStringLiteral("eq export wants at most one file"));
        if (rest.size() == 3) {
            // The native bytes are what opens the file; the QString is used in messages.
            r.file = rest[2];
            r.filePath = restNative[2];
        }
    } else {
        if (r.csv)
            return fail(QStringLiteral("eq import reads text and CSV alike; --csv is for export"));
        if (rest.size() != 3)
            return fail(QStringLiteral("eq import wants one file"));
        r.file = rest[2];
        r.filePath = restNative[2];
    }
    return r;
}

QString CtlEqHelpText()
{
    return QStringLiteral(
        "  eq export CHANNEL [--csv] [FILE]\n"
        "                      the channel's EQ bands and crossovers as filter text\n"
        "                      (\"Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 1.41\") or CSV,\n"
        "                      to FILE or standard output\n"
        "  eq import CHANNEL FILE [--dry-run] [--partial]\n"
        "                      map a filter file (text or CSV) to the box's steps, print\n"
        "                      asked / box / difference, send what changes; exit 1 when\n"
        "                      an ON filter cannot be mapped (nothing sent unless\n"
        "                      --partial); --dry-run prints the table without a box\n");
}

CtlEq::CtlEq(CtlEqRequest request) : m_request(std::move(request)) {}

QStringList CtlEq::channelNames() const
{
    QStringList names{m_request.channelKey};
    // For "MainL.Disco" this yields "MainL", so the list holds MainL.Disco, MainL and the module's
    // aliases; a key without a dot adds nothing here.
    const QString bare = m_request.channelKey.section(QLatin1Char('.'), 0, 0);
    if (bare != m_request.channelKey)
        names << bare;  // "Channel: MainL" also means MainL.Disco
    names << EqChannelAliases(m_request.module);
    return names;
}

void CtlEq::printTable(QTextStream& out) const
{
    // The preview is computed from the plan alone, so prepare and run print the same table for the
    // same plan.
    out << FormatEqPlanTable(m_plan, ComputeEqPreview(m_plan), m_request.channelKey);
}

int CtlEq::prepare(QTextStream& out, QTextStream& err)
{
    if (m_request.action == CtlEqRequest::Action::Export) {
        // Checked before the search so that an unwritable target ends the run with 4 before any
        // link is made; standard output needs no check.
        if (!m_request.filePath.isEmpty()) {
            QString error;
            if (!CheckWritableTarget(m_request.filePath, &error)) {
                err << "qd5ctl: " << error << Qt::endl;
                return kExitBadInput;
            }
        }
        // -1 tells the dispatcher to go on to the search.
        return -1;
    }
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(m_request.filePath, kMaxEqFileBytes, &bytes, &error)) {
        err << "qd5ctl: " << error << Qt::endl;
        return kExitBadInput;
    }
    // ReadRegularFile returns at most kMaxEqFileBytes + 1 bytes, so one byte beyond the cap marks
    // a file that is too long: 1,048,576 bytes pass, 1,048,577 land here.
    if (bytes.size() > kMaxEqFileBytes) {
        err << "qd5ctl: " << m_request.file << ": too long for a filter file" << Qt::endl;
        return kExitBadInput;
    }
    // EqChannelInfoOf was checked non-empty in ParseCtlEqArguments, so the dereference holds for
    // any request built there.
    m_plan = PlanEqImport(ParseEqFilterBytes(bytes), *EqChannelInfoOf(m_request.module), channelNames());
    if (m_request.dryRun) {
        printTable(out);
        out << (m_plan.failed() ? "dry run: the import would fail" : "dry run: nothing sent") << Qt::endl;
        // A dry run never reaches the box: 1 when an ON filter cannot be mapped, otherwise 0.
        return m_plan.failed() ? kCtlEqNotMapped : 0;
    }
    // With --partial a failed plan goes on; run then sends what maps and still ends with 1.
    if (m_plan.failed() && !m_request.partial) {
        printTable(out);
        out << "nothing sent: an ON filter cannot be mapped (--partial sends what can)" << Qt::endl;
        return kCtlEqNotMapped;
    }
    return -1;
}

CtlEqOutcome CtlEq::run(const ParameterStore& store, QTextStream& out, QTextStream& err)
{
    CtlEqOutcome o;
    const EqChannelInfo channel = *EqChannelInfoOf(m_request.module);
    if (m_request.action == CtlEqRequest::Action::Export) {
        const QString text = ExportEq(store, channel, m_request.csv ? EqExportFormat::Csv : EqExportFormat::Text,
                                      m_request.channelKey);
        if (m_request.filePath.isEmpty()) {
            out << text;
            out.flush();
        } else {
            QString error;
            // The export goes through a temporary file and a rename, so an existing file is either
            // kept or fully replaced.
            if (!WriteFileAtomically(m_request.filePath, text.toUtf8(), &error)) {
                err << "qd5ctl: " << error << Qt::endl;
                o.exitCode = kExitBadInput;
                return o;
            }
            out << "saved " << m_request.file << Qt::endl;
        }
        return o;
    }
    printTable(out);
    o.writes = EqImportWrites(m_plan, store, m_request.partial);
    // Set now, but per the header the dispatcher ends with it only once the writes are
    // acknowledged; a partial import of a failed plan still ends with 1.
    o.exitCode = m_plan.failed() ? kCtlEqNotMapped : 0;
    out << (o.writes.empty() ? QStringLiteral("the box already holds these values: nothing to send")
                             : QStringLiteral("sending %1 parameter%2 that change")
                                   .arg(o.writes.size())
                                   .arg(o.writes.size() == 1 ? "" : "s"))
        << Qt::endl;
    return o;
}
