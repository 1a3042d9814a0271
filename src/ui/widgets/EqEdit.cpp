#include "ui/widgets/EqEdit.h"

#include "ui/widgets/Palette.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EqEdit::EqEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, UiColors::Field);
    pal.setColor(QPalette::Text, UiColors::Text);
    setPalette(pal);
    setMinimumWidth(50);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
}

EqEdit::KeyAction EqEdit::Classify(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Keys are told by their code first: under X11 Delete carries the text
    // "\x7f" and Backspace "\b", which are no characters for the text.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return KeyAction::Step;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAction::Enter;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return KeyAction::Edit;
    case Qt::Key_Home:
    case Qt::Key_End:
        return KeyAction::Move;
    default:
        break;
    }
    const QKeyCombination combination(modifiers & ~Qt::KeypadModifier, Qt::Key(key));
    const auto is = [combination](QKeySequence::StandardKey k) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(k);
        for (const QKeySequence& s : bindings)
            if (s.count() == 1 && s[0] == combination)
                return true;
        return false;
    };
    if (is(QKeySequence::Paste))
        return KeyAction::Paste;
    if (is(QKeySequence::Cut))
        return KeyAction::Edit;
    if (is(QKeySequence::SelectAll) || is(QKeySequence::Copy))
        return KeyAction::Move;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyAction::Ignore;
    if (text.isEmpty() || !text.at(0).isPrint())
        return KeyAction::Ignore;
    if (text.size() == 1 && IsAllowedCharacter(text.at(0)))
        return KeyAction::Character;
    return KeyAction::Drop;
}

bool EqEdit::IsHistoryKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers m = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((key == Qt::Key_Z && (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)))
        || (key == Qt::Key_Y && m == Qt::ControlModifier))
        return true;
    const QKeyCombination combination(m, Qt::Key(key));
    for (QKeySequence::StandardKey k : {QKeySequence::Undo, QKeySequence::Redo})
        for (const QKeySequence& s : QKeySequence::keyBindings(k))
            if (s.count() == 1 && s[0] == combination)
                return true;
    return false;
}

bool EqEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsHistoryKey(key->key(), key->modifiers())) {
            key->ignore();  // the window's shortcut takes it
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsHistoryKey(key->key(), key->modifiers())) {
            key->ignore();  // nothing to undo: not the text's undo either
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EqEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    m_wholeSelected = false;
    if (event->button() != Qt::LeftButton)
        return;
    emit clicked();
    // The click handler shows the value again; then the whole text is
    // selected, so typing replaces it instead of being appended to "Hz".
    selectAll();
    m_pressAt = event->position().toPoint();
    m_wholeSelected = true;
}

void EqEdit::mouseMoveEvent(QMouseEvent* event)
{
    // A hand that trembles during the click keeps the whole text selected;
    // a real drag selects part of it as usual.
    if (m_wholeSelected && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        event->accept();
        return;
    }
    m_wholeSelected = false;
    QLineEdit::mouseMoveEvent(event);
}

void EqEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void EqEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (Classify(key, event->modifiers(), event->text())) {
    case KeyAction::Step:
        emit arrowKey(key);
        event->accept();
        return;
    case KeyAction::Enter:
        emit typed();
        emit enterPressed();
        event->accept();
        return;
    case KeyAction::Edit:
        QLineEdit::keyPressEvent(event);
        event->accept();
        emit typed();
        return;
    case KeyAction::Move:
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    case KeyAction::Paste:
        pasteAllowed();
        event->accept();
        emit typed();
        return;
    case KeyAction::Character:
        emit typed();
        QLineEdit::keyPressEvent(event);
        return;
    case KeyAction::Drop:
        emit typed();
        event->ignore();  // dropped; the window's letter shortcuts saw it already
        return;
    case KeyAction::Ignore:
        event->ignore();
        return;
    }
}

void EqEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method (a Chinese one in full-width mode, say) commits text
    // without key presses: keep only the characters a key may type, and
    // show no composition.
    QString kept;
    for (QChar c : event->commitString())
        if (IsAllowedCharacter(c))
            kept += c;
    if (!event->commitString().isEmpty())
        emit typed();
    QInputMethodEvent filtered;
    filtered.setCommitString(kept);
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void EqEdit::pasteAllowed()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString kept;
    for (QChar c : clipboard ? clipboard->text() : QString())
        if (IsAllowedCharacter(c))
            kept += c;
    insert(kept);
}

void EqEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit left();
}
