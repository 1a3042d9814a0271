#pragma once
// The edit path of the channel panels: every change the user makes ends as
// a value in ParameterStore at the selected channel's address, the same
// value in ViewImage at the template address, and one write for the box.
//
//   track bar / gain bar / spin / edit text --> ApplyControlValue --> images, SendDatatoMCU
//   combo item, button state ----------------> SendDatatoMCU
//   link buttons ----------------------------> SetLinkState (copy, send, select, refresh)
//
// Step codes: 0 set, 1 one step up, 11 one step down.  Origin: 0 the user
// (sent), 1 shown again from the images (not sent).

#include <QLineEdit>
#include <QPointer>
#include <QString>

class ChannelPanels;
class QWidget;

class ParamBar;
class ValuePane;

inline constexpr int kStepSet = 0;
inline constexpr int kStepUp = 1;
inline constexpr int kStepDown = 11;
inline constexpr int kOriginUser = 0;
inline constexpr int kOriginView = 1;

class EditPath {
public:
    explicit EditPath(ChannelPanels& panels);

    void ApplyControlValue(QWidget* control, int step, int origin, double x);
    void CommitEditText(int step);
    int ResolveQSlot(int address) const;
    // Band type / trigger combo box changed to item v (the box is the sender).
    void BandTypeChange(QWidget* box, int v);
    // A new link state s for the panel on screen (LeftBtn 0, SameBtn 1, RightBtn 2).
    void SetLinkState(int s);
    void CopyChannelSettings(int module);
    void ClampVolumeBars(ParamBar* normalBar, ParamBar* startBar, ParamBar* maxBar, int which, ValuePane* pane);

    // Edit state of the widgets.
    QLineEdit* currentEdit() const { return m_currentEdit; }
    void setCurrentEdit(QLineEdit* e);
    void setCurrentEditToPlaceholder();
    bool currentIsPlaceholder() const;
    QString SavedEditText;
    bool typed = false;  // a key went into an EQ edit since it was last committed

private:
    ChannelPanels& m_panels;
    QPointer<QLineEdit> m_currentEdit;
};
