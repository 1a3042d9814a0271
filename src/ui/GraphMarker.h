#pragma once
// One point marker of the EQ graph (EP1..EP20, HPF, LPF): a small picture
// over the graph image whose Tag is its slot 0..21.  It reports presses,
// moves and releases (in its own coordinates) to the point editing.

#include <QImage>
#include <QWidget>

class GraphMarker : public QWidget {
    Q_OBJECT
public:
    GraphMarker(int slot, QWidget* parent = nullptr);
    int slot() const { return m_slot; }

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
    int m_slot;
    QImage m_picture;
};

// Object name of the marker of a slot: "EP1".."EP20", "HPF", "LPF".
QString MarkerName(int slot);
