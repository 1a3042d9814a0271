#pragma once
// qd5ctl's command line: the link choice, the command and its arguments.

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

    CtlCommand command = CtlCommand::Read;
    QString outFile;                             // read --out
    std::vector<int> addresses;                  // get
    std::vector<std::pair<int, int>> writes;     // set: (address, value)
    QString uploadFile;                          // upload
    bool hint = false;                           // recall / save --hint
    int slot = 0;                                // recall / save: 0-based
    QString name;                                // save
};

struct CtlParseResult {
    std::optional<CtlOptions> options;
    QString error;  // one line when options is empty
};

CtlParseResult ParseCtlArguments(const QStringList& args);  // args without the program name
QString CtlHelpText();
// "M:S" with M in 0..30 and S in 0..164; -1 when malformed.
int ParseAddress(const QString& text);
