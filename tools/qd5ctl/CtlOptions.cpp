/*
 * Turns qd5ctl's command line into CtlOptions and builds the text the program prints about its
 * parameters. ParseCtlArguments walks the words once, taking link and global options wherever they
 * stand and collecting the rest, then reads the first remaining word as the command and checks
 * that command's own arguments; eq's words go on to ParseCtlEqArguments. Addresses are read as M:S
 * or as a parameter key, and WhyNotAParameter decides which of them set may write. NameLines,
 * ValueLine, CtlHelpText and CtlVersionText build what names, get and --help print.
 */
#include "CtlOptions.h"

#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "model/ParameterStore.h"

#include <QFile>
#include <QRegularExpression>

// The project version, given by the build (CMake's project version).
#ifndef QD5_VERSION
#define QD5_VERSION "0.1"
#endif

namespace {

// Accepts only a whole number that toInt reads completely and that lies in lo..hi inclusive; out
// is left untouched on failure.
bool parseInt(const QString& s, int lo, int hi, int* out)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

} // namespace

int ParseAddress(const QString& text)
{
    // Exactly one colon: "3:12" gives module 3, slot 12, while "3", "3:12:1" or an out-of-range
    // part give -1.
    const QStringList parts = text.split(u':');
    int m = 0, s = 0;
    if (parts.size() != 2 || !parseInt(parts[0], 0, kModuleCount - 1, &m)
        || !parseInt(parts[1], 0, kSlotsPerModule - 1, &s))
        return -1;
    return AddressOf(m, s);
}

int ParseParameterAddress(const QString& text, bool* byKey)
{
    if (byKey)
        *byKey = false;
    // The numeric form is tried first, so a text that parses as M:S is never looked up as a key.
    const int address = ParseAddress(text);
    if (address >= 0)
        return address;
    const std::optional<int> keyed = AddressOfKey(text);
    if (!keyed)
        return -1;
    // byKey may be null; it becomes true only when the key lookup produced the address.
    if (byKey)
        *byKey = true;
    return *keyed;
}

std::optional<int> ParseSetValue(int address, const QString& text)
{
    const std::optional<int> v = ParseParameterValue(address, text);
    // Results outside 0..65535, the raw range the help text gives, are refused even when the
    // parameter's parser accepts them.
    if (!v || *v < 0 || *v > 65535)
        return std::nullopt;
    return v;
}

QString ValueLine(int address, int value, bool keyed)
{
    // The numeric form splits the address at 256, so 2819 prints as "11:3 VALUE"; a keyed line
    // adds the value in its unit after the raw number.
    if (!keyed)
        return QStringLiteral("%1:%2 %3").arg(address / 256).arg(address % 256).arg(value);
    return QStringLiteral("%1 %2 %3").arg(ParameterKey(address)).arg(value).arg(ParameterValueText(address, value, 0));
}

QStringList NameLines(const QString& pattern)
{
    QStringList lines;
    // Only "*" or "?" make the pattern a wildcard; otherwise it is a case-insensitive substring
    // over the key and both names, and an empty pattern matches every address.
    const bool wildcard = pattern.contains(u'*') || pattern.contains(u'?');
    // With no wildcard the expression is empty and never consulted.
    const QRegularExpression re(wildcard ? QRegularExpression::wildcardToRegularExpression(
                                               pattern, QRegularExpression::UnanchoredWildcardConversion)
                                         : QString(),
                                QRegularExpression::CaseInsensitiveOption);
    for (int a : NamedAddresses()) {
        const QString key = ParameterKey(a);
        const QString zh = ParameterName(a, 1);
        const QString en = ParameterName(a, 0);
        bool match = true;
        if (wildcard) {
            const QRegularExpressionMatch m = re.match(key);
            // The conversion is unanchored, so a whole-key match is enforced here: it must start
            // at 0 and cover the key's length, so "Music.EQ*" matches "Music.EQ3.Gain" but "EQ*"
            // does not.
            match = m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == key.size();
        } else if (!pattern.isEmpty()) {
            match = key.contains(pattern, Qt::CaseInsensitive) || zh.contains(pattern, Qt::CaseInsensitive)
                || en.contains(pattern, Qt::CaseInsensitive);
        }
        if (match)
            lines << QStringLiteral("%1\t%2:%3\t%4\t%5").arg(key).arg(a / 256).arg(a % 256).arg(zh, en);
    }
    return lines;
}

// QD5_VERSION is a string literal joined to the text at compile time; without a build definition
// the fallback defined above is used.
QString CtlVersionText() { return QStringLiteral("qd5ctl " QD5_VERSION "\n"); }

namespace {

// Module 30 slots that are settings a set may write, and why the others are not.
constexpr int kSettingSlots[] = {3, 4, 20, 21};

// Pairs a module 30 slot with the phrase WhyNotAParameter puts into its refusal.
struct CommandSlot {
    int slot;
    const char* what;
};
// clang-format off
constexpr CommandSlot kCommandSlots[] = {
    {0,  "the mode-name request; modes lists the names"},
    {1,  "the mode save command; use save N NAME"},
    {2,  "the mode recall command; use recall N"},
    {5,  "the panel password"},
    {7,  "the manager password"},
    {8,  "the user/manager setting, which the box does not report back"},
    {15, "the bulk write command; use upload FILE"},
    {16, "the bulk read request; use get or read"},
    {22, "the search probe"},
    {23, "the echo answer"},
    {32, "the hint-mode-name request; modes lists the names"},
    {33, "the hint mode save command; use save --hint N NAME"},
    {34, "the hint mode recall command; use recall --hint N"},
    {48, "the disconnect command"},
};
// clang-format on

} // namespace

// An empty result means set may write the address; otherwise the text says why not.
QString WhyNotAParameter(int address)
{
    const int m = ModuleOfAddress(address);
    const int s = SlotOfAddress(address);
    const QString a = QStringLiteral("%1:%2").arg(m).arg(s);
    // In module 30 only the four setting slots pass; a listed command slot is named in the
    // refusal, and any other slot gets the general message.
    if (m == 30) {
        for (int setting : kSettingSlots)
            if (s == setting)
                return {};
        for (const CommandSlot& c : kCommandSlots)
            if (s == c.slot)
                return a + " is " + QLatin1String(c.what) + ", not a parameter";
        return a + " is a command or status address of the box, not a parameter (module 30 "
                   "settings set writes: 30:3, 30:4, 30:20, 30:21; modes: save, recall, modes)";
    }
    if (m == 26)
        return a + " is an EQ reset command, not a parameter";
    // For other modules, a module without slots and a slot past its last one are refused; every
    // other slot passes.
    const int n = SlotCountOf(m);
    if (n == 0)
        return QStringLiteral("module %1 holds no parameters").arg(m);
    if (s >= n)
        return QStringLiteral("module %1 has parameters in slots 0..%2 only").arg(m).arg(n - 1);
    return {};
}

CtlParseResult ParseCtlArguments(const QStringList& args, const QList<QByteArray>& nativeArgs)
{
    // nativeArgs may be shorter than args; the missing bytes then come from Qt's file-name
    // encoding of the text.
    auto native = [&](int i) {
        return i < nativeArgs.size() ? nativeArgs[i] : QFile::encodeName(args[i]);
    };
    CtlOptions o;
    QStringList rest;
    QList<QByteArray> restNative;
    auto fail = [](const QString& msg) { return CtlParseResult {std::nullopt, msg}; };

    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // needValue consumes the next word by advancing i, so the loop skips it; at the end of the
        // list it returns false.
        auto needValue = [&](QString* out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-V" || a == "--version") {
            o.version = true;
        } else if (a == "-v" || a == "--verbose") {
            o.verbose = true;
        } else if (a == "--tcp") {
            QString target;
            if (!needValue(&target))
                return fail("--tcp wants HOST[:PORT]");
            o.useTcp = true;
            // "host", "host:port", "[v6]:port", or a bare IPv6 address.
            QString host = target, port = QStringLiteral("8899");
            // "[::1]:9000" gives host ::1 and port 9000, "[::1]" keeps 8899; anything after the
            // bracket must start with a colon.
            if (target.startsWith(u'[')) {
                const int close = target.indexOf(u']');
                const QString after = close < 0 ? QString() : target.mid(close + 1);
                if (close < 0 || (!after.isEmpty() && !after.startsWith(u':')))
                    return fail("--tcp wants HOST[:PORT], got \"" + target + "\"");
                host = target.mid(1, close - 1);
                if (!after.isEmpty())
                    port = after.mid(1);
            } else if (target.count(u':') == 1) {
                // Exactly one colon splits host and port ("box:9000"); with two or more, as in
                // "fe80::1", the whole text is the host and the port stays 8899.
                host = target.section(u':', 0, 0);
                port = target.section(u':', 1);
            }
            int p = 0;
            // The port is checked as a number in 1..65535 but stored as the text given.
            if (host.isEmpty() || !parseInt(port, 1, 65535, &p))
                return fail("--tcp wants HOST[:PORT] with a port in 1..65535, got \"" + target + "\"");
            o.tcpHost = host;
            o.tcpPort = port;
        } else if (a == "--serial") {
            // An empty path is refused as well as a missing one.
            if (!needValue(&o.serialPath) || o.serialPath.isEmpty())
                return fail("--serial wants a port name or path");
        } else if (a == "--hid") {
            o.useHid = true;
        } else if (a == "--timeout") {
            QString v;
            if (!needValue(&v) || !parseInt(v, 1, 86400, &o.timeoutSeconds))
                return fail("--timeout wants a number of seconds in 1..86400");
        } else if (a == "--out") {
            if (!needValue(&o.outFile) || o.outFile.isEmpty())
                return fail("--out wants a file name");
            // i now indexes the value needValue consumed, so the file's native bytes come from
            // that word.
            o.outPath = native(i);
        } else if (a == "--hint") {
            o.hint = true;
        } else if (a == "--csv" || a == "--dry-run" || a == "--partial") {
            rest << a;  // options of eq
            restNative << native(i);
        } else if (a.startsWith("--")) {
            return fail("unknown option " + a + " (see --help)");
        } else {
            rest << a;
            restNative << native(i);
        }
    }
    // --help and --version return before any command is required, so "qd5ctl --help" alone
    // succeeds.
    if (o.help || o.version)
        return {o, {}};
    // With no link option given, TCP is used.
    if (!o.useTcp && o.serialPath.isEmpty() && !o.useHid)
        o.useTcp = true;
    if (rest.isEmpty())
        return fail("no command given (see --help)");

    // rest and restNative stay index-aligned; both drop the command word.
    const QString cmd = rest.takeFirst();
    restNative.removeFirst();
    auto noMore = [&](int n) { return rest.size() == n; };
    if (cmd == "read") {
        o.command = CtlCommand::Read;
        if (!noMore(0))
            return fail("read takes no arguments besides --out FILE");
        // An --out file must end in one of the two mode-file suffixes, in any case.
        if (!o.outFile.isEmpty() && !o.outFile.endsWith(".Nddt", Qt::CaseInsensitive)
            && !o.outFile.endsWith(".EQdt", Qt::CaseInsensitive))
            return fail("--out wants a file ending in .Nddt or .EQdt");
    } else if (cmd == "get") {
        o.command = CtlCommand::Get;
        if (rest.isEmpty())
            return fail("get wants at least one address M:S or parameter name");
        for (const QString& r : rest) {
            bool keyed = false;
            const int addr = ParseParameterAddress(r, &keyed);
            if (addr < 0)
                return fail("bad address \"" + r + "\" (M:S, module 0..30, slot 0..164, or a name: see names)");
            o.addresses.push_back(addr);
            o.addressKeyed.push_back(keyed);
        }
    } else if (cmd == "set") {
        o.command = CtlCommand::Set;
        // An odd count leaves an address without a value: "set 3:12 100 3:13" is refused.
        if (rest.isEmpty() || rest.size() % 2 != 0)
            return fail("set wants pairs of M:S VALUE (or NAME VALUE)");
        for (int i = 0; i < rest.size(); i += 2) {
            bool keyed = false;
            const int addr = ParseParameterAddress(rest[i], &keyed);
            if (addr < 0)
                return fail("bad address \"" + rest[i] + "\" (M:S, module 0..30, slot 0..164, or a name: see names)");
            // The address is checked before its value, so a command slot is refused even with a
            // valid number.
            const QString why = WhyNotAParameter(addr);
            if (!why.isEmpty())
                return fail("set writes parameters only: " + why);
            const std::optional<int> value = ParseSetValue(addr, rest[i + 1]);
            if (!value) {
                const QString name = ParameterKey(addr);
                // The message names the parameter's key when it has one and the typed address
                // otherwise; only keyed parameters are offered units and choices.
                return fail("bad value \"" + rest[i + 1] + "\" for " + (name.isEmpty() ? rest[i] : name)
                            + (name.isEmpty() ? QStringLiteral(" (a whole number 0..65535)")
                                              : QStringLiteral(" (a value in its unit, one of its choices, or "
                                                               "the raw number)")));
            }
            o.writes.push_back({addr, *value});
            o.writeKeyed.push_back(keyed);
        }
    } else if (cmd == "upload") {
        o.command = CtlCommand::Upload;
        if (!noMore(1))
            return fail("upload wants one file (.Nddt or .EQdt)");
        o.uploadFile = rest[0];
        // The native bytes open the file; uploadFile serves messages and the suffix check.
        o.uploadPath = restNative[0];
        if (!o.uploadFile.endsWith(".Nddt", Qt::CaseInsensitive)
            && !o.uploadFile.endsWith(".EQdt", Qt::CaseInsensitive))
            return fail("upload wants a file ending in .Nddt or .EQdt");
    } else if (cmd == "modes") {
        o.command = CtlCommand::Modes;
        if (!noMore(0))
            return fail("modes takes no arguments");
    } else if (cmd == "recall" || cmd == "save") {
        const bool save = cmd == "save";
        o.command = save ? CtlCommand::Save : CtlCommand::Recall;
        if (rest.size() != (save ? 2 : 1))
            return fail(save ? "save wants N NAME" : "recall wants N");
        int n = 0;
        // Modes are numbered 1..16 on the command line and stored 0-based: "recall 3" sets slot 2.
        if (!parseInt(rest[0], 1, 16, &n))
            return fail("the mode number N must be 1..16, got \"" + rest[0] + "\"");
        o.slot = n - 1;
        if (save) {
            o.name = rest[1];
            // At most 20 characters, each in code points 32..126; "save 1 Stage" passes, a name
            // with a tab or an accented letter does not.
            if (o.name.size() > 20)
                return fail("a mode name has at most 20 characters");
            for (QChar c : o.name)
                if (c.unicode() < 32 || c.unicode() > 126)
                    return fail("a mode name takes printable ASCII characters only");
        }
    } else if (cmd == "names") {
        o.command = CtlCommand::Names;
        if (rest.size() > 1)
            return fail("names takes at most one PATTERN");
        if (!rest.isEmpty())
            o.pattern = rest[0];
    } else if (cmd == "diff") {
        o.command = CtlCommand::Diff;
        // A bad diff command line carries ExitDiffTrouble rather than the common failure, as diff
        // has its own exit codes.
        auto diffFail = [&](const QString& msg) { return CtlParseResult {std::nullopt, msg, ExitDiffTrouble}; };
        if (!noMore(1))
            return diffFail("diff wants one file (.Nddt or .EQdt)");
        o.diffFile = rest[0];
        o.diffPath = restNative[0];
        if (!o.diffFile.endsWith(".Nddt", Qt::CaseInsensitive) && !o.diffFile.endsWith(".EQdt", Qt::CaseInsensitive))
            return diffFail("diff wants a file ending in .Nddt or .EQdt");
    } else if (cmd == "eq") {
        o.command = CtlCommand::Eq;
        QString error;
        o.eq = ParseCtlEqArguments(rest, restNative, &error);
        // An empty error from the eq parser is replaced by a general eq message.
        if (!o.eq)
            return fail(error.isEmpty() ? QStringLiteral("eq wants export or import (see --help)") : error);
    } else if (cmd == "watch") {
        o.command = CtlCommand::Watch;
        if (!noMore(0))
            return fail("watch takes no arguments");
    } else {
        return fail("unknown command \"" + cmd + "\" (see --help)");
    }
    // These checks run once the command is known, since options may stand before it.
    if (o.command != CtlCommand::Read && !o.outFile.isEmpty())
        return fail("--out belongs to read");
    if (o.hint && o.command != CtlCommand::Recall && o.command != CtlCommand::Save)
        return fail("--hint belongs to recall and save");
    return {o, {}};
}

QString CtlHelpText()
{
    // The %EQ% marker stands at the start of a line; the eq text brings its own indentation and
    // ends in a newline, so the watch entry after it keeps its column.
    return QStringLiteral(R"(Usage: qd5ctl [link] [--verbose] [--timeout S] COMMAND [ARGS]

Remote control of a QD5 box from the command line.  Searches for the box,
reads its whole image, then runs the command.

Link (the search tries what is offered: USB HID, then the serial port,
then TCP; with none given, TCP to 127.0.0.1:8899):
  --tcp HOST[:PORT]   a network bridge (default port 8899; "[::1]:PORT" for IPv6)
  --serial PATH       this serial port only (a name such as ttyUSB0 or a path)
  --hid               USB HID (vendor 1984, product 0419)

Commands:
  names [PATTERN]     list the parameter names: key, M:S, Chinese and
                      English name; with PATTERN only those whose key or
                      names contain it ("*" and "?" make it a wildcard over
                      the whole key: "Music.EQ*.Gain"); no box needed
  read [--out FILE]   print identity, mode names and current modes; with
                      --out save the image as a mode file (.Nddt: the whole
                      device, .EQdt: the hint EQs)
  get M:S [M:S ...]   print the values of module M, slot S; a parameter
                      name may stand for M:S ("Music.EQ3.Gain", without
                      regard to case), and is printed with the value in its
                      unit: "Music.EQ3.Gain 142 4.4dB"
  set M:S VALUE [M:S VALUE ...]
                      write parameter values as an edit would; a name may
                      stand for M:S, and VALUE is the raw number (0..65535;
                      a bare whole number is always the raw value) or, for a
                      named parameter, a value in its unit ("4.4dB",
                      "1.00kHz", "-3"), one of its choices ("PEQ", "ON") in
                      English or Chinese; a value in a unit goes to the
                      nearest step the parameter has,
                      then read the written slots back from the box; exits
                      0 only when the box holds every value (3 otherwise).
                      Parameters are the transferred slots of modules 0..25
                      and the settings 30:3, 30:4, 30:20, 30:21; the box's
                      commands are refused (use save, recall, upload), and
                      so are addresses the editor keeps elsewhere (a right
                      channel's limiter)
  upload FILE         load a .Nddt or .EQdt mode file and download it to the box
  diff FILE           print every parameter whose value differs between the
                      box and a .Nddt or .EQdt mode file, one per line:
                      name, box value, file value (tab-separated; the raw
                      value in brackets); exit 0 when equal, 1 when they
                      differ, 2 when they could not be compared
  modes               list the box's full and hint mode names
  recall [--hint] N   recall mode N (1..16); the image is read again and
                      the current mode printed
  save [--hint] N NAME
                      save the current settings as mode N under NAME (at
                      most 20 printable ASCII characters)
%EQ%  watch               stay online; print link state and music pitch changes
                      until Ctrl-C (exit 0) or until the link is lost

Options:
  --verbose, -v       print every packet sent and received with a timestamp
                      (seconds since start) and the time of the full read
  --timeout S         give up after S seconds (default 300; not for watch)
  --help, -h          this text
  --version, -V       the program's version

Exit codes (diff: 0 equal, 1 different, 2 trouble):
  0  done
  1  names: nothing matched the pattern
  2  box not found
  3  link lost, transfer failed, timed out, or a written value not
     confirmed by the box
  4  bad arguments or bad file
  130, 143  interrupted (SIGINT / Ctrl-C, SIGTERM); the message says
     whether anything had been written to the box
)").replace(QStringLiteral("%EQ%"), CtlEqHelpText());
}
