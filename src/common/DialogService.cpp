/*
 * ScriptedDialogs logs every notice and question in order, and answers questions from its queued
 * script so that tests can read the texts back.
 */
#include "common/DialogService.h"

void ScriptedDialogs::inform(const QString& text, const QString& caption, DialogIcon)
{
    m_shown.push_back({text, caption, false});
}

DialogButton ScriptedDialogs::ask(const QString& text, const QString& caption,
                                  DialogButtons buttons, DialogIcon)
{
    m_shown.push_back({text, caption, true});
    if (!m_answers.empty()) {
        DialogButton b = m_answers.front();
        m_answers.pop_front();
        return b;
    }
    // When the script is empty, a YesNo question gets No, and Ok or OkCancel get Cancel.
    return buttons == DialogButtons::YesNo ? DialogButton::No : DialogButton::Cancel;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}
