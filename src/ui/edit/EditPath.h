#pragma once
// The edit path of the channel panels: a control's value is stepped,
// clamped to its kind and shown, then enters the editor through
// EditorContext::applyEdit at the selected channel's device address with its
// origin (User for a gesture: stored, shown and written to the box).
//
//   track bar / gain bar / spin / edit text --> ApplyControlValue --> applyEdit
//   combo item, button state ----------------> applyEdit
//   link buttons ----------------------------> SetLinkState (one applyEdit with the copy)
//
// Step codes: 0 set, 1 one step up, 11 one step down.

#include "editor/ParameterEdit.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

class ChannelPanels;
class QWidget;

class ParamBar;
class ValuePane;

inline constexpr int kStepSet = 0;
inline constexpr int kStepUp = 1;
inline constexpr int kStepDown = 11;

class EditPath {
public:
    explicit EditPath(ChannelPanels& panels);

    // The value x for `control`.  An origin that goes to the box takes x as
    // entered (stepped, clamped to the kind and its limits) and applies it;
    // Refresh and Box show x as the images hold it and highlight its band.
    void ApplyControlValue(QWidget* control, int step, EditOrigin origin, double x);
    // Shows a value of the images on an edit or pane while the view is
    // refreshed: no band is highlighted, nothing is sent.
    void showValue(QWidget* control, int value);
    // The text of the current edit, stepped; origin Refresh normalises the
    // text and the images without writing to the box (a click on an edit).
    void CommitEditText(int step, EditOrigin origin = EditOrigin::User);
    int ResolveQSlot(int address) const;
    // Band type / trigger combo box changed to item v (the box is the sender).
    // Only an origin that goes to the box stores and sends it.
    void BandTypeChange(QWidget* box, int v, EditOrigin origin);
    // A new link state s for the panel on screen (LeftBtn 0, SameBtn 1, RightBtn 2).
    void SetLinkState(int s);
    // What linking or unlinking copies from channel A onto B of `module`
    // (0 music, 3 microphones, 8 main, 12 surround): the store's values,
    // with `pending` taken as already applied.
    QList<ParameterEdit> CopyChannelSettings(int module, const ParameterEdit& pending) const;
    void ClampVolumeBars(ParamBar* normalBar, ParamBar* startBar, ParamBar* maxBar, int which, ValuePane* pane);

    // A user edit of the parameter a control is bound to (its template
    // address), at the selected channel's device address.
    void editBound(int shownAddress, int value, EditOrigin origin = EditOrigin::User);
    void editBound(const QList<ParameterEdit>& shown, EditOrigin origin = EditOrigin::User);

    // Edit state of the widgets.
    QLineEdit* currentEdit() const { return m_currentEdit; }
    void setCurrentEdit(QLineEdit* e);
    void setCurrentEditToPlaceholder();
    bool currentIsPlaceholder() const;
    QString SavedEditText;
    bool typed = false;  // a key went into an EQ edit since it was last committed

private:
    // How x is taken: as entered by the user (stepped, clamped) or as the
    // images hold it.
    enum class ValueEntry { Entered, Shown };
    enum class BandMark { Highlight, Leave };
    void applyValue(QWidget* control, int step, double x, ValueEntry entry, EditOrigin origin, BandMark mark);

    ChannelPanels& m_panels;
    QPointer<QLineEdit> m_currentEdit;
};
