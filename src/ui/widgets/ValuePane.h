#pragma once
// A status pane: the value text beside a track bar.  Its Hint holds the
// ValueKind that ApplyControlValue formats with.

#include <QLabel>

class ValuePane : public QLabel {
    Q_OBJECT
public:
    explicit ValuePane(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(62, 18); }
};
