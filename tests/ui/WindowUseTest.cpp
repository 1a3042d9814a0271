// The windows as a user meets them: which window a question or notice
// belongs to and how it stacks, which presses move the frameless window,
// the texts that follow the language (menus, the save panel's file buttons,
// the status dialog), and the start-up rules of the program (placement,
// screenshot path, guide per language).

#include "WindowsHarness.h"

#include "ui/link/AutoCloseMessage.h"
#include "ui/shell/EditorOptions.h"
#include "ui/shell/FrameGeometry.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/link/LinkWindows.h"
#include "ui/link/QtDialogService.h"
#include "ui/shell/WindowFrame.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QLineEdit>

namespace {

void ShowAndWait(QWidget* w)
{
    // Fails the test unless the window is exposed, so later clicks and sizes come from a mapped
    // window.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// The band type cell of band 1 on the music page with the given text.
ChoiceLabel* TypeCell(WindowsHarness& h, const QString& text)
{
    // Takes the first visible ChoiceLabel with the text anywhere in the main window; hidden copies
    // are skipped, and null is returned when none matches.
    for (ChoiceLabel* c : h.window.findChildren<ChoiceLabel*>())
        if (c->text() == text && c->isVisible())
            return c;
    return nullptr;
}

// ---- questions and notices -------------------------------------------------

struct Shown {
    // The box's parent widget, that is, the window the notice was given to.
    QWidget* owner = nullptr;
    bool onTop = false;
    bool modal = false;
    int width = 0;
    // Width WidthForTitle asks for the caption, to compare with width.
    int titleWidth = 0;
};

// Shows a notice through the program's dialog service, reads how it came up
// and closes it from inside its own loop.
Shown Inform(QtDialogService& dialogs, const QString& text, const QString& caption)
{
    Shown seen;
    // The zero-delay timer fires inside the notice's own event loop, reads the box and closes it
    // with Ok so that inform returns.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = dialogs.currentBox();
        // If no box is up yet, the 2 s timer below closes it instead, and seen keeps its defaults.
        if (!box)
            return;
        seen.owner = box->parentWidget();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.modal = box->isModal();
        seen.width = box->width();
        seen.titleWidth = QtDialogService::WidthForTitle(box, caption);
        box->done(QMessageBox::Ok);
    });
    QTimer::singleShot(2000, [&] {
        if (QMessageBox* box = dialogs.currentBox())
            box->done(QMessageBox::Ok);  // never hang
    });
    // Blocks until the box is closed, so seen is complete when it is returned.
    dialogs.inform(text, caption);
    return seen;
}

TEST(WindowUse, ANoticeBelongsToTheWindowActedInAndStaysAboveIt)
{
    WindowsHarness h;
    QtDialogService dialogs;
    ShowAndWait(&h.window);
    ShowAndWait(h.save);
    struct Case {
        const char* what;
        QWidget* pressed;
        QWidget* owner;
    };
    // The owner follows the last window pressed: the save panel twice, with the main window
    // between, and each notice must come up modal and on top of its owner.
    const Case cases[] = {
        {"the save panel (stays on top)", h.save->fileName(), h.save},
        {"the main window", h.w("MainGroupBox"), &h.window},
        {"the save panel again", h.save->fileList()->viewport(), h.save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The press at (5, 5) inside the target is what moves ownerWindow.
        QTest::mouseClick(c.pressed, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(dialogs.ownerWindow(), c.owner);
        const Shown seen = Inform(dialogs, QStringLiteral("保存成功!"), QStringLiteral("提示"));
        EXPECT_EQ(seen.owner, c.owner);
        EXPECT_TRUE(seen.onTop);
        EXPECT_TRUE(seen.modal);
    }
    // The panel hidden: the notice goes to a window that is still there.
    h.save->hide();
    EXPECT_EQ(dialogs.ownerWindow(), &h.window);
}

TEST(WindowUse, AMessageBoxIsWideEnoughForItsWholeTitle)
{
    WindowsHarness h;
    QtDialogService dialogs;
    ShowAndWait(&h.window);
    QTest::mouseClick(h.w("MainGroupBox"), Qt::LeftButton, {}, QPoint(5, 5));
    // A Latin caption and two CJK ones: the box must be at least the width WidthForTitle asks, and
    // that width must exceed the bare text advance of the caption.
    for (const QString& caption : {QStringLiteral("Confirm"), QStringLiteral("*系统提示*"), QStringLiteral("提示")}) {
        SCOPED_TRACE(caption.toStdString());
        const Shown seen = Inform(dialogs, QStringLiteral("OK"), caption);
        EXPECT_GE(seen.width, seen.titleWidth);
        EXPECT_GT(seen.titleWidth, QFontMetrics(QApplication::font()).horizontalAdvance(caption));
    }
    // ShownTitle keeps the caption at its start and may only add after it.
    EXPECT_TRUE(QtDialogService::ShownTitle(QStringLiteral("Confirm")).startsWith(QStringLiteral("Confirm")));
}

// ---- presses on the frameless window ----------------------------------------

TEST(WindowUse, APressOnAControlNeverMovesOrResizesTheWindow)
{
    WindowsHarness h;
    ShowAndWait(&h.window);
    h.w("Image_PCLink")->show();  // shown while connected
    QCoreApplication::processEvents();
    struct Case {
        const char* what;
        QWidget* target;
        QPoint at;  // in the target
    };
    ChoiceLabel* ls = TypeCell(h, QStringLiteral("LS"));
    ChoiceLabel* bp = TypeCell(h, QStringLiteral("BP"));
    ASSERT_TRUE(ls && bp);
    QWidget* close = h.w("RzBmpButton3");
    QWidget* picture = h.w("Image_PCLink");
    // For each case ControlUnder must find the target at the point; a press, move and release on
    // it must start no frame drag and leave the window where it was, even in the corner that lies
    // in the resize bands.
    const Case cases[] = {
        {"band type cell LS", ls, ls->rect().center()},
        {"band type cell BP", bp, bp->rect().center()},
        {"the connected picture", picture, picture->rect().center()},
        // Inside the top and right resize bands of the window.
        {"the close button's top right corner", close, QPoint(close->width() - 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Points are mapped into window coordinates, the space ControlUnder takes.
        const QPoint inWindow = c.target->mapTo(&h.window, c.at);
        EXPECT_EQ(ControlUnder(&h.window, inWindow), c.target);
        const QPoint before = h.window.pos();
        QTest::mousePress(c.target, Qt::LeftButton, {}, c.at);
        EXPECT_FALSE(h.window.frame()->dragging());
        QTest::mouseMove(c.target, c.at + QPoint(30, 20));
        QTest::mouseRelease(c.target, Qt::LeftButton, {}, c.at + QPoint(30, 20));
        EXPECT_EQ(h.window.pos(), before);
    }
}

TEST(WindowUse, AFreeSpotOfTheTitleStripStillDragsTheWindow)
{
    WindowsHarness h;
    ShowAndWait(&h.window);
    // ControlUnder reports no control here, yet childAt finds a widget to receive the press;
    // pressing it starts a frame drag and releasing ends it.
    const QPoint spot(500, 18);  // the title strip right of the model caption
    EXPECT_EQ(ControlUnder(&h.window, spot), nullptr);
    QWidget* under = h.window.childAt(spot);
    ASSERT_NE(under, nullptr);
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&h.window, spot));
    EXPECT_TRUE(h.window.frame()->dragging());
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&h.window, spot));
    EXPECT_FALSE(h.window.frame()->dragging());
}

// ---- language ------------------------------------------------------------------

TEST(WindowUse, MenusAndTheSavePanelsFileButtonsFollowTheLanguage)
{
    WindowsHarness h;
    QAction* deleteOnPanel = h.save->deleteAction();
    auto* hintMenu = h.panels.table().get<QMenu>("DeletePopupMenu2");
    ASSERT_NE(hintMenu, nullptr);
    QAction* deleteOnHintPage = hintMenu->findChild<QAction*>(QStringLiteral("MenuItem2"));
    ASSERT_NE(deleteOnHintPage, nullptr);
    struct Expect {
        int language;
        QString deleteText;
        QString panelLoad, panelSave;
        QString pageLoad, pageSave;
    };
    // English, Chinese, then English again, so the texts must also come back; in Chinese the panel
    // and page buttons share their texts, in English they differ.
    const Expect steps[] = {
        {LanguageEnglish, "Delete", "Load From PC", "Save To PC", "Load File data", "Save Data to PC"},
        {LanguageChinese, "刪除", "上传数据到设备", "保存数据到电脑", "上传数据到设备", "保存数据到电脑"},
        {LanguageEnglish, "Delete", "Load From PC", "Save To PC", "Load File data", "Save Data to PC"},
    };
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.language);
        TranslateInterface(h.panels, e.language);
        EXPECT_EQ(deleteOnPanel->text(), e.deleteText);
        EXPECT_EQ(deleteOnHintPage->text(), e.deleteText);
        EXPECT_EQ(h.save->loadFileButton()->text(), e.panelLoad);
        EXPECT_EQ(h.save->saveFileButton()->text(), e.panelSave);
        EXPECT_EQ(h.panels.table().get<FlatButton>("RzBmpButton119")->text(), e.pageLoad);
        EXPECT_EQ(h.panels.table().get<FlatButton>("RzBmpButton120")->text(), e.pageSave);
    }
}

TEST(WindowUse, TheStatusDialogsLinkTextFollowsTheLanguageAndStays)
{
    EditorHarness h;
    SavePanel save {h.panels, &h.window};
    StatusDialog status {&h.window};
    ManualMessageClock clock;
    LinkWindows windows {h.panels, &save, &status, &clock};
    // Starting a link shows the Chinese search text; switching the flag to English rewrites it at
    // once, with no wait.
    h.session().LinkBtnClick(LinkButton::Link);
    ASSERT_EQ(status.linkLabel()->text(), QStringLiteral("设备搜索..."));
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("Search..."));
    // The next copies (search seconds, transfer ticks) keep the language.
    h.runFor(1000);
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("Search..."));
    // Waits up to 3 s for the search text to be replaced, then requires the new text to hold no
    // character of the CJK unified ideographs range.
    h.runFor(3000, [&] { return status.linkLabel()->text() != QStringLiteral("Search..."); });
    EXPECT_FALSE(status.linkLabel()->text().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << status.linkLabel()->text().toStdString();
}

// ---- start-up rules ---------------------------------------------------------------

TEST(WindowUse, TheWindowOpensCentredInsideItsScreen)
{
    struct Case {
        QRect available;
        QSize frame;
        QPoint topLeft;
    };
    // For 1920x1080 and a 1258x863 frame: x = (1920-1258)/2 = 331, y = 217/2 = 108 with the half
    // dropped; on the second screen x = 1920 + 22/2 = 1931, y = 30 + 137/2 = 98; a side longer
    // than the screen starts at the screen's edge, as in 805 on 700 and the 800x600 case.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {1258, 863}, {331, 108}},
        {{0, 0, 1366, 728}, {1258, 728}, {54, 0}},
        {{0, 0, 1366, 700}, {1258, 805}, {54, 0}},   // taller than the screen: top kept
        {{1920, 30, 1280, 1000}, {1258, 863}, {1931, 98}},  // second screen, panel above
        {{0, 0, 800, 600}, {1258, 863}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredTopLeft(c.available, c.frame), c.topLeft) << c.available.x() << "," << c.frame.width();

    WindowsHarness h;
    ShowAndWait(&h.window);
    const QRect avail = h.window.screen()->availableGeometry();
    // The real window must open where CentredTopLeft puts it on its own screen.
    EXPECT_EQ(h.window.pos(), CentredTopLeft(avail, h.window.frameGeometry().size()));
}

TEST(WindowUse, AScreenshotPathThatCannotBeWrittenIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString here = dir.path();
    struct Case {
        QString screenshot;
        QString screenshots;
        bool refused;
    };
    // ScreenshotProblem gives a message for a file in a missing folder or a path that is a folder;
    // a new screenshots folder and no options at all pass.
    const Case cases[] = {
        {here + "/shot.png", {}, false},
        {here + "/missing/shot.png", {}, true},
        {here, {}, true},  // a folder, not a file
        {{}, here + "/new", false},  // --screenshots makes its folder
        {{}, {}, false},
    };
    // A plain file, used below as a screenshots folder, which must also be refused.
    QFile file(here + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Case& c : cases) {
        EditorOptions o;
        o.screenshot = c.screenshot;
        o.screenshotsDir = c.screenshots;
        EXPECT_EQ(!ScreenshotProblem(o).isEmpty(), c.refused) << c.screenshot.toStdString();
    }
    EditorOptions notAFolder;
    notAFolder.screenshotsDir = here + "/plain";
    EXPECT_FALSE(ScreenshotProblem(notAFolder).isEmpty());
}

TEST(WindowUse, HelpOpensTheGuideOfTheLanguageOnScreen)
{
    EXPECT_EQ(MainWindow::HelpFileName(LanguageChinese), QStringLiteral("qd5_help.pdf"));
    EXPECT_EQ(MainWindow::HelpFileName(LanguageEnglish), QStringLiteral("qd5_help_en.pdf"));
    QTemporaryDir build;
    QTemporaryDir installed;
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    const QStringList places {build.path(), installed.path()};
    // With no guide in any place the result is empty.
    EXPECT_EQ(MainWindow::FindHelpFile(places, LanguageEnglish), QString());
    ASSERT_TRUE(touch(installed.filePath("qd5_help.pdf")));
    // Only the Chinese guide: English falls back to it.
    EXPECT_EQ(MainWindow::FindHelpFile(places, LanguageEnglish), installed.filePath("qd5_help.pdf"));
    ASSERT_TRUE(touch(installed.filePath("qd5_help_en.pdf")));
    ASSERT_TRUE(touch(build.filePath("qd5_help.pdf")));
    // The language's own name is looked for in every place before the fallback, so English finds
    // its file in installed, while Chinese takes build, listed first.
    EXPECT_EQ(MainWindow::FindHelpFile(places, LanguageEnglish), installed.filePath("qd5_help_en.pdf"));
    EXPECT_EQ(MainWindow::FindHelpFile(places, LanguageChinese), build.filePath("qd5_help.pdf"));
}

} // namespace
