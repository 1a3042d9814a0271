#pragma once
// The column right of the pages (AdvPanel1): the spectrum buttons
// (PinPuGroupBox, shown by the view refresh on the AUX second page only)
// above the plot, the plot panel AdvPanel2 with the graph image (Image1,
// its markers and EQlabel), the axis labels EQLabelY0..10 / EQLabelX11..20,
// and the EQ bypass group (EQPassGrop: EQResetBtn, MusEQAllpassBtn,
// EQPassLabel) below it.  It owns the 10 ms timer of the spectrum (Timer1),
// the point editing, its keyboard (GraphKeyboard) and the sound capture.  The graph follows edits through
// the editor's signal, not through this timer.

#include <QWidget>

#include <array>

class AudioCapture;
class ChannelPanels;
class GraphImage;
class GraphKeyboard;
class GraphPointEditing;
class QGroupBox;
class QLabel;
class QTimer;
class StateButton;

class GraphArea : public QWidget {
    Q_OBJECT
public:
    GraphArea(ChannelPanels& panels, QWidget* parent = nullptr);
    ~GraphArea() override;

    GraphImage* graph() const { return m_graph; }
    QWidget* graphPanel() const { return m_graphPanel; }
    GraphPointEditing& pointEditing() { return *m_editing; }
    GraphKeyboard& keyboard() { return *m_keyboard; }
    QTimer* timer() const { return m_timer; }
    AudioCapture* capture() const { return m_capture; }
    // Places the graph: r is the area of the plot with its labels; the
    // spectrum buttons sit in its top strip, the bypass group below it.
    void setGraphRect(const QRect& r);

    // Start-up: the sound capture starts (its failure clears the device
    // flag), presses on markers act, and - unless runTimer is false, as in
    // tests that tick by hand - Timer1 runs every 10 ms.
    void startUp(bool runTimer = true, bool startCapture = true);
    // One tick of Timer1: the spectrum's analysis and drawing.
    void tick();

public slots:
    void PinPPBtnClick();
    void PinDCFBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeAxisLabels();
    void graphResized();

    ChannelPanels& m_panels;
    QWidget* m_graphPanel = nullptr;
    GraphImage* m_graph = nullptr;
    GraphPointEditing* m_editing = nullptr;
    GraphKeyboard* m_keyboard = nullptr;
    QGroupBox* m_spectrum = nullptr;
    QGroupBox* m_bypass = nullptr;
    StateButton* m_spectrumButton = nullptr;
    StateButton* m_floorButton = nullptr;
    std::array<QLabel*, 11> m_levelLabels {};
    std::array<QLabel*, 10> m_frequencyLabels {};
    QTimer* m_timer = nullptr;
    AudioCapture* m_capture = nullptr;
    bool m_started = false;
};
