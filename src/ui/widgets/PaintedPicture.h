#pragma once
// The pictures of the main window, painted rather than loaded: the logo of
// the title strip, the picture of the upper band and the two link pictures
// (not connected / connected).  A double click is reported (the connected
// picture toggles the command entry).

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

// The small pictures on the channel and pane buttons, drawn with lines of
// fractional width so that they stay sharp at any scale.
enum class Glyph { Music, DynamicEq, Mic, Effect, Speaker, Sub, Hint, Rec, Aux, System, Save, Input };
void PaintGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& color);

class PaintedPicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Logo, Band, Unlinked, Linked };
    explicit PaintedPicture(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void paintLogo(class QPainter& p);
    void paintBand(class QPainter& p);
    void paintLink(class QPainter& p, bool linked);

    Kind m_kind;
};
