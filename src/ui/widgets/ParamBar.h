#pragma once
// A track bar: a painted slider whose position is a parameter index.
// setValue() raises valueChanged only when the position changes, as the
// change handlers expect.
//
// For assistive technology the bar is a slider with its position, range and
// step; the value it reads out is the value text the bar stands for ("4.4dB",
// "1000Hz"), given by setValueText, else the position.  A position change
// sends a value-change event.  Tab reaches it (a click does not take the
// focus); with the focus it shows a plain focus frame.

#include <QSlider>

#include <functional>

class ParamBar : public QSlider {
    Q_OBJECT
public:
    using ValueText = std::function<QString(int position)>;

    ParamBar(Qt::Orientation orientation, int min, int max, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    void setValueText(ValueText text) { m_valueText = std::move(text); }
    // The value as a reader hears it.
    QString valueText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    ValueText m_valueText;
};
