#pragma once
// A combo box as the panels use it: band type boxes, crossover type boxes,
// link boxes, the input source box.  Changes made by the program raise
// currentIndexChanged like the user's, as the change handlers expect.
// setItemOrNone() selects no item for an index outside the list.
// Assistive technology reads its accessible name (the parameter) as its
// name and the chosen item as its value.

#include <QComboBox>

class TypeBox : public QComboBox {
    Q_OBJECT
public:
    explicit TypeBox(QWidget* parent = nullptr);
    void setItemOrNone(int index);
    QSize sizeHint() const override;
};
