#pragma once
// Dragging the point markers of the EQ graph: a left drag moves a band's
// frequency and gain (a crossover's frequency only), a right press selects
// the band's Q edit and a horizontal right drag steps it.  Every change goes
// through the edit path (ApplyControlValue / CommitEditText, which enter the
// editor through applyEdit); the graph never writes a parameter itself.  A
// drag is one gesture of the editor context, from the press to the release.
//
// Blocking conditions: (a) the AUX page shows no tab of AuxPageCtrol - the
// markers do not react; (b) the output page while the music mode is Auto -
// the output markers cannot be edited.

#include "graph/GraphGeometry.h"

#include <QObject>
#include <QPoint>

class ChannelPanels;
class GraphImage;
class GraphMarker;

class GraphPointEditing : public QObject {
    Q_OBJECT
public:
    GraphPointEditing(ChannelPanels& panels, GraphImage& image, QObject* parent = nullptr);

    // Steps and limits from the image size (start-up and every resize).
    void computeDragParameters();
    const DragSteps& steps() const { return m_steps; }

    ~GraphPointEditing() override;

    // The main window has finished showing (presses act from then on).
    void setWindowReady(bool ready) { m_ready = ready; }

    bool dragging() const { return m_dragging; }
    bool qMode() const { return m_qMode; }
    int markerSlot() const { return m_markerSlot; }

    // The commit of the values of the last drag move.
    void commit();

    // EP1MouseDown / EP1MouseMove / EP1MouseUp.  Qt sends the move and the
    // release to the marker that took the press: a right drag steps the Q
    // through markerMoved and a right release ends Q mode there.
    void markerPressed(GraphMarker* marker, Qt::MouseButton button, QPoint pos);
    void markerMoved(GraphMarker* marker, Qt::MouseButtons buttons, QPoint pos);
    void markerReleased(GraphMarker* marker, Qt::MouseButton button, QPoint pos);
    // Image1MouseMove / Image1MouseUp (image coordinates).  A right release
    // ends Q mode and gives the wheel back to the band's frequency edit.
    void imageMoved(Qt::MouseButtons buttons, QPoint pos);
    void imageReleased(Qt::MouseButton button);
    // EQlabelMouseUp (EQlabel and EQPassLabel).
    void labelReleased();

    // The keyboard's way to the same edits.  choosePoint makes a point the
    // chosen one as a left press on its marker does (a band's frequency edit
    // becomes the current edit; a crossover shows its label) without
    // dragging.  stepPoint moves the point by whole steps of its controls -
    // frequency index, gain index, Q index - through the drag's commit (the
    // Q through its edit), under the same blocking conditions and page rules
    // as a drag; false when nothing could move.
    bool choosePoint(int slot);
    bool stepPoint(int slot, int frequencySteps, int gainSteps, int qSteps);
    // Which ways the point of `slot` may move on the page on screen now.
    struct Moves {
        bool horizontal = false;
        bool vertical = false;
        bool q = false;
    };
    Moves movesOf(int slot) const;

private:
    int pageIndex() const;
    bool blockedA() const;
    bool blockedB() const;
    void setDragging(bool on);
    // Makes the band's edit of `field` (1 frequency, 3 Q) the current edit
    // as a click on it would.
    void selectBandEdit(int slot, int field);
    // The template address of field `field` of the band a band marker
    // stands for (the number on its point label); 0 when there is none.
    int bandFieldAddress(int slot, int field) const;
    // The page rules of a drag for a marker slot: whether it moves
    // horizontally, vertically, and whether the bypass notice stops it.
    void pageRule(int slot, int page, bool* horizontal, bool* vertical, bool* checked) const;
    // The gesture of the editor context a press opens and a release closes.
    void openGesture();
    void closeGesture();

    ChannelPanels& m_panels;
    GraphImage& m_image;
    DragSteps m_steps;
    bool m_ready = false;
    bool m_dragging = false;
    bool m_qMode = false;
    bool m_inGesture = false;
    int m_markerSlot = -1;
    int m_editedSlot = -1;
    QPoint m_press;
    float m_frequency = 0;
    float m_gain = 0;
    float m_frequencyIndex = 0;
    float m_gainIndex = 0;
    float m_committedFrequency = 0;
    float m_committedGain = 0;
};
