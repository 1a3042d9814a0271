#pragma once
// Fits a band strip's scroll box to the room its group has: where the whole
// strip fits, the box shows every band and the two scroll buttons are hidden
// (there is nothing to scroll to); where it does not, the box shows its
// usual number of columns and the buttons are back.  Follows every resize
// of the group.

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

class StripFit : public QObject {
public:
    // `narrowWidth`: the box's width when the strip does not fit.
    StripFit(QWidget* group, QAbstractScrollArea* box, QWidget* strip, int narrowWidth, QWidget* leftButton,
             QWidget* rightButton);

    // Whether the whole strip shows (the buttons are hidden).
    bool wholeStripShown() const { return m_whole; }
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_group;
    QPointer<QAbstractScrollArea> m_box;
    QPointer<QWidget> m_strip;
    int m_narrowWidth;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    bool m_whole = false;
};
