#pragma once
// The view follows the images: choosing the panel and the channel behind it
// (SelectPanel), marking the button groups (one function per group family),
// loading
// ViewImage from ParameterStore through the channel mapping
// (LoadViewImage), pushing ViewImage into every bound control
// (RefreshControls), EQ resets (ResetEqBands) and the enabling of the
// output panel (SetModuleControlsEnabled).

#include "model/PanelIds.h"

#include <QLineEdit>
#include <QPointer>

class ChannelPanels;
class FlatButton;
class StateButton;
class QWidget;

inline constexpr int kAllModules = 100;
// The empty page of the function tabs, for channels without sub-channels
// and for the connection page.
inline constexpr int kNoFunctionPage = 7;

class ViewRefresh {
public:
    explicit ViewRefresh(ChannelPanels& panels);

    PanelChoice SelectPanel(int tab);

    // The button groups.  Each marks the chosen member of its group (a
    // control outside the group marks nothing) and returns what it chose.
    // The EQ band of an edit (kind: PanelKind): its point label and the
    // band strip scrolled to it; returns the band.
    int highlightBandOf(QWidget* edit, int kind);
    // A channel tab: selects its panel.
    PanelChoice chooseTab(QWidget* tabButton);
    // A two-state button: toggled; returns its new state (1 on).  A phase
    // button loses its caption.
    int toggleState(StateButton* button);
    int togglePhase(StateButton* button);
    // AutoModeBtn / ManulModeBtn: returns 1 for manual.
    int markOperationMode(QWidget* modeButton);
    // One of a two-button choice (its pair unmarked): returns its index.
    int markChoice(QWidget* button);
    // LeftBtn, SameBtn, RightBtn: returns 1 for SameBtn.
    int markLinkButton(QWidget* button);
    // A band type label: returns its index, -1 when none is chosen.
    int markBandType(QWidget* label);
    // A dynamic EQ trigger button: returns its index.
    int markTrigger(QWidget* button);
    // Echo A, echo B, reverb: returns the effect's module * 256 + page.
    int chooseEffect(QWidget* button);
    // A hint channel selector.
    void chooseHint(QWidget* button);
    // An input button (main window or input panel): returns its source.
    int markInput(QWidget* button);
    // Music EQ or dynamic EQ page: returns the panel address of the page.
    int chooseMusicPage(QWidget* button);
    // Left or right side of the main outputs.
    void markMainSelector(QWidget* button);
    // Center, left or right surround: selects its panel.
    PanelChoice chooseCenterSurround(QWidget* button);
    // Mic A or mic B.
    void markMicSelector(QWidget* button);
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
    void showBar(class ParamBar* bar, int value);
    void writeLinkCaptions(int tab);
    void writeLevelCaptions();
    void refreshModeLists();
    void refreshInputs();

    ChannelPanels& m_panels;
    QPointer<QLineEdit> m_highlighted;
};
