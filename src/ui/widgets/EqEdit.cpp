#include "ui/widgets/EqEdit.h"

#include "ui/widgets/Palette.h"

#include <QClipboard>
#include <QGuiApplication>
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
}

void EqEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void EqEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        emit arrowKey(key);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit typed();
        emit enterPressed();
        event->accept();
        return;
    case Qt::Key_Backspace:
        QLineEdit::keyPressEvent(event);
        emit typed();
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        insertFromMimeData(QString());
        emit typed();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Navigation and editing keys without text (Delete, Home, ...) behave as usual.
        if (key == Qt::Key_Delete || key == Qt::Key_Home || key == Qt::Key_End)
            QLineEdit::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    emit typed();
    if (text.size() == 1 && IsAllowedCharacter(text.at(0)))
        QLineEdit::keyPressEvent(event);
    else
        event->ignore();  // dropped; the window's letter shortcuts saw it already
}

void EqEdit::insertFromMimeData(const QString&)
{
    // Paste keeps only the characters an EQ edit accepts.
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
