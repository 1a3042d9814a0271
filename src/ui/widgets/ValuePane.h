#pragma once
// A status pane: the value text beside a track bar.  Its binding
// (BoundControl) holds the ValueKind that ApplyControlValue formats with.
//
// For assistive technology the pane reads its parameter name as its name
// and its text as its value; setText reports a new text as a value change.

#include <QLabel>

class ValuePane : public QLabel {
    Q_OBJECT
public:
    explicit ValuePane(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(62, 18); }

    // QLabel::setText, and a value-change event when the text changed.
    void setText(const QString& text);
};
