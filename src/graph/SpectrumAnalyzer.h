#pragma once
// The live spectrum behind the EQ curve: the latest recorded block of 1024
// unsigned 8-bit samples is transformed with a 2048-point FFT (the second
// half of the input is zero, no window), the three lowest bins are damped,
// and the magnitudes are drawn as bars of W div 120 pixels on the graph
// image, the first 47 bars raised by fixed weights (not a bar at the floor).

#include "graph/Complex.h"
#include "graph/GraphGeometry.h"

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kSpectrumFftLength = 2048;
inline constexpr int kSpectrumBlockSamples = 1024;
inline constexpr double kSpectrumBinHz = 23.0;
inline const QColor kSpectrumColor(62, 62, 255);
inline constexpr int kWeightedBars = 47;

// The bar weights as they are kept, and as numbers.
extern const std::array<const char*, kWeightedBars> kBarWeightTexts;
const std::array<float, kWeightedBars>& BarWeights();

// Spectrum level to image y: the magnitude is limited to 120 (0.001 for 0),
// L = 20 log10(m / 128) is limited to floor..0 (floor -64 dB with the low
// floor, else -52 dB), and y = (H - 2) - (L - floor) / -floor * (H - 1).
double LevelToY(bool lowFloor, double magnitude, int H);

class SpectrumAnalyzer {
public:
    SpectrumAnalyzer();

    // Keeps a copy of a recorded block (any size > 0).
    void setBlock(const std::uint8_t* data, int size);
    // A full block of 1024 samples is there to analyse.
    bool hasBlock() const { return int(m_samples.size()) >= kSpectrumBlockSamples; }
    // Transforms the kept block; without a full block nothing happens.
    // Returns whether it ran.
    bool analyse();

    // |output[k]|, k limited to the 2048 bins.
    float magnitude(int k) const;
    // The bin a frequency is read from: f / 23 rounded, within 0..2047.
    static int BinOf(double frequency);

    // Bars on the image (not erased first): plain pen of the spectrum
    // colour, width 2.
    void drawBars(QImage& image, const GraphGeometry& g, bool lowFloor) const;

private:
    std::vector<std::uint8_t> m_samples;
    std::vector<TComplex> m_input;
    std::vector<TComplex> m_output;
};
