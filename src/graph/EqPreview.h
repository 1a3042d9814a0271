#pragma once
// What an EQ import will sound like on the box: the response the file asks
// for and the response of the box's rounded values, on the EQ graph's 463
// points, with the largest difference between them over 20 Hz .. 20 kHz.
//
// Both curves sum the same filters: the rows of the plan that are applied,
// one with the asked values, one with the box's.  Everything goes through
// the graph's own filter maths (ComputeFilterCurve), so a band drawn here
// looks as it does on the channel's graph.  The asked frequency is rounded
// to whole hertz as the graph does.  A 12 dB crossover asked by its Q
// (HPQ/LPQ) is drawn as a second-order section with exactly that Q, built
// the way the graph builds its Butterworth pair.

#include "graph/EqExchange.h"
#include "graph/FilterResponse.h"

#include <vector>

// Graph points 42 .. 451 lie within 20 Hz .. 20 kHz.
inline constexpr int kAudioFirstPoint = 42;
inline constexpr int kAudioLastPoint = 451;

struct EqPreview {
    ResponseCurve requested {};  // sum of the asked filters, dB
    ResponseCurve box {};        // sum of the same filters as the box will have them
    float largestDifferenceDb = 0;   // max |requested - box| over 20 Hz .. 20 kHz
    int largestDifferencePoint = -1; // where (-1: no difference at all)
    // Per plan row: the largest difference of that filter alone (0 for a row
    // that is not applied).
    std::vector<float> rowDifferenceDb;
};

EqPreview ComputeEqPreview(const EqPlan& plan);

// The curve of one applied row, as asked (asked = true) or as the box has it.
// Rows that are not applied give a flat curve.
void EqRowCurve(const EqPlanRow& row, bool asked, ResponseCurve& curve);

// A second-order high-pass or low-pass section with pair quality q placed at
// frequencyHz, built like the graph's crossover pairs.
void SecondOrderCrossoverCurve(ResponseCurve& curve, bool highPass, int frequencyHz, float q);

// Frequency (Hz) of graph point k, for drawing and tables.
double EqPreviewFrequencyOfPoint(int k);
