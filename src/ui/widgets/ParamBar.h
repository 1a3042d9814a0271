#pragma once
// A track bar: a painted slider whose position is a parameter index.
// setValue() raises valueChanged only when the position changes, as the
// change handlers expect.

#include <QSlider>

class ParamBar : public QSlider {
    Q_OBJECT
public:
    ParamBar(Qt::Orientation orientation, int min, int max, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
