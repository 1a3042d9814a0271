#pragma once
// A pair of small arrow buttons that step a band field up or down.

#include <QWidget>

class FlatButton;

class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    FlatButton* upButton() const { return m_up; }
    FlatButton* downButton() const { return m_down; }

signals:
    void up();
    void down();

private:
    FlatButton* m_up;
    FlatButton* m_down;
};
