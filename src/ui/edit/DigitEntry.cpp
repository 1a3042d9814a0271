#include "ui/edit/DigitEntry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// Keeps the digits of whatever reaches the text (typed or pasted).
class DigitsOnly : public QValidator {
public:
    DigitsOnly(int maxLength, QObject* parent) : QValidator(parent), m_max(maxLength) {}

    State validate(QString& input, int& pos) const override
    {
        QString digits;
        int before = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (input.at(i).isDigit() && input.at(i).unicode() < 128) {
                digits.append(input.at(i));
                if (i < pos)
                    ++before;
            }
        }
        if (m_max > 0 && digits.size() > m_max)
            digits.truncate(m_max);
        input = digits;
        pos = std::min<int>(before, int(input.size()));
        return Acceptable;
    }

private:
    int m_max;
};

} // namespace

void DigitEntry::Apply(QLineEdit* edit, int maxLength)
{
    if (!edit)
        return;
    // The length is kept by the validator, after the digits are picked out
    // of a paste (a maximum length would cut the pasted text first).
    edit->setValidator(new DigitsOnly(maxLength, edit));
    edit->installEventFilter(new DigitEntry(edit));
}

bool DigitEntry::Accepts(int key, const QString& text)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (text.isEmpty() || !text.at(0).isPrint())
        return true;  // not a character: navigation, Delete, clipboard shortcuts
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

bool DigitEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!Accepts(key->key(), key->text()))
            return true;  // dropped
    }
    return QObject::eventFilter(watched, event);
}
