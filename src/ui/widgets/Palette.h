#pragma once
// The colours the painted controls share (0xRRGGBB unless a QColor).

#include <QColor>

namespace UiColors {
inline const QColor Window {75, 76, 80};          // main window background
inline const QColor Panel {52, 54, 60};           // group and page background
inline const QColor Field {28, 30, 34};           // edits, panes, grooves
inline const QColor Text {230, 230, 230};
inline const QColor TextDim {192, 192, 192};      // unchosen selector captions
inline const QColor TextInactive {128, 128, 128}; // inactive band-strip button
inline const QColor Accent {246, 152, 62};        // marked buttons, bar fill
inline const QColor LinkOrange {243, 152, 0};     // "断开" caption of the link button
inline const QColor PointNormal {40, 164, 226};   // band point labels
inline const QColor PointHighlight {226, 40, 40};
inline const QColor TypeChosen {107, 139, 190};   // band type labels
inline const QColor TypeOther {35, 39, 45};
inline const QColor ButtonFace {64, 66, 74};
inline const QColor ButtonMarked {96, 74, 44};
} // namespace UiColors
