#pragma once
// Password boxes take digits only: typed keys other than "0".."9",
// Backspace and Enter are dropped, and pasted text keeps its digits only
// (cut to the box's maximum length).  Navigation keys and the clipboard
// shortcuts still work.

#include <QObject>

class QLineEdit;

class DigitEntry : public QObject {
    Q_OBJECT
public:
    // Installs the filter and the validator on `edit` (owned by it); the
    // validator keeps at most maxLength digits.
    static void Apply(QLineEdit* edit, int maxLength);

    // True for a key press the box takes: a digit, Backspace, Enter, or a
    // key without printable text (arrows, Tab, Delete, Ctrl+V).
    static bool Accepts(int key, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
