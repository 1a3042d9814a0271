#pragma once
// The keys of the controls that have a shortcut, in their tooltips, in the
// language on screen: the master volume bars (Q/A, W/S, E/D).  The tips
// follow the language switch.  A tooltip another part of the program gave
// the control stays; the key text is added below it.

#include <QObject>
#include <QString>

class ChannelPanels;
class QWidget;

// Adds `keys` to the tooltip of `w` below what it says (or replaces the
// key text this function added before).
void SetShortcutTip(QWidget* w, const QString& keys);
// The key text SetShortcutTip added to `w` (empty: none).
QString ShortcutTipOf(const QWidget* w);

class ShortcutTips : public QObject {
    Q_OBJECT
public:
    ShortcutTips(ChannelPanels& panels, QObject* parent = nullptr);

    // Sets the tips now (the bars are known once the controls are bound).
    void apply();

private:
    void schedule();

    ChannelPanels& m_panels;
    bool m_scheduled = false;
};
