// The rig of the window scenarios: a private virtual X server with the
// openbox window manager on it, the emulated
// box with its packet log, the real editor on that display with private
// settings and mode folders, real input events through xdotool, and a grab
// of the screen for checking what the window shows.
#pragma once

#include <QColor>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

namespace scenario {

const QString kBin = QStringLiteral(QD5_BINARY_DIR);

// What a scenario needs from the machine; empty when everything is there.
QString MissingTools();

// Fixed spots of the main window at its design size (1258 x 863), relative
// to the window's top left corner.
struct Spot {
    int x;
    int y;
};
namespace spots {
inline constexpr Spot kLanguage{938, 18};
inline constexpr Spot kMusicTab{201, 155};
inline constexpr Spot kMicTab{259, 155};
inline constexpr Spot kLinkButton{952, 171};
inline constexpr Spot kBand1Freq{75, 492};
inline constexpr Spot kMicBand3Freq{171, 495};
inline constexpr QRect kLinkLabel{900, 134, 105, 20};
}  // namespace spots

class Rig {
public:
    Rig();
    ~Rig();
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    QString dir() const { return m_dir.path(); }

    // The box: over its pseudo-terminal (linked to a fixed path) or over TCP.
    bool startBoxPty();
    // Over TCP; `extra` goes to qd5-sim (faults such as --short-answer N).
    bool startBoxTcp(const QStringList& extra = {});
    void stopBox();
    QString boxLog() const;
    int boxLogLines() const { return int(boxLog().count(QLatin1Char('\n'))); }
    // Lines logged after line `from` (as counted by boxLogLines).
    QString boxLogSince(int from) const;
    bool waitBoxLog(int from, const QRegularExpression& re, int timeoutMs);

    // The editor, online once its screenshot appears.
    bool startEditor(const QStringList& extra = {});
    bool waitOnline(int timeoutMs);
    void stopEditor();
    QString editorOutput();

    // Real input.
    bool xdo(const QStringList& args);
    QString mainWindow();
    void moveTo(Spot s);
    void click(Spot s);
    // The first shown window whose title matches; empty if none.
    QString findWindow(const QString& namePattern);
    // Waits for that window (a question or a notice) and presses Return in it.
    bool answer(const QString& namePattern);
    // A click at `s` inside that window.
    bool clickIn(const QString& namePattern, Spot s);
    void typeInto(Spot s, const QString& text);
    void drag(Spot from, Spot to);
    bool windowExists(const QString& namePattern, bool visibleOnly = false);
    // The managed windows from bottom to top (decimal ids, as xdotool names them).
    QStringList stacking();
    // Where a window is on the screen and its size.
    QRect geometryOf(const QString& window);

    // A grab of the whole display.
    QImage grab();
    // The main window's part of it, in window coordinates.
    QImage grabMain();

    static bool waitFor(const std::function<bool()>& done, int timeoutMs);

private:
    bool startXvfb();
    bool startWindowManager();
    QProcessEnvironment displayEnv() const;

    QTemporaryDir m_dir;
    QString m_display;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_box;
    std::unique_ptr<QProcess> m_editor;
    QString m_boxArgsKind;
    QString m_tcpTarget;
    int m_boxRuns = 0;
    bool m_ok = false;
    QString m_why;
    int m_editorOutFrom = 0;
    QString m_mainWindow;
};

// Pixels of `area` whose colour is close to `c`.
int CountColour(const QImage& image, const QRect& area, const QColor& c, int tolerance = 40);

}  // namespace scenario
