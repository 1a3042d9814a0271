// The timed message over real message boxes, its time stepped by a test
// clock in 100 ms ticks: the countdown in the caption, closing and
// confirming at the end, and disarming on every path.

#include "ui/link/AutoCloseMessage.h"
#include "ui/link/QtDialogService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A box as the dialog service shows it, but not modal, so the test can step
// the clock between its looks at it.
std::unique_ptr<QMessageBox> ShowBox(const QString& caption, QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, caption, QStringLiteral("text"), buttons);
    box->show();
    box->activateWindow();
    QApplication::setActiveWindow(box.get());
    QCoreApplication::processEvents();
    return box;
}

TEST(AutoCloseMessage, CountsDownInTheCaptionAndClosesAfterTheDelay)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(5000, true, false);
    auto box = ShowBox(QStringLiteral("提示"));
    QStringList captions;
    for (int i = 0; i < 60 && box->isVisible(); ++i) {
        clock.step();
        if (captions.isEmpty() || captions.back() != box->windowTitle())
            captions << box->windowTitle();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(captions.mid(0, 5), QStringList({QStringLiteral("(5)  提示"), QStringLiteral("(4)  提示"),
                                                QStringLiteral("(3)  提示"), QStringLiteral("(2)  提示"),
                                                QStringLiteral("(1)  提示")}));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));  // given back
    EXPECT_FALSE(timed.armed());
}

TEST(AutoCloseMessage, ClosesInTimeNotEarlier)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(2000, false, false);
    auto box = ShowBox(QStringLiteral("提示"));
    clock.steps(19);  // the first tick finds it, 1.8 s later it is still there
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));  // no countdown asked for
    clock.steps(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(timed.armed());
}

TEST(AutoCloseMessage, ConfirmSwitchPressesTheDefaultButton)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(1000, true, true);
    auto box = ShowBox(QStringLiteral("Confirm"), QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    clock.step();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("(1)  Confirm"));
    clock.steps(12);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Yes));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm"));
}

TEST(AutoCloseMessage, NoNewWindowDisarmsAtTheFirstTick)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(2000, true, false);
    EXPECT_TRUE(timed.armed());
    clock.step();
    EXPECT_FALSE(timed.armed());
    EXPECT_FALSE(clock.running());
}

TEST(AutoCloseMessage, UserClosingFirstDisarmsAndGivesTheCaptionBack)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(5000, true, false);
    auto box = ShowBox(QStringLiteral("提示"));
    clock.steps(3);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("(5)  提示"));
    box->hide();
    clock.step();
    EXPECT_FALSE(timed.armed());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
}

TEST(AutoCloseMessage, ArmingAgainStartsOverAndKnowsTheOldWindows)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    timed.Arm(5000, true, false);
    auto first = ShowBox(QStringLiteral("first"));
    clock.step();
    ASSERT_EQ(timed.target(), first.get());
    timed.Arm(3000, true, false);  // gives the first its caption back
    EXPECT_EQ(first->windowTitle(), QStringLiteral("first"));
    auto second = ShowBox(QStringLiteral("second"));
    clock.step();
    EXPECT_EQ(timed.target(), second.get());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("(3)  second"));
}

// The program's path: arm, then the dialog service's modal box, closed from
// inside its own event loop by the ticks.
TEST(AutoCloseMessage, ClosesTheDialogServicesModalNotice)
{
    ManualMessageClock clock;
    AutoCloseMessage timed(&clock);
    QtDialogService dialogs;
    QStringList captions;
    // The ticks run inside the modal loop; the guard only ends a box that
    // is still open after all of them (the test then fails, it never hangs).
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 40; ++i) {
            clock.step();
            if (QWidget* m = QApplication::activeModalWidget())
                if (captions.isEmpty() || captions.back() != m->windowTitle())
                    captions << m->windowTitle();
            QCoreApplication::processEvents();
        }
        if (QWidget* m = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "still open";
            m->close();
        }
    });
    timed.Arm(2000, true, false);
    dialogs.inform(QStringLiteral("密码修改成功!"), QStringLiteral("提示"));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front(), QStringLiteral("(2)  提示"));
    EXPECT_FALSE(timed.armed());
}

} // namespace
