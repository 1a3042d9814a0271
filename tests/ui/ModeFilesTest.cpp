// The two PC file managers through real widgets: the list and its order,
// the name box, saving with the overwrite question, loading on line (the
// download and the refresh) and off line (the store only), deleting, and a
// delete that fails.

#include "EditorHarness.h"

#include "storage/ModeLibrary.h"
#include "ui/link/AutoCloseMessage.h"
#include "ui/link/LinkWindows.h"
#include "ui/link/ModeFileManager.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/widgets/FlatButton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

class ModeFilesTest : public ::testing::Test {
protected:
    // The members, including the harness h, are built before this body runs. The files are created
    // before LinkWindows is constructed, so the lists filled when it is built already see them.
    ModeFilesTest()
    {
        // Files that are there before the program starts.
        ReadLanguageAndFolders(h.dir.path());
        // Of the four files, only A.Nddt and b.Nddt are shown as the rows "A" and "b"; c.txt and
        // x.Nddt.bak are left out.
        touch(ModeFileKind::WholeDevice, QStringLiteral("b.Nddt"));
        touch(ModeFileKind::WholeDevice, QStringLiteral("A.Nddt"));
        touch(ModeFileKind::WholeDevice, QStringLiteral("c.txt"));
        touch(ModeFileKind::WholeDevice, QStringLiteral("x.Nddt.bak"));
        windows = std::make_unique<LinkWindows>(h.panels, &save, &status, &clock);
    }

    // Creates an empty, zero-byte file; the ASSERT returns only from this helper.
    void touch(ModeFileKind kind, const QString& file)
    {
        QFile f(QDir(ModeFolderOf(h.dir.path(), kind)).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString path(ModeFileKind kind, const QString& name) { return h.ctx.modeLibrary().filePath(kind, name); }

    // Each row becomes "index=name" from columns 0 and 1, for example "0=A".
    static QStringList rows(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + u'=' + list->topLevelItem(i)->text(1);
        return out;
    }
    void clickRow(QTreeWidget* list, int row)
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->setCurrentItem(item);
        // setCurrentItem alone does not emit itemClicked, so the signal is sent by hand to run the
        // same code a mouse click would.
        emit list->itemClicked(item, 1);
    }

    EditorHarness h;
    SavePanel save {h.panels, &h.window};
    StatusDialog status {&h.window};
    ManualMessageClock clock;
    std::unique_ptr<LinkWindows> windows;
};

TEST_F(ModeFilesTest, ListsModeFilesByNameIgnoringCaseWithTheFolderInTheTooltip)
{
    QTreeWidget* list = save.fileList();
    // x.Nddt.bak is no mode file and is not listed.
    EXPECT_EQ(rows(list), QStringList({"0=A", "1=b"}));
    EXPECT_EQ(save.fileName()->text(), QStringLiteral("A"));
    EXPECT_EQ(list->toolTip(), QDir::toNativeSeparators(ModeFolderOf(h.dir.path(), ModeFileKind::WholeDevice)));
    auto* hintList = h.w<QTreeWidget>("ValueListEditor2");
    EXPECT_EQ(hintList->topLevelItemCount(), 0);
    EXPECT_TRUE(h.w<QLineEdit>("FileEdit2")->text().isEmpty());
    EXPECT_EQ(hintList->toolTip(), QDir::toNativeSeparators(ModeFolderOf(h.dir.path(), ModeFileKind::HintEq)));

    clickRow(list, 1);
    EXPECT_EQ(save.fileName()->text(), QStringLiteral("b"));
    // Typing into the list does nothing; the arrow keys move.
    QTest::keyClicks(list, "Ax");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(save.fileName()->text(), QStringLiteral("A"));
    EXPECT_EQ(rows(list).size(), 2);
}

TEST_F(ModeFilesTest, SavingAsksBeforeOverwritingAnExactNameOnly)
{
    save.fileName()->setText(QStringLiteral("A"));
    h.dialogs.queueAnswer(DialogButton::Cancel);
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("文件已存在,覆盖它吗?"));
    EXPECT_EQ(h.dialogs.shown().front().caption, QStringLiteral("*系统提示*"));
    // Cancel leaves the existing file untouched, still zero bytes long.
    EXPECT_EQ(QFileInfo(path(ModeFileKind::WholeDevice, "A")).size(), 0);  // not written

    h.dialogs.clear();
    save.fileName()->setText(QStringLiteral("New"));
    // The second button writes into the same folder, so "New" joins the shared list with a
    // non-empty file.
    QTest::mouseClick(h.w("RzBmpButton120"), Qt::LeftButton);  // page 7's pair works on the same list
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_GT(QFileInfo(path(ModeFileKind::WholeDevice, "New")).size(), 0);
    EXPECT_EQ(rows(save.fileList()), QStringList({"0=A", "1=b", "2=New"}));

    // Another letter case is not asked about.
    h.ctx.setLanguageFlag(LanguageEnglish);
    // "a" differs from the existing "A" only in case, and no question is asked about it.
    save.fileName()->setText(QStringLiteral("a"));
    h.dialogs.queueAnswer(DialogButton::Cancel);
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.shown().empty());

    save.fileName()->setText(QStringLiteral("New"));
    h.dialogs.queueAnswer(DialogButton::Ok);
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    // After switching to English, both the question and its caption are the English texts.
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("File already exists, overwrite it right?"));
    EXPECT_EQ(h.dialogs.shown().front().caption, QStringLiteral("*Confirm*"));

    // An empty name box saves nothing.
    h.dialogs.clear();
    // With an empty name box nothing happens, not even a dialog.
    save.fileName()->clear();
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(ModeFilesTest, LoadingOnLineDownloadsEverythingAndTheRefreshShowsIt)
{
    ASSERT_TRUE(h.goOnline());
    h.typeInto("MusGainEdit1", QStringLiteral("-3"));
    h.settle();
    // The store value at (0, 12) after typing -3 is what the saved file holds; typing 9 afterwards
    // makes the box differ from it.
    const int kept = h.ctx.store().get(0, 12);
    const QString keptText = h.w<QLineEdit>("MusGainEdit1")->text();
    save.fileName()->setText(QStringLiteral("Kept"));
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    h.typeInto("MusGainEdit1", QStringLiteral("9"));
    h.settle();
    ASSERT_NE(h.box.image().get(0, 12), kept);

    save.fileName()->setText(QStringLiteral("Kept"));
    // Yes answers the load question, and the link then begins downloading.
    h.dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(save.loadFileButton(), Qt::LeftButton);
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("加载模式：Kept ?"));
    EXPECT_EQ(h.w<QLabel>("LinkLabel")->text(), QStringLiteral("下载数据..."));
    // Waits up to 120000 until the session is online again; by then the box and the gain field
    // hold the saved values.
    h.runFor(120000, [this] { return h.session().phase() == LinkPhase::Online; });
    EXPECT_EQ(h.box.image().get(0, 12), kept);
    EXPECT_EQ(h.w<QLineEdit>("MusGainEdit1")->text(), keptText);
}

TEST_F(ModeFilesTest, HintFileLoadedOnLineDownloadsTheHintModules)
{
    ASSERT_TRUE(h.goOnline());
    auto* name = h.w<QLineEdit>("FileEdit2");
    name->setText(QStringLiteral("Voice"));
    QTest::mouseClick(h.w("HintSavetoPCBtn"), Qt::LeftButton);
    EXPECT_EQ(rows(h.w<QTreeWidget>("ValueListEditor2")), QStringList({"0=Voice"}));
    // Raising the box's value at (22, 5) by one makes it differ from the store, so only a download
    // of the hint modules can make the two match again.
    h.box.image().set(22, 5, h.box.image().get(22, 5) + 1);
    name->setText(QStringLiteral("Voice"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(h.w("HintLoadPCBtn"), Qt::LeftButton);
    EXPECT_EQ(h.session().phase(), LinkPhase::Writing);
    h.runFor(60000, [this] { return h.session().phase() == LinkPhase::Online; });
    EXPECT_EQ(h.box.image().get(22, 5), h.ctx.store().get(22, 5));
}

TEST_F(ModeFilesTest, LoadingOffLineOnlyChangesTheStore)
{
    save.fileName()->setText(QStringLiteral("Base"));
    QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    const int kept = h.ctx.store().get(0, 12);
    // Offline, the load restores the store's value from before the +7, writes nothing to the
    // transport, and leaves the phase Offline.
    h.ctx.store().set(0, 12, kept + 7);
    save.fileName()->setText(QStringLiteral("Base"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(save.loadFileButton(), Qt::LeftButton);
    EXPECT_EQ(h.ctx.store().get(0, 12), kept);
    EXPECT_TRUE(h.tcp->written().isEmpty());
    EXPECT_EQ(h.session().phase(), LinkPhase::Offline);

    // A name that is no mode file: "File not find!".
    h.ctx.setLanguageFlag(LanguageEnglish);
    // A name that is not a mode file, even one that exists on disk, gives "File not find!".
    save.fileName()->setText(QStringLiteral("x.Nddt.bak"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(save.loadFileButton(), Qt::LeftButton);
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("File not find!"));
}

TEST_F(ModeFilesTest, DeleteShowsThePathAndListsAgain)
{
    clickRow(save.fileList(), 1);
    save.deleteAction()->trigger();
    // The dialog shows the file's path in native form; the file is then removed and the list shows
    // only "A".
    EXPECT_EQ(h.dialogs.lastText(), QDir::toNativeSeparators(path(ModeFileKind::WholeDevice, "b")));
    EXPECT_FALSE(QFileInfo::exists(path(ModeFileKind::WholeDevice, "b")));
    EXPECT_EQ(rows(save.fileList()), QStringList({"0=A"}));

    // The hint list's only file: the list and the name box end empty.
    h.w<QLineEdit>("FileEdit2")->setText(QStringLiteral("Only"));
    QTest::mouseClick(h.w("HintSavetoPCBtn"), Qt::LeftButton);
    auto* list = h.w<QTreeWidget>("ValueListEditor2");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    clickRow(list, 0);
    h.w<QMenu>("DeletePopupMenu2")->findChild<QAction*>(QStringLiteral("MenuItem2"))->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(h.w<QLineEdit>("FileEdit2")->text().isEmpty());
}

TEST_F(ModeFilesTest, ADeleteThatFailsSaysSo)
{
    // The listed file became a folder with something in it: it cannot go.
    const QString p = path(ModeFileKind::WholeDevice, "A");
    ASSERT_TRUE(QFile::remove(p));
    ASSERT_TRUE(QDir().mkpath(p + "/inside"));
    clickRow(save.fileList(), 0);
    save.deleteAction()->trigger();
    const QString shown = QDir::toNativeSeparators(p);
    EXPECT_EQ(h.dialogs.texts(), QStringList({shown, QStringLiteral("文件删除失败: ") + shown}));
}

} // namespace
