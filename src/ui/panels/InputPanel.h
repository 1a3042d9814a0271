#pragma once
// The input panel TForm6 ("输入面板" / "Input Panel"): a second view of the
// music input source and the music input gain.  The six source buttons are
// the table's panelInputButtons and share the main window's handler; a move
// of the gain bar moves the main window's MusGain1Bar (which shows, stores
// and sends) and reports gainMoved(); the main window's gain is mirrored
// here through the handlers' musicGainShown().

#include "ui/panels/FloatingPanel.h"

#include <array>

class ChannelPanels;
class FlatButton;
class ParamBar;
class ValuePane;

class InputPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit InputPanel(ChannelPanels& panels, QWidget* parent = nullptr);

    ParamBar* gainBar() const { return m_gainBar; }    // MusGain1Bar of this panel
    ValuePane* gainPane() const { return m_gainPane; } // MusGain1Edit of this panel
    FlatButton* inputButton(int source) const;

    // Shows a gain position and its text without reporting a move.
    void showGain(int position, const QString& text);

signals:
    void gainMoved(int position);

private slots:
    void onGainChanged(int position);

private:
    ParamBar* m_gainBar = nullptr;
    ValuePane* m_gainPane = nullptr;
    ParamBar* m_mainBar = nullptr;     // the main window's MusGain1Bar
    ValuePane* m_mainPane = nullptr;   // the main window's MusGain1Edit
    std::array<FlatButton*, 6> m_inputs {};
};
