/*
 * Records from the default audio input and hands out fixed blocks of unsigned 8-bit mono samples
 * at kCaptureRate. AudioCapture opens the device in that format when it can, or else in a format
 * the device offers. Every chunk it reads goes to a CaptureConverter, which keeps the first
 * channel and resamples by taking the frame at or before each output position. The converter
 * carries a partial frame and the running position across calls. Whole blocks of kCaptureBlock
 * bytes are emitted through blockRecorded, and any remainder waits for the next read.
 */
#include "ui/graph/AudioCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>

CaptureConverter::CaptureConverter(CaptureSampleFormat format, int channels, int sampleRate)
    : m_format(format), m_channels(std::max(1, channels)), m_rate(std::max(1, sampleRate))
{
}

int CaptureConverter::bytesPerFrame() const
{
    switch (m_format) {
    case CaptureSampleFormat::UInt8: return m_channels;
    case CaptureSampleFormat::Int16: return 2 * m_channels;
    // Int32 and Float both take four bytes per channel.
    default: return 4 * m_channels;
    }
}

double CaptureConverter::sampleAt(const char* frame) const
{
    // The first channel, as -1 .. 1.
    switch (m_format) {
    // Unsigned 8-bit samples are centred on 128: 0 gives -1, 128 gives 0, 255 gives about 0.992.
    case CaptureSampleFormat::UInt8: return (double(uint8_t(frame[0])) - 128.0) / 128.0;
    case CaptureSampleFormat::Int16: {
        int16_t v;
        // memcpy reads the sample without an aligned pointer, in native byte order.
        std::memcpy(&v, frame, 2);
        return v / 32768.0;
    }
    case CaptureSampleFormat::Int32: {
        int32_t v;
        std::memcpy(&v, frame, 4);
        return v / 2147483648.0;
    }
    case CaptureSampleFormat::Float: {
        float v;
        std::memcpy(&v, frame, 4);
        // NaN or infinite floats count as silence.
        return std::isfinite(v) ? double(v) : 0.0;
    }
    }
    return 0;
}

void CaptureConverter::convert(const char* data, qsizetype bytes, QByteArray& out)
{
    // Input already in the analysed format is passed through without conversion or position
    // tracking.
    if (m_format == CaptureSampleFormat::UInt8 && m_channels == 1 && m_rate == kCaptureRate) {
        out.append(data, bytes);  // already the analysed format
        return;
    }
    const int frameBytes = bytesPerFrame();
    QByteArray joined;
    // Bytes left over from the previous call, short of a whole frame, are put in front so that
    // frames split across reads are read whole.
    if (!m_rest.isEmpty()) {
        joined = m_rest + QByteArray(data, bytes);
        data = joined.constData();
        bytes = joined.size();
    }
    const qint64 frames = bytes / frameBytes;
    // A device at twice kCaptureRate gives a step of 2, so every second frame is taken; at the
    // same rate the step is 1.
    const double step = double(m_rate) / kCaptureRate;  // input frames per output sample
    // m_position counts input frames since the converter was made, and m_frame is the index of
    // this chunk's first frame. Output is produced while the position falls inside the chunk, and
    // the clamp keeps the index within it.
    while (m_position < double(m_frame + frames)) {
        const qint64 index = std::clamp<qint64>(qint64(m_position) - m_frame, 0, frames - 1);
        const double v = std::clamp(sampleAt(data + index * frameBytes), -1.0, 1.0);
        // Maps -1 .. 1 to 0 .. 255: 0 gives 128, -1 gives 0, and 1 gives 256, which is clamped to
        // 255.
        out.append(char(uint8_t(std::clamp(std::lround(128.0 + v * 128.0), 0L, 255L))));
        m_position += step;
    }
    m_frame += frames;
    // The trailing bytes short of a whole frame are kept for the next call.
    m_rest = QByteArray(data + frames * frameBytes, bytes - frames * frameBytes);
}

AudioCapture::AudioCapture(QObject* parent) : QObject(parent) {}

AudioCapture::~AudioCapture() { stop(); }

bool AudioCapture::running() const { return m_source && m_source->state() != QAudio::StoppedState; }

bool AudioCapture::start()
{
    // Stopping first lets start be called again to reopen the device.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    m_deviceName = device.description();
    QAudioFormat format;
    format.setSampleRate(kCaptureRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    // If the device refuses 8-bit mono, the device's preferred format is tried at kCaptureRate and
    // mono; if that is refused too, the preferred format is used as it is. The converter then
    // handles whatever results.
    if (!device.isFormatSupported(format)) {
        // The nearest the device offers: its own format at 48 kHz when it can,
        // else as it is.
        QAudioFormat nearest = device.preferredFormat();
        QAudioFormat at48 = nearest;
        at48.setSampleRate(kCaptureRate);
        at48.setChannelCount(1);
        if (device.isFormatSupported(at48))
            nearest = at48;
        format = nearest;
    }
    CaptureSampleFormat sample = CaptureSampleFormat::UInt8;
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: sample = CaptureSampleFormat::UInt8; break;
    case QAudioFormat::Int16: sample = CaptureSampleFormat::Int16; break;
    case QAudioFormat::Int32: sample = CaptureSampleFormat::Int32; break;
    case QAudioFormat::Float: sample = CaptureSampleFormat::Float; break;
    // Sample formats other than these four are refused before any source is made.
    default: return false;
    }
    // A new converter is made each time, so no position or leftover bytes carry over from an
    // earlier run.
    m_converter = std::make_unique<CaptureConverter>(sample, format.channelCount(), format.sampleRate());
    m_source = std::make_unique<QAudioSource>(device, format);
    // The device buffer holds sixteen blocks' worth of frames in the device's own format.
    m_source->setBufferSize(16 * kCaptureBlock * m_converter->bytesPerFrame());
    m_io = m_source->start();
    // On failure stop releases the source, so running() reports false.
    if (!m_io || m_source->error() != QAudio::NoError) {
        stop();
        return false;
    }
    connect(m_io, &QIODevice::readyRead, this, &AudioCapture::readAvailable);
    return true;
}

void AudioCapture::stop()
{
    if (m_source) {
        m_source->stop();
        m_source.reset();
    }
    m_io = nullptr;
    m_pending.clear();
}

void AudioCapture::readAvailable()
{
    if (!m_io || !m_converter)
        return;
    const QByteArray data = m_io->readAll();
    if (data.isEmpty())
        return;
    m_converter->convert(data.constData(), data.size(), m_pending);
    // Only whole blocks are emitted; fewer than kCaptureBlock bytes stay in m_pending until the
    // next read.
    while (m_pending.size() >= kCaptureBlock) {
        emit blockRecorded(m_pending.left(kCaptureBlock));
        m_pending.remove(0, kCaptureBlock);
    }
}
