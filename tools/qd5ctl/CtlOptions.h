#pragma once
// qd5ctl's command line: the link choice, the command and its arguments.

#include "CtlEq.h"

#include "link/LinkTiming.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

enum CtlExit : int {
    ExitDone = 0,
    // diff: the box and the file differ (1); diff could not compare (2),
    // whatever the reason, as diff(1) does.
    ExitDiffer = 1,
    ExitDiffTrouble = 2,
    ExitNotFound = 2,
    ExitLinkLost = 3,
    ExitBadInput = 4,
    // Ended by a signal: 128 + its number (130 for SIGINT, 143 for SIGTERM).
    ExitSignalBase = 128,
};

enum class CtlCommand { Read, Get, Set, Upload, Modes, Recall, Save, Watch, Names, Diff, Eq };

struct CtlOptions {
    bool help = false;
    bool version = false;
    bool verbose = false;
    // Links offered to the search.  None given: TCP to 127.0.0.1:8899.
    bool useTcp = false;
    QString tcpHost = QStringLiteral("127.0.0.1");
    QString tcpPort = QStringLiteral("8899");
    QString serialPath;  // empty: no serial port offered
    bool useHid = false;
    int timeoutSeconds = 300;  // whole run, except for watch
    // The link's pace.  The program always runs at the box's pace; a test
    // that runs the client in process against an emulated box may set a
    // faster one (there is no command-line switch for it).
    LinkTiming timing;

    CtlCommand command = CtlCommand::Read;
    QString outFile;                             // read --out (for messages)
    QByteArray outPath;                          // read --out, the name as given to the program
    std::vector<int> addresses;                  // get
    std::vector<std::pair<int, int>> writes;     // set: (address, value)
    // get / set: whether each address was given by its key (then the
    // output names it by its key and shows the value in its unit too).
    std::vector<bool> addressKeyed;
    std::vector<bool> writeKeyed;
    QString pattern;                             // names [PATTERN]
    QString diffFile;                            // diff (for messages)
    QByteArray diffPath;                         // diff, the name as given to the program
    std::optional<CtlEqRequest> eq;              // eq export / import
    QString uploadFile;                          // upload (for messages)
    QByteArray uploadPath;                       // upload, the name as given to the program
    bool hint = false;                           // recall / save --hint
    int slot = 0;                                // recall / save: 0-based
    QString name;                                // save
};

struct CtlParseResult {
    std::optional<CtlOptions> options;
    QString error;  // one line when options is empty
    int exitCode = ExitBadInput;  // the exit code of that error (diff: 2)
};

// args without the program name.  nativeArgs, when given, are the same
// arguments as the program received them (bytes): file names are kept in
// that form, so that a name that is not valid UTF-8 still opens; args holds
// them decoded for messages.
CtlParseResult ParseCtlArguments(const QStringList& args, const QList<QByteArray>& nativeArgs = {});
QString CtlHelpText();
// "qd5ctl VERSION".
QString CtlVersionText();
// "M:S" with M in 0..30 and S in 0..164; -1 when malformed.
int ParseAddress(const QString& text);
// "M:S" or a parameter key ("Music.EQ3.Gain", without regard to case);
// -1 when it is neither.  *byKey tells which it was.
int ParseParameterAddress(const QString& text, bool* byKey = nullptr);
// The value of a set: in the parameter's unit ("4.5dB"), one of its
// choices ("PEQ") or the raw number 0..65535; empty when it means nothing
// for this address.
std::optional<int> ParseSetValue(int address, const QString& text);
// "Music.EQ3.Gain 142 4.4dB" for a keyed address, "0:22 142" otherwise.
QString ValueLine(int address, int value, bool keyed);
// The lines of `names`: key, M:S, Chinese and English name, tab-separated,
// for every named address whose key or names contain PATTERN (without
// regard to case; "*" and "?" make it a wildcard over the whole key).
QStringList NameLines(const QString& pattern);
// Why `set` does not write this address (empty: it is a parameter slot).
// Parameter slots are the transferred slots of modules 0..25 and the module
// 30 settings the box reports back (3, 4, 20, 21); the rest of module 30
// are the box's commands and status, module 26 resets EQs.
QString WhyNotAParameter(int address);
