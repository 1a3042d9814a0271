/*
 * Renders a point marker into a transparent ARGB image. The painter first draws an antialiased
 * filled disc with a white outline, and then the label is stamped pixel by pixel from the built-in
 * glyph table. Slots from 20 up get the larger size, a thicker ring, a green fill (20) or a purple
 * one, and a letter at double scale. Lower slots get a blue disc and the number slot + 1.
 */
#include "graph/MarkerPicture.h"

#include <QPainter>

#include <string>
#include <string_view>

namespace {

// 3 x 5 glyphs, one row per entry, bit 2 the left column.
struct Glyph {
    char c;
    unsigned char rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'H', {5, 5, 7, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'P', {6, 5, 6, 4, 4}},
};

void DrawText(QImage& img, std::string_view text, int scale, QRgb color)
{
    // Each character takes 3 columns plus a 1-column gap, minus the gap after the last one. Two
    // digits at scale 1 are 2 * 4 - 1 = 7 pixels wide, so in a 16-pixel image they start at (16 -
    // 7) / 2 = 4.
    const int w = int(text.size()) * 4 * scale - scale;
    const int h = 5 * scale;
    const int left = (img.width() - w) / 2;
    const int top = (img.height() - h) / 2;
    for (size_t n = 0; n < text.size(); ++n) {
        for (const Glyph& g : kGlyphs) {
            // A character missing from the table leaves a blank cell but still takes its width.
            if (g.c != text[n])
                continue;
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if (g.rows[r] & (4 >> c))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                img.setPixel(left + int(n) * 4 * scale + c * scale + dx, top + r * scale + dy, color);
        }
    }
}

} // namespace

int MarkerSize(int slot) { return slot >= 20 ? kCrossoverMarkerSize : kBandMarkerSize; }

QImage MarkerPicture(int slot)
{
    const int s = MarkerSize(slot);
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (slot >= 20) {
            p.setPen(QPen(QColor(255, 255, 255), 2));
            p.setBrush(slot == 20 ? QColor(30, 140, 90) : QColor(150, 60, 170));
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 220), 1));
            p.setBrush(QColor(40, 164, 226));
        }
        p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    }
    const QRgb white = qRgba(255, 255, 255, 255);
    if (slot >= 20) {
        DrawText(img, slot == 20 ? "H" : "L", 2, white);
    } else {
        const std::string number = std::to_string(slot + 1);
        DrawText(img, number, 1, white);
    }
    return img;
}
