#pragma once
// The view follows the images: choosing the panel and the channel behind it
// (SelectPanel), marking button groups (SetButtonGroupState), loading
// ViewImage from ParameterStore through the channel mapping
// (LoadViewImage), pushing ViewImage into every bound control
// (RefreshControls), EQ resets (ResetEqBands) and the enabling of the
// output panel (SetModuleControlsEnabled).

#include <QLineEdit>
#include <QPointer>

class ChannelPanels;

class QWidget;

inline constexpr int kAllModules = 100;
// The empty page of the function tabs, for channels without sub-channels
// and for the connection page.
inline constexpr int kNoFunctionPage = 7;

class ViewRefresh {
public:
    explicit ViewRefresh(ChannelPanels& panels);

    int SelectPanel(int tab);
    int SetButtonGroupState(QWidget* control, int group);
    void LoadViewImage();
    void RefreshControls(int module);
    void ResetEqBands(int module);
    void SetModuleControlsEnabled(int enable, int which);
    // Hides whichever floating panel is visible and restores its pane button.
    void ClosePanels();

    // The usual sequence after a link, scene or language change: select the
    // panel on screen again, refresh its module, redraw its curves.
    void reselectAndRefresh();

    // Shows a value the box reported on its own on a bar and its pane.
    void showPitch(class ParamBar* bar, int value) { showBar(bar, value); }

    // First-connection check of the lock screen (run after a refresh).
    void checkLockScreen();
    bool lockScreenVisible() const;

    QLineEdit* highlightedEdit() const { return m_highlighted; }
    void setHighlightedEdit(QLineEdit* e) { m_highlighted = e; }

private:
    int highlightBand(QWidget* control, int kind);
    void showBar(class ParamBar* bar, int value);
    void writeLinkCaptions(int tab);
    void writeLevelCaptions();
    void refreshModeLists();
    void refreshInputs();

    ChannelPanels& m_panels;
    QPointer<QLineEdit> m_highlighted;
};
