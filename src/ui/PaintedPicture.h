#pragma once
// The pictures of the main window, painted rather than loaded: the logo of
// the title strip, the picture of the upper band and the two link pictures
// (not connected / connected).  A double click is reported (the connected
// picture toggles the command entry).

#include <QWidget>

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
