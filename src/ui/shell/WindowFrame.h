#pragma once
// Moving and resizing the borderless main window.  A press on a control
// belongs to the control: buttons, bars, edits, lists, every widget that
// takes the focus by a click and every label or picture with a handler on
// its clicks (IsPressControl).  On any other spot a left press inside a
// 10-pixel resize band (HitTestFrame) resizes the window, and a left press
// that no child took drags it.  Both ask the window system first
// (QWindow::startSystemMove / startSystemResize) and do it by hand when the
// platform cannot.  The cursor shows the band under it.

#include "ui/shell/FrameGeometry.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

class QMouseEvent;
class QWidget;

// Whether a press on `w` is the widget's own (see above).
bool IsPressControl(const QWidget* w);
// The control under `local` (window coordinates) that owns a press there, or
// null when the spot is free.
QWidget* ControlUnder(QWidget* window, QPoint local);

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
