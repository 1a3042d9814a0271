/*
 * Handles the main window's system controls that are not channel parameters: a command line whose
 * exact service codes reveal hidden channels, a manager-mode unlock, and a three-box system
 * password change. The constructor takes the line edits and the OK button from the panels' binding
 * table. It installs itself as event filter on the command line and the password boxes, so Enter
 * and accepted keys reach the checks before the boxes see them. Both password paths compare
 * against the report's ManagerPassword and act only while the session is ready, and a change that
 * passes is sent through the session.
 */
#include "ui/edit/SystemControls.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/edit/DigitEntry.h"
#include "ui/shell/Navigation.h"
#include "ui/widgets/FlatButton.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Both the manager entry and every system password box must hold exactly this many characters
// before a comparison counts.
constexpr int kSystemPasswordLength = 6;

// Service codes of the command line: exact and case-sensitive.
const QString kHintOnly = QStringLiteral("OPERATE5372");
const QString kHintAll = QStringLiteral("operate8261");
const QString kAuxChannel = QStringLiteral("517293");

// Channel indices handed to Navigation::selectChannel when the matching code is entered.
constexpr int kHintChannel = 9;
constexpr int kAuxServiceChannel = 12;

// Tolerates a null entry from the binding table, so callers need no check of their own.
void SetVisible(QWidget* w, bool on)
{
    if (w)
        w->setVisible(on);
}

} // namespace

SystemControls::SystemControls(ChannelPanels& panels, Navigation& navigation, QObject* parent)
    : QObject(parent), m_panels(panels), m_navigation(navigation)
{
    const ControlBindingTable& table = panels.table();
    m_command = table.system.commandEdit;
    if (m_command)
        m_command->installEventFilter(this);

    m_managerEntry = table.system.managerPassword;
    m_old = table.system.passwordChange[0];
    m_new1 = table.system.passwordChange[1];
    m_new2 = table.system.passwordChange[2];
    // The boxes drop other keys themselves (DigitEntry); this filter is
    // installed later, so it sees each key first.
    for (QLineEdit* e : {m_old, m_new1, m_new2})
        if (e)
            e->installEventFilter(this);
    if (FlatButton* ok = table.system.managerOk)
        connect(ok, &FlatButton::clicked, this, &SystemControls::RzBmpButton118Click);
}

bool SystemControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the command line is consumed here, so the line edit never receives it; other
        // keys fall through and are typed normally.
        if (watched == m_command) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                SysLogoEditKeyPress();
                return true;
            }
        } else if (watched == m_old || watched == m_new1 || watched == m_new2) {
            // The key itself goes on to the digit filter and the box, unless
            // the check ended in clearing the boxes: they stay empty.
            if (DigitEntry::Accepts(key->key(), key->text()) && checkPasswordChange())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- command line ---------------------------------------------------------------------

void SystemControls::showHintChannel(bool allHintButtons)
{
    const ControlBindingTable& table = m_panels.table();
    SetVisible(table.hint.tabButton, true);
    SetVisible(table.hint.tabLabel, true);
    SetVisible(table.system.commandLabel, false);
    SetVisible(m_command, false);
    // HintMicABtn, HintMicBBtn, HintSysBtn: all but the music selector.
    for (size_t i = 1; i < table.hintSelector.size(); ++i)
        SetVisible(table.hintSelector[i], allHintButtons);
    // With the first code the mode page is hidden as well; the second code leaves the mode page's
    // visibility as it was.
    if (!allHintButtons)
        SetVisible(table.hintModePage, false);
    m_navigation.selectChannel(kHintChannel);
}

void SystemControls::SysLogoEditKeyPress()
{
    if (!m_command)
        return;
    const QString text = m_command->text();
    if (text == kHintOnly) {
        showHintChannel(false);
    } else if (text == kHintAll) {
        showHintChannel(true);
    } else if (text == kAuxChannel) {
        m_navigation.selectChannel(kAuxServiceChannel);
        SetVisible(m_panels.table().hint.auxButton, true);
        SetVisible(m_panels.table().hint.auxLabel, true);
    } else {
        SetVisible(m_panels.table().hint.tabButton, false);
        SetVisible(m_panels.table().hint.tabLabel, false);
    }
}

// ---- user / manager mode --------------------------------------------------------------

void SystemControls::RzBmpButton118Click()
{
    if (!m_managerEntry)
        return;
    EditorContext& ctx = m_panels.context();
    const QString& password = ctx.report().ManagerPassword;
    const QString entry = m_managerEntry->text();
    // Length is checked as well as equality, so a stored password of any other length never
    // unlocks the group.
    if (entry == password && entry.size() == kSystemPasswordLength) {
        // A correct password while the session is not ready does nothing, not even a notice; the
        // entry box is cleared in every case below.
        if (ctx.SessionReady())
            if (QWidget* group = m_panels.table().userManagerGroup)
                group->setEnabled(true);
    } else {
        ShowNotice(ctx.dialogs(), ctx.languageFlag(), Texts::PasswordError);
    }
    m_managerEntry->clear();
}

// ---- system password change -----------------------------------------------------------

void SystemControls::clearSystemPasswordBoxes()
{
    // Called only after checkPasswordChange has found all three boxes non-null. Disabling the new
    // boxes means the old password must be entered again before new ones can be typed.
    m_new1->setEnabled(false);
    m_new2->setEnabled(false);
    m_old->clear();
    m_new1->clear();
    m_new2->clear();
}

void SystemControls::SysPanelLabel1KeyPress() { checkPasswordChange(); }

bool SystemControls::checkPasswordChange()
{
    if (!m_old || !m_new1 || !m_new2)
        return false;
    EditorContext& ctx = m_panels.context();
    const QString password = ctx.report().ManagerPassword;
    if (!ctx.SessionReady() || password.size() != kSystemPasswordLength)
        return false;
    // With a six-digit password, each partial entry in the old box returns false and the key goes
    // on; once six wrong characters are present, the notice shows and all boxes are cleared.
    if (m_old->text() != password) {
        // A whole old password that is wrong: said, and the box starts again.
        if (m_old->text().size() != kSystemPasswordLength)
            return false;
        ShowNotice(ctx.dialogs(), ctx.languageFlag(), Texts::PasswordError);
        clearSystemPasswordBoxes();
        return true;
    }
    // When the old password is right, the first new box opens, and the second opens only once the
    // first holds six characters, so the new password is typed in order.
    m_new1->setEnabled(true);
    if (m_new1->text().size() == kSystemPasswordLength)
        m_new2->setEnabled(true);
    const QString first = m_new1->text();
    const QString second = m_new2->text();
    if (first.size() != kSystemPasswordLength || second.size() != kSystemPasswordLength)
        return false;
    // The new password is sent only when both entries match and differ from the current one, and
    // differing entries give a notice. With two six-character entries the boxes are always cleared
    // and true is returned, which makes the event filter swallow the key.
    if (first != password && first == second) {
        ctx.session().sendManagerPassword(first);
    } else if (first != second) {
        ShowNotice(ctx.dialogs(), ctx.languageFlag(), Texts::PasswordMismatch);
    }
    // A new password equal to the old one is dropped without a word.
    clearSystemPasswordBoxes();
    return true;
}
