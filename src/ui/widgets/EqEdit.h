#pragma once
// An EQ edit box (frequency, gain, Q, AUX gain limits): a small line edit
// that reports clicks, arrow keys, typing, Enter and leaving to the panel
// handlers.
//
// Keys: the ASCII digits "0".."9", "-" and "." are the only characters that
// go into the text (typed, pasted or committed by an input method); every
// other character is dropped (the window's letter shortcuts still see it).
// Backspace and Delete remove text, Home and End move the cursor, Enter
// commits.  The arrows step the value (reported as arrowKey: in a frequency
// edit Left/Right the frequency and Up/Down the band's gain, in a gain edit
// the other way round, in a Q edit all four the Q), which writes the new
// value into the text.
//
// A click selects the whole text, so what is typed next replaces the value.
//
// The edit history's keys (Ctrl+Z undo; Ctrl+Y and Ctrl+Shift+Z redo) are
// not the edit's: they reach the window's Edit menu while the edit has the
// focus, and the edit's own text undo never runs.

#include <QLineEdit>

class EqEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EqEdit(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(58, 20); }

    static bool IsAllowedCharacter(QChar c)
    {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    }

    // What a key press does in an EQ edit.
    enum class KeyAction {
        Step,       // an arrow: steps the value (arrowKey)
        Enter,      // Return / Enter: commits the text
        Edit,       // Backspace, Delete, Cut: changes the text
        Move,       // Home, End, Select all, Copy: cursor and selection only
        Paste,      // keeps only the allowed characters of the clipboard
        Character,  // an allowed character goes into the text
        Drop,       // a character that is not allowed: dropped
        Ignore,     // no text and no use here (Escape, F-keys, Shift, ...)
    };
    static KeyAction Classify(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    // Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z (and the platform's undo and redo keys).
    static bool IsHistoryKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void clicked();
    void arrowKey(int key);   // Qt::Key_Up, Key_Down, Key_Left, Key_Right
    void typed();             // a key went into the edit (or was dropped by the filter)
    void enterPressed();
    void left();              // the edit lost the focus

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void pasteAllowed();

    QPoint m_pressAt;
    bool m_wholeSelected = false;  // the last left press selected everything
};
