#pragma once
// A small clickable label: the band type labels "BP", "P", "LS", "HS" and the
// band point labels.  Its background shows whether it is the chosen one.
//
// For assistive technology a label marked as a choice (the type labels) is a
// radio button, checked while it is the chosen one; the others read as text.
// A change of the chosen look is reported; with the keyboard focus the label
// shows a plain focus frame.

#include <QColor>
#include <QLabel>

class ChoiceLabel : public QLabel {
    Q_OBJECT
public:
    explicit ChoiceLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setFace(const QColor& background);
    QColor face() const { return m_face; }
    // Whether the face is a chosen one (type label or highlighted point).
    bool isChosen() const;
    // A label the user picks a value with (a band type label): Tab reaches
    // it and Space picks it.
    void setChoice(bool on);
    bool isChoice() const { return m_choice; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face;
    bool m_choice = false;
};
