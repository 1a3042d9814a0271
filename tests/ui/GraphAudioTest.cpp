// A real sound path for the spectrum: a private PulseAudio server with a
// null sink, whose monitor (remapped as a source) is the default input.  A
// 1 kHz tone played into the sink must give the tallest bar at 1 kHz, and
// silence bars at the bottom.  Skipped when PulseAudio is not installed.

#include "graph/EqGraphRenderer.h"
#include "graph/SpectrumAnalyzer.h"
#include "ui/graph/AudioCapture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray ToneSeconds(double hz, double seconds)
{
    // 48000 samples per second, one byte each; four seconds gives 192000 bytes.
    const int n = int(48000 * seconds);
    QByteArray b(n, char(128));
    for (int i = 0; i < n; ++i)
        b[i] = char(std::uint8_t(std::lround(128 + 90 * std::sin(2 * M_PI * hz * i / 48000.0))));
    return b;
}

class PrivatePulse {
public:
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        m_pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        m_pacat = QStandardPaths::findExecutable(QStringLiteral("pacat"));
        // Any missing tool or an invalid temporary directory returns false, which makes the test
        // skip.
        if (daemon.isEmpty() || m_pactl.isEmpty() || m_pacat.isEmpty() || !m_dir.isValid())
            return false;
        m_socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runtime, state and HOME all point into the temporary directory, so the daemon keeps its
        // files there.
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // `-n` loads no default configuration. Only three modules are loaded: the anonymous unix
        // socket, the 48 kHz null sink `qd5null`, and `qd5in`, a source remapped from that sink's
        // monitor.
        m_daemon.start(daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"),
                                QStringLiteral("--system=no"), QStringLiteral("--log-level=error"),
                                QStringLiteral("-L"),
                                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket,
                                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=qd5null rate=48000"),
                                QStringLiteral("-L"),
                                QStringLiteral("module-remap-source master=qd5null.monitor source_name=qd5in")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // Polls `pactl info` for up to 10 s until the daemon answers; the default source is set
        // only after that.
        const bool up = QTest::qWaitFor([this] { return pactl({QStringLiteral("info")}); }, 10000);
        if (!up || !pactl({QStringLiteral("set-default-source"), QStringLiteral("qd5in")}))
            return false;
        // Set in this process's environment, so an `AudioCapture` created after `start()` connects
        // to the private server; `start()` must therefore come before the capture.
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        return true;
    }

    bool pactl(const QStringList& args)
    {
        QProcess p;
        p.start(m_pactl, QStringList {QStringLiteral("-s"), QStringLiteral("unix:") + m_socket} + args);
        // True only if pactl ends within 5 s, exits normally and returns code 0.
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    void play(const QByteArray& samples)
    {
        m_player.start(m_pacat, {QStringLiteral("-s"), QStringLiteral("unix:") + m_socket, QStringLiteral("--playback"),
                                 QStringLiteral("--device=qd5null"), QStringLiteral("--format=u8"),
                                 QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"), QStringLiteral("--raw")});
        if (m_player.waitForStarted(5000)) {
            // Closing the write channel ends pacat's input, so it finishes once the samples have
            // been played.
            m_player.write(samples);
            m_player.closeWriteChannel();
        }
    }
    void stopPlaying()
    {
        // Kills the player rather than waiting, so playback stops at once.
        m_player.kill();
        m_player.waitForFinished(2000);
    }

    ~PrivatePulse()
    {
        stopPlaying();
        m_daemon.terminate();
        // The daemon gets 3 s to exit after terminate before it is killed.
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_socket, m_pactl, m_pacat;
    QProcess m_daemon;
    QProcess m_player;
};

// Analyses the next full block that arrives after `skip` blocks.
bool NextBlock(AudioCapture& capture, SpectrumAnalyzer& a, int skip)
{
    int seen = 0;
    bool got = false;
    // The first `skip` blocks are ignored, and so is every block once one has been analysed; `got`
    // is the result of `analyse()`.
    auto c = QObject::connect(&capture, &AudioCapture::blockRecorded, [&](const QByteArray& b) {
        if (got || ++seen <= skip)
            return;
        a.setBlock(reinterpret_cast<const std::uint8_t*>(b.constData()), int(b.size()));
        got = a.analyse();
    });
    QTest::qWaitFor([&] { return got; }, 8000);
    // Disconnecting is required because the lambda refers to this function's locals, which are
    // gone after it returns.
    QObject::disconnect(c);
    return got;
}

// The top of the tallest bar.
QPoint TallestBar(const QImage& img)
{
    // x stays −1 when no spectrum pixel is found; y starts at the image height, so any bar beats
    // it.
    QPoint best(-1, img.height());
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (QColor(img.pixel(x, y)) == kSpectrumColor) {
                if (y < best.y())
                    best = QPoint(x, y);
                break;
            }
    return best;
}

} // namespace

TEST(GraphAudio, ToneThroughAPrivatePulseServer)
{
    PrivatePulse pulse;
    if (!pulse.start())
        GTEST_SKIP() << "PulseAudio (pulseaudio, pactl, pacat) is not available";
    AudioCapture capture;
    ASSERT_TRUE(capture.start()) << "the remapped monitor is the default input";

    pulse.play(ToneSeconds(1000, 4));
    SpectrumAnalyzer a;
    // Skips the first 20 blocks before analysing.
    ASSERT_TRUE(NextBlock(capture, a, 20));  // past the start of the stream
    EqGraphRenderer r;
    r.resize(938, 287);
    a.drawBars(r.image(), r.geometry(), false);
    const int x = TallestBar(r.image()).x();
    ASSERT_GE(x, 0);
    EXPECT_NEAR(r.geometry().XToFrequency(x + 3), 1000, 80);

    pulse.stopPlaying();
    // The monitor of an idle null sink gives silence.
    bool silent = false;
    // Up to 100 blocks are tried until the tallest bar's top sits within 3 px of the bottom, H.
    for (int tries = 0; tries < 100 && !silent; ++tries) {
        ASSERT_TRUE(NextBlock(capture, a, 0));
        // Clears the previous bars before each redraw, so an earlier tone cannot count as the
        // tallest bar.
        r.eraseToGrid();
        a.drawBars(r.image(), r.geometry(), false);
        silent = TallestBar(r.image()).y() >= r.geometry().H - 3;
    }
    EXPECT_TRUE(silent);
}
