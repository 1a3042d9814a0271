#pragma once
// A small clickable label: the band type labels "BP", "P", "LS", "HS" and the
// band point labels.  Its background shows whether it is the chosen one.

#include <QColor>
#include <QLabel>

class ChoiceLabel : public QLabel {
    Q_OBJECT
public:
    explicit ChoiceLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setFace(const QColor& background);
    QColor face() const { return m_face; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_face;
};
