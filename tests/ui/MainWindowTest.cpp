// The main window shell with real widgets: channel buttons, lock screen,
// master volume keys, closing online and offline.  The pages are plain
// stand-ins; the link runs over an in-process transport to an emulated box,
// its timers ticked by hand.

#include "common/DialogService.h"
#include "device/EmulatedBox.h"
#include "device/InProcessTransport.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/shell/FrameGeometry.h"
#include "ui/shell/LockScreen.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Navigation.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget* StandInPage(PageBuilder&, QWidget* parent) { return new QWidget(parent); }

const QByteArray kDisconnect = QByteArray::fromHex("F5C006B71E30AA00A4");

// Members are built in declaration order: modeDir exists before the context takes its path, the
// context before the panels, and the panels before the window that uses both. The tcp pointer
// starts null, is set only by goOnline or by a test, and is handed to the context by addTransport;
// Shell never deletes it.
struct Shell {
    QTemporaryDir modeDir;
    ScriptedDialogs dialogs;
    EditorContext context {dialogs, modeDir.path()};
    ChannelPanels panels {context};
    // Nine factories, one per page, so FormPageItem ends up with exactly nine pages, which
    // NamedPartsAreRegistered checks.
    MainWindow window {context, panels, std::vector<PageFactory>(9, &StandInPage)};
    EmulatedBox box;
    InProcessTransport* tcp = nullptr;

    // The window is shown first because QWidget::isVisible is false for any child of a hidden
    // window, and several tests assert on isVisible. Channel 0 is selected last, after startUp, so
    // every test starts from the same selection.
    Shell()
    {
        window.show();
        panels.startUp();
        window.navigation().selectChannel(0);
    }

    template <class T> T* get(const char* name) { return panels.table().get<T>(name); }
    // The index of the page FormPageItem currently shows, in the range 0 to 8.
    int page() { return get<QStackedWidget>("FormPageItem")->currentIndex(); }

    void click(const char* name)
    {
        // An ASSERT inside this void helper returns only from click, so an unknown name fails the
        // test but the test body still runs on.
        QWidget* w = panels.table().widget(name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // A key as the keyboard delivers it: to the focused widget.
    void key(Qt::Key k)
    {
        // With no focused widget the key goes to the window itself, so it is still delivered
        // somewhere instead of being lost.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, k);
    }

    // Goes online over TCP with the session's timers ticked by hand.
    bool goOnline()
    {
        // The transport is wired to this Shell's emulated box.
        tcp = new InProcessTransport(LinkType::Tcp, box);
        context.addTransport(tcp);
        LinkSession& s = context.session();
        // An empty serial port list leaves TCP as the only link the search can try.
        s.setSerialPorts({});
        s.LinkBtnClick(LinkButton::Link);
        // Each round fires whichever timer is active, the search timer before the transfer timer,
        // then lets the transport carry the queued bytes between session and box. The cap of 5000
        // rounds makes a stuck session end the loop so the function returns false instead of
        // hanging.
        for (int i = 0; i < 5000 && s.phase() != LinkPhase::Online; ++i) {
            if (s.searchTimerActive())
                s.searchTick();
            else if (s.transferTimerActive())
                s.transferTick();
            tcp->deliver();
        }
        return s.phase() == LinkPhase::Online;
    }
};

TEST(MainWindowShell, NamedPartsAreRegistered)
{
    Shell s;
    for (const char* name : {"TForm1", "LogImage3", "RzLabel9", "SysLogoLabel", "SysLogoEdit", "RzToolButton1",
                             "RzToolButton2", "RzToolButton3", "RzToolButton4", "RzBmpButton1", "RzBmpButton2",
                             "RzBmpButton3", "MaxFormBtn", "AdvGroupBox14", "AdvGroupBox13", "Image2",
                             "TopPageControl", "AdvGroupBox1", "Image_Unlink", "Image_PCLink", "LinkLabel", "LinkBtn",
                             "UnLinkBtn", "AdvGroupBox3", "PaneSysBtn", "PaneSaveBtn", "PaneInputBtn",
                             "AdvGroupBox16", "SysMusNormalVolBar", "SysMicNormalVolPane", "MainGroupBox",
                             "FormPageItem", "AdvPanel1", "AdvPanel2", "Image1", "EQlabel", "PinPuGroupBox",
                             "EQPassGrop", "EQResetBtn", "MusEQAllpassBtn", "EQPassLabel", "FirstCheckGrop",
                             "Label75", "PanelPassWordEdit", "RzBmpButton4", "Example", "Examplexx", "ExampleBtn",
                             "CopyGrop", "SameBtn", "MicTFuntionBtn2", "CenSurTFuntionBtn3"})
        EXPECT_NE(s.panels.table().widget(name), nullptr) << name;
    // The two spaces inside the expected title are part of the text being matched.
    EXPECT_EQ(s.get<QLabel>("RzLabel9")->text(), QStringLiteral("QD5  Digital Signal Processor"));
    // The table's placeholder is the same widget that is registered under the name "Example".
    EXPECT_EQ(s.panels.table().placeholder, s.panels.table().widget("Example"));
    EXPECT_EQ(s.get<QStackedWidget>("FormPageItem")->count(), 9);
    // Thirteen tab buttons, each with a Tag property equal to its index: button 0 has Tag 0,
    // button 12 has Tag 12.
    for (int tab = 0; tab < 13; ++tab) {
        ASSERT_NE(s.panels.table().tabButtons[size_t(tab)], nullptr);
        EXPECT_EQ(s.panels.table().tabButtons[size_t(tab)]->property("Tag").toInt(), tab);
    }
    // In the default state FormDYNBtn is hidden and FormCENTabBtn is shown.
    EXPECT_FALSE(s.panels.table().widget("FormDYNBtn")->isVisible());
    EXPECT_TRUE(s.panels.table().widget("FormCENTabBtn")->isVisible());
}

TEST(MainWindowShell, CompactLayoutOnLowScreens)
{
    Shell s;
    // At a height of 768 the window goes compact and the two boxes move to fixed tops of 412 and
    // 222; at 1080 it leaves compact mode and AdvGroupBox16 rises above 100.
    s.window.applyScreenHeight(768);
    EXPECT_TRUE(s.window.compact());
    EXPECT_EQ(s.panels.table().widget("AdvGroupBox13")->geometry().top(), 412);
    EXPECT_EQ(s.panels.table().widget("AdvGroupBox16")->geometry().top(), 222);
    s.window.applyScreenHeight(1080);
    EXPECT_FALSE(s.window.compact());
    EXPECT_LT(s.panels.table().widget("AdvGroupBox16")->geometry().top(), 100);
}

TEST(MainWindowShell, ChannelButtonSelectsPanelUnlessLocked)
{
    Shell s;
    s.click("FormMICATabBtn");
    EXPECT_EQ(s.context.selection().PanelTab, 2);
    // FormMICATabBtn selects tab 2 with address 3 * 256 + 1 = 769 and shows page 1; FormMAINTabBtn
    // then selects tab 5 on page 3.
    EXPECT_EQ(s.context.selection().PanelAddress, 3 * 256 + 1);
    EXPECT_EQ(s.page(), 1);
    s.click("FormMAINTabBtn");
    EXPECT_EQ(s.context.selection().PanelTab, 5);
    EXPECT_EQ(s.page(), 3);

    // While FirstCheckGrop is shown, the channel button and PaneSysBtn clicks are ignored: tab 5
    // and page 3 stay selected and PaneSysBtn is not marked.
    s.panels.table().widget("FirstCheckGrop")->show();
    s.click("FormEFFTabBtn");
    s.click("PaneSysBtn");
    EXPECT_EQ(s.context.selection().PanelTab, 5);
    EXPECT_EQ(s.page(), 3);
    EXPECT_FALSE(s.get<FlatButton>("PaneSysBtn")->isMarked());
}

TEST(MainWindowShell, UnlockNeedsTheFourDigitPanelPassword)
{
    Shell s;
    s.context.report().PanelPassword = QStringLiteral("1234");
    QWidget* lock = s.panels.table().widget("FirstCheckGrop");
    auto* edit = s.get<QLineEdit>("PanelPassWordEdit");
    // The pages are disabled by hand here so the test can confirm that a correct unlock enables
    // them again.
    s.get<QStackedWidget>("FormPageItem")->setEnabled(false);
    lock->show();
    edit->setFocus();

    // Only digits reach the box: "12x3" becomes "123".
    QTest::keyClicks(edit, QStringLiteral("12x3"));  // letters are dropped
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    // Three digits do not unlock; the box is still cleared for the next try.
    QTest::keyClick(edit, Qt::Key_Return);           // three digits
    EXPECT_FALSE(lock->isHidden());
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClicks(edit, QStringLiteral("4321"));
    // A wrong four-digit entry is rejected silently, with no dialog shown, and the box is cleared.
    s.click("RzBmpButton4");                         // wrong: no message
    EXPECT_FALSE(lock->isHidden());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(s.dialogs.shown().empty());

    QTest::keyClicks(edit, QStringLiteral("1234"));
    // Qt::Key_Enter, the keypad key, unlocks just as Return does.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(s.panels.table().widget("FormPageItem")->isEnabled());

    // A three-digit entry is refused even when it equals a three-digit password.
    EXPECT_FALSE(LockScreen::Unlocks(QStringLiteral("123"), QStringLiteral("123")));
}

TEST(MainWindowShell, VolumeKeysClampAndSkipTextFields)
{
    Shell s;
    auto* music = s.get<ParamBar>("SysMusNormalVolBar");
    auto* mic = s.get<ParamBar>("SysMicNormalVolBar");
    // Q does not move the bar past 80, A lowers it by one to 79, and W moves the mic bar to 1.
    music->setValue(80);
    s.window.activateWindow();
    QApplication::setActiveWindow(&s.window);
    // Focus sits on a widget that is not a text field, so the keys reach the volume handling.
    s.panels.table().widget("Examplexx")->setFocus();

    s.key(Qt::Key_Q);
    EXPECT_EQ(music->value(), 80);
    s.key(Qt::Key_A);
    EXPECT_EQ(music->value(), 79);
    s.key(Qt::Key_W);
    EXPECT_EQ(mic->value(), 1);

    // Typing into a text field moves no volume.
    auto* command = s.get<QLineEdit>("SysLogoEdit");
    // Once a QLineEdit has focus, A and S move neither bar, so the values stay at 79 and 1.
    command->show();
    command->setFocus();
    s.key(Qt::Key_A);
    s.key(Qt::Key_S);
    EXPECT_EQ(music->value(), 79);
    EXPECT_EQ(mic->value(), 1);
}

TEST(MainWindowShell, ClosingOnlineSendsOneDisconnect)
{
    Shell s;
    ASSERT_TRUE(s.goOnline());
    EXPECT_TRUE(s.panels.table().widget("Image_PCLink")->isVisible());
    // Clearing the log first leaves only the frames that closing writes.
    s.tcp->clearWritten();
    s.click("RzBmpButton3");
    EXPECT_FALSE(s.window.isVisible());
    // Exactly one frame is written, and it must equal kDisconnect.
    ASSERT_EQ(s.tcp->allWritten().size(), 1);
    EXPECT_EQ(s.tcp->allWritten().front(), kDisconnect);
}

TEST(MainWindowShell, ClosingOfflineSendsNothing)
{
    Shell s;
    // The transport is added but no link is started, so the session is offline when the window
    // closes.
    s.tcp = new InProcessTransport(LinkType::Tcp, s.box);
    s.context.addTransport(s.tcp);
    s.click("RzBmpButton3");
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_TRUE(s.tcp->allWritten().isEmpty());
}

} // namespace

namespace {

// A page as large as the design's pages.
QWidget* DesignSizedPage(PageBuilder&, QWidget* parent)
{
    auto* page = new QWidget(parent);
    // A 660 x 600 minimum makes the pages larger than the viewport at small window sizes, which
    // forces the page area to scroll.
    page->setMinimumSize(660, 600);
    return page;
}

struct SizedShell {
    QTemporaryDir modeDir;
    ScriptedDialogs dialogs;
    EditorContext context {dialogs, modeDir.path()};
    ChannelPanels panels {context};
    MainWindow window {context, panels, std::vector<PageFactory>(9, &DesignSizedPage)};
    SizedShell()
    {
        // A zero minimum lets tests resize the window below the size its layout would otherwise
        // impose.
        window.setMinimumSize(0, 0);
        window.show();
        panels.startUp();
        window.navigation().selectChannel(0);
    }
    QRect inWindow(const char* name)
    {
        QWidget* w = panels.table().widget(name);
        // An unknown name gives a null QRect, which QRect::contains rejects, so a missing widget
        // fails the containment check.
        return w ? QRect(w->mapTo(&window, QPoint(0, 0)), w->size()) : QRect();
    }
};

} // namespace

TEST(MainWindowShell, BelowItsNaturalSizeThePagesScrollAndTheBandStays)
{
    SizedShell s;
    s.window.applyScreenHeight(500);  // a 1600 x 1000 screen at scale 2
    // The minimum is cleared again after applyScreenHeight so the 800 x 500 resize takes effect.
    s.window.setMinimumSize(0, 0);
    s.window.resize(800, 500);
    // Pending layout events must run before the scroll ranges and geometries are read.
    QApplication::processEvents();
    QScrollArea* scroll = s.window.pageScroll();
    ASSERT_NE(scroll, nullptr);
    // A positive maximum on both bars means the pages scroll in both directions at 800 x 500.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    const QRect window = s.window.rect();
    // Each listed widget, including the close button and the volume band, stays wholly inside the
    // window while the pages scroll.
    for (const char* name : {"RzBmpButton3", "RzToolButton1", "AdvGroupBox3", "AdvGroupBox1", "LinkLabel",
                             "AdvGroupBox16", "SysMusNormalVolBar", "FormMusTabBtn", "PaneInputBtn", "AdvPanel2",
                             "MusEQAllpassBtn"})
        EXPECT_TRUE(window.contains(s.inWindow(name))) << name;
    EXPECT_FALSE(s.panels.table().widget("AdvGroupBox13")->isVisible());  // no room for the band picture

    // At the design size nothing scrolls and the picture is back.
    s.window.applyScreenHeight(1080);
    s.window.resize(kDesignSize);
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(s.panels.table().widget("AdvGroupBox13")->isVisible());
}

TEST(MainWindowShell, TheGraphTakesTheRoomOfALargerWindow)
{
    SizedShell s;
    s.window.applyScreenHeight(1080);
    s.window.resize(kDesignSize);
    QApplication::processEvents();
    const QSize design = s.panels.table().widget("Image1")->size();
    s.window.resize(kDesignSize + QSize(300, 150));
    QApplication::processEvents();
    // The graph absorbs all of the extra 300 x 150 while MainGroupBox keeps its width of 690.
    EXPECT_EQ(s.panels.table().widget("Image1")->size(), design + QSize(300, 150));
    EXPECT_EQ(s.panels.table().widget("MainGroupBox")->width(), 690);
}

TEST(MainWindowShell, MinimumSizeFitsTheScreen)
{
    SizedShell s;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // At each screen height the window's minimum size must fit within the primary screen's
    // available area.
    for (int height : {600, 768, 1080}) {
        s.window.applyScreenHeight(height);
        EXPECT_LE(s.window.minimumWidth(), screen->availableGeometry().width());
        EXPECT_LE(s.window.minimumHeight(), screen->availableGeometry().height());
    }
}

TEST(MainWindowShell, ChannelButtonsCarryTheirName)
{
    SizedShell s;
    // The face paints the name and picture: light pixels on the dark button.
    QWidget* music = s.panels.table().widget("FormMusTabBtn");
    ASSERT_NE(music, nullptr);
    const QImage face = music->grab().toImage();
    int light = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            light += qGray(face.pixel(x, y)) > 140;
    // More than 20 light pixels shows that a name or picture was painted on the face.
    EXPECT_GT(light, 20);
    EXPECT_GE(music->height(), 36);
}
