// The language switch over all windows: captions and hints exchanged once
// per change, the fixed texts, texts composed after the switch, and the
// remembered language in mod.dat.

#include "WindowsHarness.h"

#include "ui/language/LanguageSwitch.h"
#include "ui/shell/TitleStrip.h"
#include "ui/widgets/FlatButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace {

// Reads the caption by widget type: label text, group box title or button text. Any other widget
// gives an empty string.
QString CaptionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return QString();
}

// Caption and Hint of every labelled control of the windows (hidden ones
// included), keyed by window and path of object names.
QMap<QString, QPair<QString, QString>> Snapshot(WindowsHarness& h)
{
    // For each window, the window's own title and hint are stored under its object name.
    QMap<QString, QPair<QString, QString>> out;
    for (QWidget* window : {static_cast<QWidget*>(&h.window), static_cast<QWidget*>(h.system),
                            static_cast<QWidget*>(h.save), static_cast<QWidget*>(h.input)}) {
        out.insert(window->objectName(), {window->windowTitle(), Props::Hint(window)});
        const auto all = window->findChildren<QWidget*>();
        for (int i = 0; i < all.size(); ++i) {
            QWidget* w = all[i];
            // Only labels, group boxes and buttons are stored. The index i still counts every
            // child, so positions stay stable.
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QAbstractButton*>(w))
                continue;
            // The key joins window name, child index in findChildren order and object name, so
            // children with empty or shared names stay apart. Both snapshots must list the
            // children in the same order for the keys to match.
            const QString key = window->objectName() + u'/' + QString::number(i) + u'/' + w->objectName();
            out.insert(key, {CaptionOf(w), Props::Hint(w)});
        }
    }
    return out;
}

void Choose(WindowsHarness& h, int languageFlag)
{
    // Triggers the title strip's action for the chosen language, as the menu would.
    TitleStrip* t = h.window.titleStrip();
    (languageFlag == LanguageEnglish ? t->english : t->chinese)->trigger();
}

QString ModDat(WindowsHarness& h) { return h.dir.filePath(QStringLiteral("mod.dat")); }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Language, EnglishAndBackRestoresEveryDesignCaption)
{
    WindowsHarness h;
    const auto before = Snapshot(h);

    QElapsedTimer timer;
    timer.start();
    Choose(h, LanguageEnglish);
    // The elapsed time is only printed, not asserted.
    const qint64 ms = timer.elapsed();
    std::printf("language switch over all windows (with panel selection and refresh): %lld ms\n",
                static_cast<long long>(ms));

    EXPECT_EQ(h.ctx.languageFlag(), LanguageEnglish);
    // The language button keeps its Chinese caption while English is chosen, and reads "Language"
    // after the switch back to Chinese.
    EXPECT_EQ(h.w<FlatButton>("RzToolButton1")->text(), QStringLiteral("语言"));
    EXPECT_EQ(h.w<FlatButton>("CenSurTFuntionBtn2")->text(), QStringLiteral("Surround Left"));
    // Hidden buttons are switched as well.
    EXPECT_EQ(h.w<FlatButton>("SysPanelBtn2")->text(), QStringLiteral("Enable"));   // hidden
    EXPECT_EQ(h.w<FlatButton>("SysVolRunBtn1")->text(), QStringLiteral("Disable")); // hidden
    EXPECT_EQ(h.w<FlatButton>("SysLRBtn1")->text(), QStringLiteral("Enable"));
    EXPECT_EQ(h.w<FlatButton>("AutoModeBtn")->text(), QStringLiteral("Auto"));
    EXPECT_EQ(h.w<FlatButton>("DiscoModeBtn")->text(), QStringLiteral("Dance"));
    EXPECT_EQ(h.w<FlatButton>("DEQTYpeAboveBtn2")->text(), QStringLiteral("Above"));
    EXPECT_EQ(h.w<QLabel>("Label67")->text(), QStringLiteral("User/Manager Mode"));
    EXPECT_EQ(h.w<QGroupBox>("AdvGroupBox27")->title(), QStringLiteral("Modify System Password"));
    EXPECT_EQ(h.w<QLabel>("SysLogoLabel")->text(), QStringLiteral("Cmd:"));
    EXPECT_EQ(h.system->windowTitle(), QStringLiteral("System Panel"));
    EXPECT_EQ(h.save->windowTitle(), QStringLiteral("Save Panel"));
    EXPECT_EQ(h.input->windowTitle(), QStringLiteral("Input Panel"));
    EXPECT_EQ(h.input->inputButton(4)->text(), QStringLiteral("Blue"));
    EXPECT_EQ(h.panels.table().inputButtons[0]->text(), QStringLiteral("Auto"));
    EXPECT_EQ(h.w<FlatButton>("FormAUXTabBtn")->text(), QStringLiteral("高低音"));
    EXPECT_EQ(h.window.titleStrip()->link->text(), QStringLiteral("Link"));
    EXPECT_EQ(h.w<QLabel>("LinkLabel")->text(), QStringLiteral("Off Line"));
    EXPECT_EQ(h.status->linkLabel()->text(), QStringLiteral("Off Line"));

    Choose(h, LanguageChinese);
    EXPECT_EQ(h.w<FlatButton>("RzToolButton1")->text(), QStringLiteral("Language"));
    // The fixed texts of the surround buttons differ from their design.
    EXPECT_EQ(h.w<FlatButton>("CenSurTFuntionBtn2")->text(), QStringLiteral("环绕左"));
    EXPECT_EQ(h.w<FlatButton>("CenSurTFuntionBtn3")->text(), QStringLiteral("环绕右"));

    const auto after = Snapshot(h);
    // The round trip keeps the same set of keys.
    ASSERT_EQ(before.size(), after.size());
    int differences = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto& now = after.value(it.key());
        // The two surround buttons are skipped because their fixed texts differ from the design
        // captions.
        if (it.key().endsWith(QLatin1String("/CenSurTFuntionBtn2"))
            || it.key().endsWith(QLatin1String("/CenSurTFuntionBtn3")))
            continue;
        EXPECT_EQ(now.first, it.value().first) << it.key().toStdString();
        // A fixed text may name its English side differently from the design hint.
        const bool fixedText = HasFixedText(it.key().section(u'/', -1));
        if (!fixedText)
            EXPECT_EQ(now.second, it.value().second) << it.key().toStdString();
        // A widget counts once, whether its caption or its hint differs.
        differences += now.first != it.value().first || (!fixedText && now.second != it.value().second);
    }
    EXPECT_EQ(differences, 0);
}

TEST(Language, EverySwitchableCaptionHasAnEnglishText)
{
    WindowsHarness h;
    // Captions in Chinese before the switch.
    QList<QWidget*> chinese;
    for (QWidget* window : {static_cast<QWidget*>(&h.window), static_cast<QWidget*>(h.system),
                            static_cast<QWidget*>(h.save), static_cast<QWidget*>(h.input)})
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->property("bilingual").toBool() && CaptionOf(w).contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
                chinese.append(w);
    // More than 100 such captions must exist, so the loop below checks a real set.
    ASSERT_GT(chinese.size(), 100);
    Choose(h, LanguageEnglish);
    for (QWidget* w : chinese) {
        const QString caption = CaptionOf(w);
        EXPECT_FALSE(caption.trimmed().isEmpty()) << w->objectName().toStdString();
    }
    // Each of these Chinese hints must belong to one of the bilingual widgets found before the
    // switch.
    for (const char* name : {"红外遥控管理", "设备管理码", "电脑数据备份管理"}) {
        bool found = false;
        for (QWidget* w : chinese)
            if (Props::Hint(w) == QString::fromUtf8(name))
                found = true;
        EXPECT_TRUE(found) << name;
    }
}

TEST(Language, ChineseWhileChineseChangesNothingAndWritesNothing)
{
    WindowsHarness h;
    int changes = 0;
    // Choosing the language already shown emits no languageChanged and writes no mod.dat.
    QObject::connect(&h.ctx, &EditorContext::languageChanged, [&changes] { ++changes; });
    Choose(h, LanguageChinese);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(QFile::exists(ModDat(h)));
    EXPECT_EQ(h.w<QLabel>("Label67")->text(), QStringLiteral("用户/管理员模式"));

    Choose(h, LanguageEnglish);
    EXPECT_EQ(changes, 1);
    // The English choice is remembered as "E\r\n", the Chinese one as "C\r\n".
    EXPECT_EQ(ReadAll(ModDat(h)), QByteArray("E\r\n"));
    // Once per change: choosing English again exchanges nothing.
    EXPECT_FALSE(TranslateInterface(h.panels, LanguageEnglish));
    Choose(h, LanguageEnglish);
    EXPECT_EQ(h.w<QLabel>("Label67")->text(), QStringLiteral("User/Manager Mode"));
    EXPECT_EQ(changes, 1);

    // Removing the file proves the Chinese choice writes it anew.
    QFile::remove(ModDat(h));
    Choose(h, LanguageChinese);
    EXPECT_EQ(ReadAll(ModDat(h)), QByteArray("C\r\n"));
}

TEST(Language, MessagesAfterTheSwitchUseTheNewLanguage)
{
    WindowsHarness h;
    Choose(h, LanguageEnglish);
    // The stored manager password differs from the typed one, so the button's check fails. The one
    // dialog it shows is in English.
    h.ctx.report().ManagerPassword = QStringLiteral("888888");
    QTest::keyClicks(h.w<QLineEdit>("SysPassEdit"), QStringLiteral("111111"));
    h.w<FlatButton>("RzBmpButton118")->click();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("Password Error!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("Confirm"));

    // Loading a file that does not exist reports in English.
    h.ctx.modeLibrary().LoadModeFile(ModeFileKind::WholeDevice, QStringLiteral("missing"));
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("File not find!"));
}

TEST(Language, PanelSelectionCaptionsFollowTheSwitch)
{
    WindowsHarness h;
    h.selectChannel(2);
    EXPECT_EQ(h.w<FlatButton>("SameBtn")->text(), QStringLiteral("麦克同步"));
    Choose(h, LanguageEnglish);
    EXPECT_EQ(h.w<FlatButton>("SameBtn")->text(), QStringLiteral("MIC SYNC"));
    EXPECT_EQ(h.w<FlatButton>("LeftBtn")->text(), QStringLiteral("MIC 1"));
    // A label composed after the switch, on channel 5, comes out in English.
    h.selectChannel(5);
    EXPECT_EQ(h.w<QLabel>("MainVolLabel")->text(), QStringLiteral("Out Level"));
}

TEST(Language, TheRememberedLanguageComesUpAtTheNextStart)
{
    QByteArray remembered;
    {
        WindowsHarness first;
        Choose(first, LanguageEnglish);
        remembered = ReadAll(ModDat(first));
    }
    ASSERT_EQ(remembered, QByteArray("E\r\n"));
    WindowsHarness next;
    QFile f(ModDat(next));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(remembered);
    f.close();
    // ApplyStartupLanguage reads mod.dat and returns the flag it applied. Afterwards the KxMode
    // folder exists in the harness directory.
    EXPECT_EQ(ApplyStartupLanguage(next.panels), LanguageEnglish);
    EXPECT_EQ(next.w<FlatButton>("RzToolButton1")->text(), QStringLiteral("语言"));
    EXPECT_EQ(next.system->windowTitle(), QStringLiteral("System Panel"));
    EXPECT_TRUE(QDir(next.dir.filePath(QStringLiteral("KxMode"))).exists());

    // Without the file the window stays Chinese; the command line wins.
    WindowsHarness fresh;
    // Without mod.dat the window stays Chinese and no file is created. An explicit language
    // argument overrides the default.
    EXPECT_EQ(ApplyStartupLanguage(fresh.panels), LanguageChinese);
    EXPECT_FALSE(QFile::exists(ModDat(fresh)));
    EXPECT_EQ(ApplyStartupLanguage(fresh.panels, LanguageEnglish), LanguageEnglish);
}

} // namespace
