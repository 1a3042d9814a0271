#pragma once
// qd5ctl's run: builds the link over the real transports, searches, reads
// the image and carries out the command on the event loop with the
// session's real timers.  finished(exitCode) ends the program.

#include "CtlOptions.h"

#include "common/DialogService.h"
#include "link/LinkStack.h"
#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"
#include "storage/ModeFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTextStream>
#include <QTimer>
#include <memory>

class CtlReadBack;
class StreamAssembler;

// Notices go to the error stream (with --verbose); questions are never asked.
class ConsoleDialogs : public DialogService {
public:
    bool verbose = false;
    QTextStream* err = nullptr;
    void inform(const QString& text, const QString& caption, DialogIcon icon) override;
    DialogButton ask(const QString& text, const QString& caption, DialogButtons buttons,
                     DialogIcon icon) override;
};

class CtlClient : public QObject {
    Q_OBJECT
public:
    explicit CtlClient(CtlOptions options, QObject* parent = nullptr);
    ~CtlClient() override;

    // Where the output and the error lines go (standard output and standard
    // error unless set); before start().
    void setOutput(QIODevice* out, QIODevice* err);

    // Checks the input files and starts the search; false (after finish())
    // when there is nothing to start.
    void start();
    // SIGINT / SIGTERM: leave the box properly and end (watch: the normal
    // end, exit 0; any other command: 128 + the signal's number, saying
    // whether anything had been written to the box).
    void interrupt(int signalNumber);

signals:
    void finished(int exitCode);

private:
    void onPhase(LinkPhase phase);
    void onOnline();
    void runCommand();
    void checkWritesDone();
    void onReadBack(bool confirmed, const QString& problem);
    // What the box may hold of this run's writes, for the interrupt message.
    QString writtenSummary() const;
    void finish(int code, const QString& message = QString());
    void logLine(const QString& line);
    void logFrame(char direction, LinkType link, QByteArrayView frame);
    QString seconds() const;
    QString linkText() const;

    void printSummary();
    void printModes();
    // "current mode: n-name" (or the hint mode's line).
    void printCurrentMode(bool hint);
    bool saveImage();
    // diff: checks the file before the search; prints what differs after the read.
    bool loadDiffFile();
    void printDiff();
    void printNames();
    bool selectChannelFor(int address);

    CtlOptions m_opt;
    QTextStream m_out;
    QTextStream m_err;
    ConsoleDialogs m_dialogs;
    ParameterStore m_store;
    ViewImage m_view;
    ChannelSelection m_selection;
    std::unique_ptr<LinkStack> m_stack;
    std::unique_ptr<CtlReadBack> m_readBack;
    std::vector<std::unique_ptr<StreamAssembler>> m_logAssemblers;
    std::unique_ptr<CtlEq> m_eq;
    int m_eqExit = 0;          // eq import: the exit once its writes are confirmed
    QByteArray m_uploadBytes;  // upload and diff: the file's bytes
    ModeFileKind m_uploadKind {};

    QElapsedTimer m_clock;
    qint64 m_readStartMs = -1;
    QTimer m_deadline;
    QTimer m_writesCheck;
    LinkPhase m_lastPhase = LinkPhase::Offline;
    bool m_everOnline = false;
    bool m_commandRunning = false;  // waiting for a recall, save, upload or writes
    bool m_sawTransfer = false;
    bool m_finished = false;
    int m_lastPitch = -1;
    int m_writesSent = 0;       // write packets that change the box
    QString m_serialOpenError;  // why the serial port did not open
    QString m_lossReason;       // the history line of a lost link
};
