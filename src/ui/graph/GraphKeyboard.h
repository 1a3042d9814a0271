#pragma once
// The EQ graph from the keyboard.  Ctrl+G anywhere in the main window gives
// the graph image the keyboard focus (Ctrl: the plain letters are the
// volume and spectrum keys, the digits belong to the EQ edits).  While the
// image has the focus:
//   Tab / Shift+Tab        next / previous point: the bands, then HPF and
//                          LPF where the page has them, wrapping
//   1..9, 0                band 1..9, 10;  Alt+1..Alt+9, Alt+0: band 11..20
//   Left / Right           frequency one step down / up
//   Up / Down              gain one step up / down (Shift: ten steps for
//                          these four)
//   + or =, -              Q one step up / down (the keypad's keys too)
//   Esc, Ctrl+Tab          the focus goes back to the control that had it
//                          before the graph (after a click on a point: that
//                          band's frequency edit)
// The chosen point is the graph's one (GraphImage::chosenSlot): choosing
// from the keyboard is a left press on the marker without the drag.  Each
// step goes through the point editing, the same commit as a drag, so the
// box gets it through the link; a key held down is one gesture of the
// editor (one history step per hold, like a drag).  A point that has no
// gain or Q, or that the page does not let move, ignores those keys.
//
// Assistive technology hears the chosen point as the focused child of the
// graph and a value change after every step.

#include <QObject>
#include <QPointer>

class ChannelPanels;
class GraphImage;
class GraphPointEditing;
class QKeyEvent;
class QShortcut;
class QWidget;

class GraphKeyboard : public QObject {
    Q_OBJECT
public:
    GraphKeyboard(ChannelPanels& panels, GraphImage& image, GraphPointEditing& editing, QObject* parent = nullptr);
    ~GraphKeyboard() override;

    QShortcut* focusShortcut() const { return m_shortcut; }
    // Gives the image the focus and makes sure a point is chosen.
    void focusGraph();
    // The graph's tooltip, name and description in the language in force.
    void translate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* key);
    bool isGraphKey(const QKeyEvent* key) const;
    // The visible points in Tab order.
    QList<int> points() const;
    void choose(int slot);
    void chooseNext(int direction);
    void step(int frequencySteps, int gainSteps, int qSteps, const QKeyEvent* key);
    void leave();
    void openHold(int key);
    void closeHold();
    void reportFocus();

    ChannelPanels& m_panels;
    GraphImage& m_image;
    GraphPointEditing& m_editing;
    QShortcut* m_shortcut = nullptr;
    QPointer<QWidget> m_returnTo;
    // Why the graph took the focus last.  Choosing a point passes the focus
    // through the band's edit and back for "other" reasons; such a pass is
    // neither a place to return to nor news for a screen reader.
    Qt::FocusReason m_focusInReason = Qt::NoFocusReason;
    int m_heldKey = 0;       // the key whose hold is the open gesture
};
