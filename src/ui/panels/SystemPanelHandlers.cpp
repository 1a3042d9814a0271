// The panel lock's password change on the system panel, in three steps:
// the old password (4 digits) is checked against the one the box
// reported, the new one is typed, and OK writes it to the box.

#include "ui/panels/SystemPanel.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/widgets/FlatButton.h"

#include <QEvent>
#include <QLineEdit>

namespace {
constexpr int kPanelPasswordLength = 4;
} // namespace

bool SystemPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Both boxes act after every key, once it has been taken or dropped.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == m_old)
            PassPanelLabel1KeyUp();
        else if (watched == m_new)
            NewPassLabel1KeyUp();
    }
    return FloatingPanel::eventFilter(watched, event);
}

void SystemPanel::PassPanelLabel1KeyUp()
{
    EditorContext& ctx = m_panels.context();
    if (m_old->text().size() != kPanelPasswordLength || !ctx.SessionReady())
        return;
    if (m_old->text() == ctx.report().PanelPassword) {
        m_new->setEnabled(true);
        m_new->setFocus(Qt::OtherFocusReason);
    } else {
        // The caption reads "Confirm" in both languages.
        ctx.dialogs().inform(Texts::PasswordError.pick(ctx.languageFlag()), Texts::NoticeCaption.english(),
                             DialogIcon::Information);
    }
    m_old->clear();
}

void SystemPanel::NewPassLabel1KeyUp()
{
    if (m_new->text().size() == kPanelPasswordLength && m_panels.context().SessionReady())
        m_ok->setEnabled(true);
}

void SystemPanel::RzBmpButton23Click()
{
    const QString text = m_new->text();
    if (text.size() != kPanelPasswordLength)
        return;
    EditorContext& ctx = m_panels.context();
    ctx.session().sendPanelPassword(text);
    m_new->setEnabled(false);
    m_ok->setEnabled(false);
    m_old->clear();
    m_new->clear();
    if (ctx.SessionReady())
        ctx.session().DisCheckWindow(LinkEvent::PasswordChanged);
}
