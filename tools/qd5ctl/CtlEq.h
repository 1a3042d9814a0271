#pragma once
// qd5ctl eq: a channel's EQ as filter text, both ways.
//
//   qd5ctl eq export CHANNEL [--csv] [FILE]
//   qd5ctl eq import CHANNEL FILE [--dry-run] [--partial]
//
// CHANNEL is a channel key (Music, MicA, MainL, MainR.Disco, Sub, ...; case
// does not matter).  Import prints one row per line of the file (asked / box
// / difference) and the largest difference between the asked and the box's
// response; --dry-run stops there without a box.  Exit codes: 0 every ON
// filter applied (OFF filters, None and a Preamp are listed and still 0);
// 1 an ON filter could not be mapped: nothing is sent unless --partial,
// which sends what maps and still ends with 1; 4 a file that cannot be read
// (or written, for export) and bad arguments.
//
// The dispatcher calls, in order: ParseCtlEqArguments (command line),
// CtlEq::prepare (before the search: reads and plans the file; a result
// >= 0 ends the program with it), CtlEq::run once the box's image is read
// (prints, and returns the writes to send like `set` and the exit code to
// end with once they are acknowledged).

#include "graph/EqExchange.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>
#include <vector>

inline constexpr int kCtlEqNotMapped = 1;  // an ON filter could not be mapped

struct CtlEqRequest {
    enum class Action { Export, Import };
    Action action = Action::Export;
    int module = 0;
    QString channelKey;  // as the names table spells it
    bool csv = false;
    QString file;        // for messages; export: empty = standard output
    QByteArray filePath; // the name as the program received it
    bool dryRun = false;
    bool partial = false;
};

// args: what follows "eq" on the command line, nativeArgs the same as bytes
// (may be empty).  Empty with `error` set on a mistake.
std::optional<CtlEqRequest> ParseCtlEqArguments(const QStringList& args, const QList<QByteArray>& nativeArgs,
                                                QString* error);
QString CtlEqHelpText();

struct CtlEqOutcome {
    int exitCode = 0;
    std::vector<std::pair<int, int>> writes;  // (address, value) to send
};

class CtlEq {
public:
    explicit CtlEq(CtlEqRequest request);

    // Before connecting.  Import: reads and plans the file, prints the table
    // for --dry-run and when the file cannot be applied; returns the exit
    // code when the run ends here, -1 to go on to the box.
    int prepare(QTextStream& out, QTextStream& err);

    // With the box's image read: export prints or writes the file; import
    // prints the table against the box and returns the writes that change it.
    CtlEqOutcome run(const ParameterStore& store, QTextStream& out, QTextStream& err);

    const CtlEqRequest& request() const { return m_request; }

private:
    QStringList channelNames() const;
    void printTable(QTextStream& out) const;

    CtlEqRequest m_request;
    EqPlan m_plan;
};
