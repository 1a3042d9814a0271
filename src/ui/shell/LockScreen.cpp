/*
 * Builds the hidden panel that covers the page area and checks the typed panel password. The
 * edit's event filter lets only digits, Backspace and Enter through, and Enter runs the same check
 * as the OK button. A match against the password in the editor's report hides the panel and
 * enables the pages and the graph panel.
 */
#include "ui/shell/LockScreen.h"

#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

LockScreen::LockScreen(ChannelPanels& panels, QWidget* parent) : QGroupBox(parent), m_panels(panels)
{
    PageBuilder& b = panels.builder();
    b.named(this, QStringLiteral("FirstCheckGrop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiColors::Panel);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(b.label(this, QStringLiteral("输入解锁密码："), QStringLiteral("Unlock Password:"),
                           QStringLiteral("Label75")));
    m_edit = new QLineEdit(this);
    b.named(m_edit, QStringLiteral("PanelPassWordEdit"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(8);
    // The validator guards input that the key filter never sees, such as pasted text. The length
    // cap is 8 even though only a 4-character password unlocks.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    m_edit->setFixedWidth(120);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    FlatButton* ok = b.button(this, QStringLiteral("RzBmpButton4"), QStringLiteral("OK"), QStringLiteral("OK"));
    ok->setFixedSize(60, 24);
    connect(ok, &FlatButton::clicked, this, &LockScreen::RzBmpButton4Click);
    row->addWidget(ok);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);
    hide();
}

bool LockScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            RzBmpButton4Click();
            return true;
        case Qt::Key_Backspace:
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // A key counts only when it types exactly one digit. "a" types "a" and an arrow key types
        // nothing, so both are swallowed.
        const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
        return !digit;  // every other key is dropped
    }
    return QGroupBox::eventFilter(watched, event);
}

void LockScreen::RzBmpButton4Click()
{
    if (Unlocks(m_edit->text(), m_panels.context().report().PanelPassword)) {
        hide();
        if (QWidget* pages = m_panels.table().pages)
            pages->setEnabled(true);
        if (QWidget* graph = m_panels.table().view.graphPanel)
            graph->setEnabled(true);
    }
    // The edit is cleared on both outcomes, so a wrong entry leaves an empty edit and no other
    // sign.
    m_edit->clear();
}
