#pragma once
// Moving and resizing the borderless main window.  A left press on a spot
// that is no control (a press that no child took) drags the window; a left
// press inside a 10-pixel resize band (HitTestFrame) resizes it, whatever
// lies under the mouse.  Both ask the window system first
// (QWindow::startSystemMove / startSystemResize) and do it by hand when the
// platform cannot.  The cursor shows the band under it.

#include "ui/FrameGeometry.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

class QMouseEvent;
class QWidget;

class WindowFrame : public QObject {
    Q_OBJECT
public:
    WindowFrame(QWidget* window, std::function<bool()> maximised, QObject* parent = nullptr);

    bool dragging() const { return m_mode != Mode::None; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { None, Move, Resize };
    bool press(QObject* watched, QMouseEvent* e);
    void moveByHand(QPoint global);
    void updateCursor(FrameHit hit);

    QPointer<QWidget> m_window;
    std::function<bool()> m_maximised;
    Mode m_mode = Mode::None;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    bool m_cursorSet = false;
};
