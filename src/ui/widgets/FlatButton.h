#pragma once
// The painted button every skinned button of the windows is made of: tab and
// selector buttons, pane buttons, two-button choices, link buttons, input
// buttons, band-strip buttons and the small drop-down buttons.  "Marked" is
// its pressed image (the chosen member of a group); the caption colour can
// be set (selector captions, "断开" in orange).
//
// StateButton is a FlatButton with an on/off state of its own that its look
// follows: phase buttons, the EQ bypass button and indicators; Tab reaches it.
//
// A change of the on look is reported to assistive technology; a button
// with the keyboard focus shows a plain focus frame.

#include <QAbstractButton>
#include <QColor>

class FlatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FlatButton(const QString& caption = QString(), QWidget* parent = nullptr);

    bool isMarked() const { return m_marked; }
    // The on look (marked, or a state button in its on state): what a
    // reader hears as "checked".
    bool isOn() const { return lookOn(); }
    void setMarked(bool on);
    // Inactive look (band-strip buttons that are not the pressed one).
    bool isInactive() const { return m_inactive; }
    void setInactive(bool on);
    void setCaptionColor(const QColor& c);
    QColor captionColor() const { return m_captionColor; }
    void resetCaptionColor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(12, 12); }

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual bool lookOn() const { return m_marked; }

private:
    bool m_marked = false;
    bool m_inactive = false;
    QColor m_captionColor;
};

class StateButton : public FlatButton {
    Q_OBJECT
public:
    // onState: the state that shows the "on" image (1 for phase and bypass,
    // 0 for indicators, whose state holds the inverse of the stored value).
    explicit StateButton(const QString& caption = QString(), QWidget* parent = nullptr, int onState = 1);

    // Sets the state (0 or 1) and repaints.
    void setState(int state);
    // The same from the text "0" / "1" (anything else is 0).
    int state() const { return m_state; }
    // Group 11 / 14 toggle: 1 becomes 0, 0 becomes 1; returns the new state.
    int toggle();

protected:
    bool lookOn() const override;

private:
    int m_state = 0;
    int m_onState = 1;
};
