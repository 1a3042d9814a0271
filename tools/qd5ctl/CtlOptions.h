#pragma once
// qd5ctl's command line: the link choice, the command and its arguments.

#include "link/LinkTiming.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

enum CtlExit : int {
    ExitDone = 0,
    ExitNotFound = 2,
    ExitLinkLost = 3,
    ExitBadInput = 4,
    // Ended by a signal: 128 + its number (130 for SIGINT, 143 for SIGTERM).
    ExitSignalBase = 128,
};

enum class CtlCommand { Read, Get, Set, Upload, Modes, Recall, Save, Watch };

struct CtlOptions {
    bool help = false;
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
    QString uploadFile;                          // upload (for messages)
    QByteArray uploadPath;                       // upload, the name as given to the program
    bool hint = false;                           // recall / save --hint
    int slot = 0;                                // recall / save: 0-based
    QString name;                                // save
};

struct CtlParseResult {
    std::optional<CtlOptions> options;
    QString error;  // one line when options is empty
};

// args without the program name.  nativeArgs, when given, are the same
// arguments as the program received them (bytes): file names are kept in
// that form, so that a name that is not valid UTF-8 still opens; args holds
// them decoded for messages.
CtlParseResult ParseCtlArguments(const QStringList& args, const QList<QByteArray>& nativeArgs = {});
QString CtlHelpText();
// "M:S" with M in 0..30 and S in 0..164; -1 when malformed.
int ParseAddress(const QString& text);
// Why `set` does not write this address (empty: it is a parameter slot).
// Parameter slots are the transferred slots of modules 0..25 and the module
// 30 settings the box reports back (3, 4, 20, 21); the rest of module 30
// are the box's commands and status, module 26 resets EQs.
QString WhyNotAParameter(int address);
