/*
 * Keeps the latest recorded sample block, transforms it, and paints the result as spectrum bars.
 * setBlock stores a copy, and analyse builds the FFT input from the first 1024 kept samples and
 * overwrites the output. drawBars reads magnitudes only from that output, so it shows the last
 * analysed block, or all-zero bins before the first analysis.
 */
#include "graph/SpectrumAnalyzer.h"

#include "graph/Fft.h"


#include <algorithm>
#include <cmath>
#include <cstdlib>

const std::array<const char*, kWeightedBars> kBarWeightTexts = {
    "0.40", "0.42", "0.25", "0.47", "0.30", "0.53", "0.76", "0.69", "0.73", "0.57", "0.31", "0.45",
    "0.79", "0.84", "0.89", "0.94", "0.90", "0.92", "0.95", "0.77", "0.86", "0.93", "0.86", "0.89",
    "0.93", "0.87", "0.91", "0.85", "0.99", "0.94", "0.99", "0.94", "0.96", "0.92", "0.95", "0.97",
    "0.96", "0.93", "0.96", "0.99", "0.93", "0.97", "0.96", "0.95", "0.99", "0.94", "0.99"};

const std::array<float, kWeightedBars>& BarWeights()
{
    // Parsed from the text table once, on the first call.
    static const std::array<float, kWeightedBars> weights = [] {
        std::array<float, kWeightedBars> w {};
        for (int i = 0; i < kWeightedBars; ++i)
            w[size_t(i)] = std::strtof(kBarWeightTexts[size_t(i)], nullptr);
        return w;
    }();
    return weights;
}

double LevelToY(bool lowFloor, double m, int H)
{
    const double floor = lowFloor ? -64.0 : -52.0;
    if (m > 120)
        m = 120;
    // A zero magnitude would make the logarithm minus infinity; 0.001 gives about -102 dB, which
    // the floor then raises.
    if (m == 0)
        m = 0.001;
    double level = 20.0 * std::log10(m / 128.0);
    if (level < floor)
        level = floor;
    else if (level > 0)
        level = 0;
    // With H = 200 and floor -52, a level of -26 dB gives 198 - 26 / 52 * 199 = 98.5. A level at
    // the floor gives H - 2, and 0 dB gives -1.
    return (H - 2) - (level - floor) / (0 - floor) * (H - 1);
}

SpectrumAnalyzer::SpectrumAnalyzer()
    : m_input(kSpectrumFftLength, TComplex {0, 0}), m_output(kSpectrumFftLength, TComplex {0, 0})
{
}

void SpectrumAnalyzer::setBlock(const std::uint8_t* data, int size)
{
    if (!data || size <= 0)
        return;
    m_samples.assign(data, data + size);
}

bool SpectrumAnalyzer::analyse()
{
    if (!hasBlock())
        return false;
    for (int i = 0; i < kSpectrumBlockSamples; ++i)
        m_input[size_t(i)] = {float(m_samples[size_t(i)]) / 128.0f - 1.0f, 0.0f};
    for (int i = kSpectrumBlockSamples; i < kSpectrumFftLength; ++i)
        m_input[size_t(i)] = {0.0f, 0.0f};
    FFT(m_input.data(), m_output.data(), kSpectrumFftLength);
    // Bin k is scaled by 0.1 * k^3, so bin 0 becomes 0, bin 1 is scaled by 0.1 and bin 2 by 0.8.
    for (int k = 0; k < 3; ++k)
        m_output[size_t(k)] = ComplexScale(m_output[size_t(k)], 0.1f * float(k * k * k));
    return true;
}

float SpectrumAnalyzer::magnitude(int k) const
{
    return ComplexMagnitude(m_output[size_t(std::clamp(k, 0, kSpectrumFftLength - 1))]);
}

int SpectrumAnalyzer::BinOf(double frequency)
{
    // At 23 Hz per bin, 1000 Hz reads bin 43 (43.48 rounded).
    return std::clamp(RoundEven(frequency / kSpectrumBinHz), 0, kSpectrumFftLength - 1);
}

void SpectrumAnalyzer::drawBars(QImage& image, const GraphGeometry& g, bool lowFloor) const
{
    // A plain 2-pixel pen from (x, H) up to (x, y) for every column: the
    // columns x and x + 1 from row y down, written straight into the image.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QRgb color = kSpectrumColor.rgb();
    const int width = image.width();
    const int height = image.height();
    const double dpr = std::max(1.0, image.devicePixelRatio());
    // Bars are W / 120 pixels wide (at least 1); a 600-pixel graph gives 5-pixel bars.
    const int group = std::max(1, g.W / 120);
    const std::array<float, kWeightedBars>& weights = BarWeights();
    double y = g.H;
    for (int x = 0; x <= g.W; ++x) {
        const int r = x % group;
        if (r == 0) {
            // A bar's level is sampled at the frequency of its middle column.
            const double f = g.XToFrequency(x + group / 2);
            y = LevelToY(lowFloor, magnitude(BinOf(f)), g.H);
            // The weights raise the low bars; a bar at the floor (silence)
            // stays at the bottom.
            const int bar = x / group;
            if (bar < kWeightedBars && y < g.H - 2)
                y *= weights[size_t(bar)];
        } else if (r > group - 3) {
            y = g.H;
        }
        // Logical columns x and x + 1 from the bar's top down; on a
        // high-density image each logical pixel covers dpr device pixels.
        const int top = std::max(0, RoundEven(y));
        // Rows stop at H in device pixels or at the image height, whichever is smaller, and
        // columns stop at the image width.
        const int rowEnd = std::min(int(std::ceil(g.H * dpr)), height);
        const int colBegin = int(x * dpr);
        const int colEnd = std::min(int((x + 2) * dpr), width);
        for (int row = int(top * dpr); row < rowEnd; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = colBegin; col < colEnd; ++col)
                line[col] = color;
        }
    }
}
