#pragma once
// One point marker of the EQ graph (EP1..EP20, HPF, LPF): a small picture
// over the graph image whose Tag is its slot 0..21.  It reports presses,
// moves and releases (in its own coordinates) to the point editing.
//
// For assistive technology a marker reads the band it stands for as its
// name and the band's values (setValueText) as its value; with the keyboard
// focus it shows a plain focus frame.  A press or release on it leaves the
// keyboard focus with the graph image (GraphKeyboard).

#include <QImage>
#include <QWidget>

#include <functional>

class GraphMarker : public QWidget {
    Q_OBJECT
public:
    GraphMarker(int slot, QWidget* parent = nullptr);
    int slot() const { return m_slot; }

    void setValueText(std::function<QString()> text) { m_valueText = std::move(text); }
    QString valueText() const { return m_valueText ? m_valueText() : QString(); }

signals:
    void pressed(GraphMarker* marker, Qt::MouseButton button, QPoint pos);
    void moved(GraphMarker* marker, Qt::MouseButtons buttons, QPoint pos);
    void released(GraphMarker* marker, Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void focusGraph();

    int m_slot;
    QImage m_picture;
    std::function<QString()> m_valueText;
};

// Object name of the marker of a slot: "EP1".."EP20", "HPF", "LPF".
QString MarkerName(int slot);
