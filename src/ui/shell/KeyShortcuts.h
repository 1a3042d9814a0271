#pragma once
// The keyboard and wheel shortcuts of the main window, seen before the
// widget that has the focus (an event filter on the application):
//   Q / A   music master volume (SysMusNormalVolBar) one up / down
//   W / S   microphone master volume (SysMicNormalVolBar)
//   E / D   effect master volume (SysEffNormalVolBar)
//   P       pauses / resumes the live spectrum of the graph
// They act on key codes, so either case works, also while an EQ edit box
// has the focus (the box drops the letter itself).  They do NOT act while
// any other text field has the focus - host and port, mode names, the
// command line, passwords - so that typing a name never moves a volume.
// The bars clamp to their range; their change handlers send the value.
//
// Wheel: while an EQ edit was clicked since the last channel change
// (WheelStepArmed), a wheel turn anywhere over the main window steps the
// current edit one step up or down and is consumed; otherwise the wheel is
// left to the widget under the mouse.

#include <QObject>
#include <QPointer>

#include "ui/graph/GraphImage.h"

class ChannelPanels;
class GraphImage;  // (complete in the .cpp)
class QWidget;

class KeyShortcuts : public QObject {
    Q_OBJECT
public:
    KeyShortcuts(ChannelPanels& panels, QWidget* window, QObject* parent = nullptr);
    void setGraph(GraphImage* graph) { m_graph = graph; }

    // The letter key acts while `focus` has the keyboard focus.
    static bool LettersAllowedWith(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(QObject* o) const;
    bool handleKey(int key);
    void stepBar(int source, int delta);  // the normal volume of a source: music, mic, effect

    ChannelPanels& m_panels;
    QPointer<QWidget> m_window;
    QPointer<GraphImage> m_graph;
};
