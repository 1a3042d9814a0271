#pragma once
// Every modal question or notice the program shows goes through one
// DialogService.  The window program installs a QMessageBox-backed one;
// tests install ScriptedDialogs, which records the texts and answers from a
// script, so no test can ever block on a modal box.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

enum class DialogButton { Ok, Cancel, Yes, No };
enum class DialogButtons { Ok, OkCancel, YesNo };
enum class DialogIcon { None, Information, Warning, Error, Question };

class DialogService {
public:
    virtual ~DialogService() = default;
    // A notice with an OK button.
    virtual void inform(const QString& text, const QString& caption,
                        DialogIcon icon = DialogIcon::Information) = 0;
    // A question; returns the button the user pressed.
    virtual DialogButton ask(const QString& text, const QString& caption,
                             DialogButtons buttons = DialogButtons::YesNo,
                             DialogIcon icon = DialogIcon::Question) = 0;
};

// A dialog service for tests and for programs without a screen.
class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        QString text;
        QString caption;
        bool question = false;
    };

    void inform(const QString& text, const QString& caption, DialogIcon icon) override;
    DialogButton ask(const QString& text, const QString& caption, DialogButtons buttons,
                     DialogIcon icon) override;

    // Answers given to the next questions, in order.  When the script runs
    // dry the question is answered with the safe choice (No / Cancel).
    void queueAnswer(DialogButton b) { m_answers.push_back(b); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    std::vector<Shown> m_shown;
    std::deque<DialogButton> m_answers;
};
