#pragma once
// An EQ edit box (frequency, gain, Q, AUX gain limits): a small line edit
// that reports clicks, arrow keys, typing, Enter and leaving to the panel
// handlers.  It keeps only Backspace, Enter, "-", "." and the digits of what
// is typed (pasted text included); every other character is dropped.

#include <QLineEdit>

class EqEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EqEdit(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(58, 20); }

    static bool IsAllowedCharacter(QChar c) { return c.isDigit() || c == u'-' || c == u'.'; }

signals:
    void clicked();
    void arrowKey(int key);   // Qt::Key_Up, Key_Down, Key_Left, Key_Right
    void typed();             // a key went into the edit (or was dropped by the filter)
    void enterPressed();
    void left();              // the edit lost the focus

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QString& text);
};
