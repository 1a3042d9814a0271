// The keys of an EQ edit box: which keys change its text, which step the
// value and which are dropped, as X11 delivers them (Delete carries "\x7f",
// Backspace "\b"); and a click that selects the whole value so that typing
// replaces it.

#include "EditorHarness.h"

#include "model/ValueScales.h"
#include "ui/widgets/EqEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// Every case starts from the text "1234" in a fresh edit and sends one key press.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;       // what the key carries
    int cursor;         // cursor before the key, in "1234"
    QString result;     // the text afterwards
    int cursorAfter;    // -1: not checked
    bool typed;         // reported as typing (the edit commits on leaving)
    bool step;          // reported as an arrow step
    bool enter;
};

TEST(EqEditKeysTest, KeyFilter)
{
    const QString full5 = QString(QChar(0xFF15));    // full-width "5"
    const QString arabic3 = QString(QChar(0x0663));  // Arabic-Indic "3"
    // Letters, comma, space and non-ASCII digits are reported as typing but leave the text
    // unchanged; Escape and Ctrl+Z are neither typing nor a step; Enter counts as typing and as
    // Enter.
    const KeyCase cases[] = {
        {"Delete with X11's text", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), 0, "234", 0, true, false, false},
        {"Delete without text", Qt::Key_Delete, Qt::NoModifier, QString(), 1, "134", 1, true, false, false},
        {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, QStringLiteral("\x7f"), 3, "123", 3, true, false, false},
        {"Backspace with X11's text", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), 4, "123", 3, true, false, false},
        {"Home", Qt::Key_Home, Qt::NoModifier, QString(), 3, "1234", 0, false, false, false},
        {"End", Qt::Key_End, Qt::NoModifier, QString(), 1, "1234", 4, false, false, false},
        {"digit", Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), 4, "12345", 5, true, false, false},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"), 0, "71234", 1, true, false, false},
        {"minus", Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), 0, "-1234", 1, true, false, false},
        {"point", Qt::Key_Period, Qt::NoModifier, QStringLiteral("."), 2, "12.34", 3, true, false, false},
        {"full-width digit", Qt::Key_unknown, Qt::NoModifier, full5, 4, "1234", 4, true, false, false},
        {"Arabic-Indic digit", Qt::Key_unknown, Qt::NoModifier, arabic3, 4, "1234", 4, true, false, false},
        {"letter", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), 4, "1234", 4, true, false, false},
        {"comma", Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), 2, "1234", 2, true, false, false},
        {"space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 2, "1234", 2, true, false, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), 2, "1234", 2, false, false, false},
        {"Left", Qt::Key_Left, Qt::NoModifier, QString(), 2, "1234", 2, false, true, false},
        {"Right", Qt::Key_Right, Qt::NoModifier, QString(), 2, "1234", 2, false, true, false},
        {"Up", Qt::Key_Up, Qt::NoModifier, QString(), 2, "1234", 2, false, true, false},
        {"Down", Qt::Key_Down, Qt::NoModifier, QString(), 2, "1234", 2, false, true, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 2, "1234", 2, true, false, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 2, "1234", 2, true, false, true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), 2, "1234", 2, false, false, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new edit for each case keeps the text, cursor and signal counts of one case out of the
        // next.
        EqEdit edit;
        edit.setText(QStringLiteral("1234"));
        edit.setCursorPosition(c.cursor);
        QSignalSpy typed(&edit, &EqEdit::typed);
        QSignalSpy arrow(&edit, &EqEdit::arrowKey);
        QSignalSpy enter(&edit, &EqEdit::enterPressed);
        // The event is built by hand so that it carries the given text, as X11 delivers it, and is
        // sent straight to the edit without needing focus.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&edit, &press);
        EXPECT_EQ(edit.text(), c.result);
        if (c.cursorAfter >= 0)
            EXPECT_EQ(edit.cursorPosition(), c.cursorAfter);
        // The check is only that typed fired at least once, not how many times.
        EXPECT_EQ(!typed.isEmpty(), c.typed);
        EXPECT_EQ(arrow.size(), c.step ? 1 : 0);
        // arrowKey carries the Qt key code as its first argument.
        if (c.step)
            EXPECT_EQ(arrow.at(0).at(0).toInt(), c.key);
        EXPECT_EQ(enter.size(), c.enter ? 1 : 0);
    }
}

TEST(EqEditKeysTest, SelectAllAndCopyKeepTheText)
{
    EqEdit edit;
    edit.setText(QStringLiteral("250Hz"));
    // Ctrl+A arrives with its control character \x01; it must select everything and leave the text
    // unchanged.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(&edit, &selectAll);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("250Hz"));
    EXPECT_EQ(edit.text(), QStringLiteral("250Hz"));
}

TEST(EqEditKeysTest, AnInputMethodCommitsOnlyAllowedCharacters)
{
    EqEdit edit;
    edit.setText(QStringLiteral("1"));
    edit.setCursorPosition(1);
    QSignalSpy typed(&edit, &EqEdit::typed);
    QInputMethodEvent ime;
    // The commit holds a full-width 2, "5.x" and a full-width 0; only 5 and the point are kept,
    // giving "15.", and the whole commit raises typed once.
    ime.setCommitString(QString(QChar(0xFF12)) + QStringLiteral("5.x") + QString(QChar(0xFF10)));
    QApplication::sendEvent(&edit, &ime);
    EXPECT_EQ(edit.text(), QStringLiteral("15."));
    EXPECT_EQ(typed.size(), 1);
}

// Through the real window: a left press, a one-pixel tremble and the release
// on the edit, as Qt delivers them.
class EqEditClickTest : public ::testing::Test {
protected:
    // The window is shown so that the edits have a real size, and the clicks below land at their
    // centres.
    void SetUp() override
    {
        ASSERT_TRUE(h.goOnline());
        h.window.show();
        h.settle();
        h.tcp->clearWritten();
    }
    void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        // A move carries no button of its own, but `buttons` still holds Left, as during a drag.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void click(QLineEdit* e)
    {
        // Press, a one-pixel move and release, as a hand delivers them; the tremble must not
        // shrink the whole-text selection the click makes.
        const QPoint at(e->width() / 2, e->height() / 2);
        mouse(e, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(e, QEvent::MouseMove, at + QPoint(1, 0), Qt::LeftButton);
        mouse(e, QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::NoButton);
    }
    EditorHarness h;
};

TEST_F(EqEditClickTest, ClickThenTypeReplacesTheValue)
{
    auto* freq = h.w<QLineEdit>("MusFreEdit3");
    ASSERT_TRUE(freq->text().endsWith(QStringLiteral("Hz")));
    click(freq);
    // After the click the whole value is selected, so the typed digits replace it.
    EXPECT_EQ(freq->selectedText(), freq->text());
    QTest::keyClicks(freq, QStringLiteral("200"));
    EXPECT_EQ(freq->text(), QStringLiteral("200"));
    QTest::keyClick(freq, Qt::Key_Return);
    h.settle();
    // The expected index is the one ParseDisplayValue gives for 200, stored in band 3's frequency
    // slot 21.
    const int index = int(ParseDisplayValue(2, 200));
    EXPECT_EQ(h.ctx.view().get(0, 21), index);
    EXPECT_EQ(h.box.image().get(0, 21), index);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{21, index}}));
}

TEST_F(EqEditClickTest, DeleteAndHomeEditTheTypedText)
{
    auto* freq = h.w<QLineEdit>("MusFreEdit4");
    click(freq);
    QTest::keyClicks(freq, QStringLiteral("2500"));
    QTest::keyClick(freq, Qt::Key_Home);
    // After "2500" and Home, Delete with X11's "\x7f" removes the leading 2, giving "500"; End and
    // Backspace then give "50", which goes out to slot 26.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(freq, &del);
    EXPECT_EQ(freq->text(), QStringLiteral("500"));
    QTest::keyClick(freq, Qt::Key_End);
    QTest::keyClick(freq, Qt::Key_Backspace);
    EXPECT_EQ(freq->text(), QStringLiteral("50"));
    QTest::keyClick(freq, Qt::Key_Return);
    h.settle();
    const int index = int(ParseDisplayValue(2, 50));
    EXPECT_EQ(h.box.image().get(0, 26), index);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{26, index}}));
}

TEST_F(EqEditClickTest, ArrowsStillStepTheValueAfterAClick)
{
    // The arrows keep stepping: in a frequency edit Right is one index up.
    auto* freq = h.w<QLineEdit>("MusFreEdit2");
    const int before = h.ctx.view().get(0, 16);
    click(freq);
    // Even with the whole text selected, Right raises the frequency by one index and sends it
    // once.
    QTest::keyClick(freq, Qt::Key_Right);
    h.settle();
    EXPECT_EQ(h.ctx.view().get(0, 16), before + 1);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{16, before + 1}}));
}

} // namespace
