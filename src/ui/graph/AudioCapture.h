#pragma once
// Records the PC's default sound input for the spectrum: mono, unsigned
// 8-bit samples at 48 000 Hz, handed on in blocks of exactly 1024 samples
// (128 = silence).  When the device does not take that format, the nearest
// one it offers is used and every block is converted (first channel, nearest
// sample at 48 000 Hz, 8 bits unsigned), so the analysis sees the same data.
// Blocks arrive on the GUI thread.

#include <QByteArray>
#include <QObject>

#include <memory>

class QAudioSource;
class QIODevice;

inline constexpr int kCaptureRate = 48000;
inline constexpr int kCaptureBlock = 1024;

// The sample formats the converter reads.
enum class CaptureSampleFormat { UInt8, Int16, Int32, Float };

// Converts interleaved frames of another format to unsigned 8-bit mono at
// 48 000 Hz, keeping the fraction of the resampling position between calls.
class CaptureConverter {
public:
    CaptureConverter(CaptureSampleFormat format = CaptureSampleFormat::UInt8, int channels = 1,
                     int sampleRate = kCaptureRate);
    // Appends the converted samples of `data` (whole frames) to `out`.
    void convert(const char* data, qsizetype bytes, QByteArray& out);
    int bytesPerFrame() const;

private:
    double sampleAt(const char* frame) const;

    CaptureSampleFormat m_format;
    int m_channels;
    int m_rate;
    double m_position = 0;  // next output sample, in input frames
    qint64 m_frame = 0;     // input frames consumed so far
    QByteArray m_rest;      // a partial frame from the last call
};

class AudioCapture : public QObject {
    Q_OBJECT
public:
    explicit AudioCapture(QObject* parent = nullptr);
    ~AudioCapture() override;

    // Opens the default input and starts recording; false when there is no
    // input device or it does not start.
    bool start();
    void stop();
    bool running() const;
    QString deviceName() const { return m_deviceName; }

signals:
    // One block of 1024 unsigned 8-bit samples.
    void blockRecorded(const QByteArray& block);

private:
    void readAvailable();

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io = nullptr;
    std::unique_ptr<CaptureConverter> m_converter;
    QByteArray m_pending;
    QString m_deviceName;
};
