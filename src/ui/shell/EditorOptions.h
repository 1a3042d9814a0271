#pragma once
// The command-line options of qd5-editor.
//
//   --tcp HOST[:PORT]        the box's network address (IPv6 in brackets:
//                            [::1]:8899); without it the last one used
//                            (default 127.0.0.1:8899)
//   --serial PATH            a serial port put at the top of the port list
//                            (a pseudo-terminal the platform does not list)
//   --no-hid                 no USB HID discovery
//   --mode-dir DIR           the mode folder (default: program dir/Mode when
//                            writable, else the application data folder)
//   --screenshot FILE        once the link is online (or after the time-out)
//                            save a picture of the main window to FILE and quit
//   --screenshot-keep        with --screenshot: keep running after the picture
//   --screenshot-timeout-ms N  time-out of --screenshot / --screenshots (20000)
//   --screenshots DIR        once online, show channel tabs 0..12 and the
//                            connection page one after the other and save a
//                            picture of each into DIR, then quit
//   --startup-time           print the milliseconds from program start to the
//                            shown main window (after one event loop pass), quit
//   --startup-time-empty     the same for an empty window (for comparison)
//   --version                the program's version
//   --language en|zh         switch to that language at start-up, as the
//                            language menu does (remembered in mod.dat)

#include <QString>
#include <QStringList>

#ifndef QD5_VERSION
#define QD5_VERSION "0.1"
#endif

struct EditorOptions {
    QString tcpHost;
    QString tcpPort;
    bool tcpGiven = false;
    QStringList serialPorts;
    bool noHid = false;
    QString modeDir;
    QString screenshot;
    bool screenshotKeep = false;
    int screenshotTimeoutMs = 20000;
    QString screenshotsDir;
    bool startupTime = false;
    bool startupTimeEmpty = false;
    int language = -1;  // --language: 0 English, 1 Chinese, -1 as remembered
};

// "host", "host:port", "[v6]", "[v6]:port"; a bare IPv6 address (more than
// one colon, no brackets) is a host without port.  False when malformed.
bool ParseTcpTarget(const QString& text, QString* host, QString* port);

// Parses the application's arguments; on --help, --version or an error it
// prints and exits (QCommandLineParser::process).
EditorOptions ParseEditorOptions(const QStringList& arguments);

// Why the screenshot options cannot be met (the folder of --screenshot FILE
// missing or not writable, --screenshots naming a file); empty when they
// can.  Checked before any window opens, so that a wrong path ends the
// program at once with a non-zero exit code.
QString ScreenshotProblem(const EditorOptions& options);
