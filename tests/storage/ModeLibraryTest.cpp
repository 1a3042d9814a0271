/*
 * Drives ModeLibrary, the layer between a typed or listed mode name and the mode folders.
 * ModeLibrary checks the name, maps it into the whole-device or hint-EQ folder under the Mode
 * directory and asks questions through the dialog service. It then reads or writes files with the
 * mode-file codec and requests an upload after a load. ScriptedDialogs answers questions from a
 * queue and records every message shown, so tests can check text, caption and language. The names
 * a listing returns are remembered per kind; save and delete update them, but a load does not.
 */
#include "common/DialogService.h"
#include "common/Language.h"
#include "storage/LanguageFile.h"
#include "storage/ModeLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ASSERT in a void helper ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so the comparison with expected content
    // simply fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ParameterStore valuesFrom(int32_t base)
{
    ParameterStore s;
    // base + m*200 + slot gives each slot its own value and each base a different set.
    for (int m = 0; m < kModuleCount; ++m)
        for (int slot = 0; slot < kSlotsPerModule; ++slot)
            s.set(m, slot, base + m * 200 + slot);
    return s;
}

// A library over a temporary mode directory with both kind folders.
class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // ReadLanguageAndFolders creates both kind folders before the library is built. Its
        // language result is not used here.
        m_modeDir = ModeDirectoryOf(m_tmp.path());
        ReadLanguageAndFolders(m_modeDir);
        lib = std::make_unique<ModeLibrary>(m_modeDir, store, dialogs);
        // These callbacks read the fixture's members when called. A test switches language, or
        // inspects uploads, just by using those members.
        lib->setLanguageSource([this] { return language; });
        lib->setUploadRequest([this](ModeUpload upload) { uploads.push_back(upload); });
    }
    // kx and hint give paths inside the whole-device and hint-EQ folders. With an empty name they
    // give the folder itself followed by a slash.
    QString kx(const QString& file) const { return ModeFolderOf(m_modeDir, ModeFileKind::WholeDevice) + "/" + file; }
    QString hint(const QString& file) const { return ModeFolderOf(m_modeDir, ModeFileKind::HintEq) + "/" + file; }

    QTemporaryDir m_tmp;
    QString m_modeDir;
    ParameterStore store;
    ScriptedDialogs dialogs;
    int language = LanguageChinese;
    std::vector<ModeUpload> uploads;
    std::unique_ptr<ModeLibrary> lib;
};

} // namespace

TEST(ModeLibraryNames, StripModeExtension)
{
    // A kind's extension is stripped only when it ends the name exactly. A bare extension leaves
    // an empty name, and any other dotted part stays.
    const std::pair<const char*, const char*> cases[] = {
        {"A.Nddt", "A"},
        {"my.mode.Nddt", "my.mode"},
        {"a.Nddt1", "a.Nddt1"},
        {"x.Nddt.bak", "x.Nddt.bak"},
        {"h.EQdt", "h"},
        {"ab.cd.ef", "ab.cd.ef"},
        {"a.bcde.Nddt", "a.bcde"},
        {".Nddt", ""},
        {"noext", "noext"},
    };
    for (const auto& [file, name] : cases)
        EXPECT_EQ(StripModeExtension(QString::fromUtf8(file)), QString::fromUtf8(name)) << file;
}

TEST(ModeLibraryNames, UnsafeNamesAreRecognised)
{
    // Ordinary text, dots, non-ASCII letters and words that only resemble device names pass.
    // Separators, "..", drive prefixes, wildcard and quoting characters, tabs, and reserved device
    // names in any case or with an extension are refused.
    for (const char* ok : {"", "Room 1", "my.mode", "KTV-大厅", "a.b", "console", "COM10", "LPT", "x~1"})
        EXPECT_TRUE(IsSafeModeName(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"../x", "..", "a..b", "sub/x", "sub\\x", "C:x", "C:\\x", "\\\\server\\share",
                            "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "tab\there", "CON", "con.txt",
                            "Nul", "COM1", "lpt9.x", "AUX", "PRN"})
        EXPECT_FALSE(IsSafeModeName(QString::fromUtf8(bad))) << bad;
}

TEST(ModeLibraryFolders, MissingLanguageFileCreatesTheFoldersAndChangesNothing)
{
    QTemporaryDir tmp;
    const QString modeDir = ModeDirectoryOf(tmp.path());
    EXPECT_EQ(modeDir, tmp.path() + "/Mode");
    // Without mod.dat no language is returned, yet both kind folders are made, and no language
    // file is written.
    EXPECT_EQ(ReadLanguageAndFolders(modeDir), std::nullopt);
    EXPECT_TRUE(QFileInfo(modeDir + "/KxMode").isDir());
    EXPECT_TRUE(QFileInfo(modeDir + "/HintMode").isDir());
    EXPECT_FALSE(QFileInfo::exists(modeDir + "/mod.dat"));
}

TEST(ModeLibraryFolders, LanguageFileIsReadAndFoldersAreCreated)
{
    QTemporaryDir tmp;
    const QString modeDir = ModeDirectoryOf(tmp.path());
    ASSERT_TRUE(QDir().mkpath(modeDir));
    ASSERT_TRUE(WriteLanguageFile(modeDir + "/mod.dat", LanguageEnglish));
    // The language written is read back, and the same call makes the kind folders.
    EXPECT_EQ(ReadLanguageAndFolders(modeDir), int(LanguageEnglish));
    EXPECT_TRUE(QFileInfo(ModeFolderOf(modeDir, ModeFileKind::WholeDevice)).isDir());
    EXPECT_TRUE(QFileInfo(ModeFolderOf(modeDir, ModeFileKind::HintEq)).isDir());
    // A second start with everything in place.
    EXPECT_EQ(ReadLanguageAndFolders(modeDir), int(LanguageEnglish));
}

TEST_F(LibraryFixture, ListingMatchesTheKindSortsIgnoringCaseAndStrips)
{
    // Listed files must end in this kind's extension: other extensions, a trailing suffix, a
    // folder with a mode name and the other kind's files stay out. Sorting ignores letter case, so
    // "A" comes before "b" and "Y" before "z".
    for (const char* f : {"b.Nddt", "A.Nddt", "c.txt", "x.Nddt.bak", "h.EQdt"})
        writeAll(kx(f), "x");
    QDir().mkpath(kx("dir.Nddt"));
    writeAll(hint("z.EQdt"), "x");
    writeAll(hint("Y.EQdt"), "x");
    writeAll(hint("w.Nddt"), "x");

    EXPECT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice), QStringList({"A", "b"}));
    EXPECT_EQ(lib->rememberedNames(ModeFileKind::WholeDevice), QStringList({"A", "b"}));
    EXPECT_EQ(lib->ListModeFiles(ModeFileKind::HintEq), QStringList({"Y", "z"}));
}

TEST_F(LibraryFixture, SaveWritesTheStoreAndListsTheNewFile)
{
    store = valuesFrom(3);
    // A new name is saved without any question, and the file holds exactly what EncodeModeFile
    // gives for the store.
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "Room 1"), ModeFileOutcome::Done);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(readAll(kx("Room 1.Nddt")), EncodeModeFile(ModeFileKind::WholeDevice, store));
    EXPECT_EQ(lib->rememberedNames(ModeFileKind::WholeDevice), QStringList({"Room 1"}));

    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::HintEq, "h"), ModeFileOutcome::Done);
    EXPECT_EQ(readAll(hint("h.EQdt")), EncodeModeFile(ModeFileKind::HintEq, store));
}

TEST_F(LibraryFixture, SaveWithEmptyNameDoesNothing)
{
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, QString()), ModeFileOutcome::NothingToDo);
    EXPECT_TRUE(dialogs.shown().empty());
    // Hidden entries are included too, so this proves no file at all was created.
    EXPECT_TRUE(QDir(kx("")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(LibraryFixture, OverwriteIsAskedOnlyForAnExactCaseMatch)
{
    store = valuesFrom(1);
    ASSERT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "Hall"), ModeFileOutcome::Done);
    const QByteArray first = readAll(kx("Hall.Nddt"));
    store = valuesFrom(2);

    // Cancel: asked in Chinese, nothing written.
    dialogs.queueAnswer(DialogButton::Cancel);
    // The overwrite prompt is a question, with the Chinese text and caption. Cancel leaves the
    // earlier file byte for byte.
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "Hall"), ModeFileOutcome::Cancelled);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].question);
    EXPECT_EQ(dialogs.shown()[0].text, "文件已存在,覆盖它吗?");
    EXPECT_EQ(dialogs.shown()[0].caption, "*系统提示*");
    EXPECT_EQ(readAll(kx("Hall.Nddt")), first);

    // OK, in English: replaced.
    language = LanguageEnglish;
    dialogs.clear();
    dialogs.queueAnswer(DialogButton::Ok);
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "Hall"), ModeFileOutcome::Done);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "File already exists, overwrite it right?");
    EXPECT_EQ(dialogs.shown()[0].caption, "*Confirm*");
    EXPECT_EQ(readAll(kx("Hall.Nddt")), EncodeModeFile(ModeFileKind::WholeDevice, store));

    // Another letter case: no question.
    dialogs.clear();
    // The existing-file check matches names exactly, so "hall" saves without a question beside
    // "Hall.Nddt".
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "hall"), ModeFileOutcome::Done);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(LibraryFixture, OverwriteIsAskedBeyondTheTwoHundredthFile)
{
    // Makes 230 files named m000 to m229, so the saved name sorts beyond the first two hundred
    // entries.
    for (int i = 0; i < 230; ++i)
        writeAll(kx(QStringLiteral("m%1.Nddt").arg(i, 3, 10, QLatin1Char('0'))), "x");
    ASSERT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice).size(), 230);
    // Cancelled shows the overwrite question still comes up this far down the list. With no answer
    // queued it is not confirmed, so the file keeps "x".
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, "m229"), ModeFileOutcome::Cancelled);
    EXPECT_EQ(readAll(kx("m229.Nddt")), "x");
}

TEST_F(LibraryFixture, LoadAsksAppliesAndRequestsTheUpload)
{
    const ParameterStore saved = valuesFrom(7);
    writeAll(kx("m1.Nddt"), EncodeModeFile(ModeFileKind::WholeDevice, saved));
    writeAll(hint("h1.EQdt"), EncodeModeFile(ModeFileKind::HintEq, saved));

    // No: nothing happens.
    dialogs.queueAnswer(DialogButton::No);
    EXPECT_EQ(lib->loadFromNameBox(ModeFileKind::WholeDevice, "m1"), ModeFileOutcome::Cancelled);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "加载模式：m1 ?");
    EXPECT_EQ(dialogs.shown()[0].caption, "Confirm");
    // Declining leaves the store at its defaults and requests no upload.
    EXPECT_TRUE(store.sameValues(ParameterStore()));
    EXPECT_TRUE(uploads.empty());

    dialogs.queueAnswer(DialogButton::Yes);
    EXPECT_EQ(lib->loadFromNameBox(ModeFileKind::WholeDevice, "m1"), ModeFileOutcome::Done);
    EXPECT_EQ(store.get(21, 43), saved.get(21, 43));
    // A whole-device load applies modules up to 21 only, so module 22 stays 0.
    EXPECT_EQ(store.get(22, 0), 0);
    // Each successful load requests exactly one upload of its own kind.
    EXPECT_EQ(uploads, std::vector<ModeUpload>({ModeUpload::WholeDevice}));

    language = LanguageEnglish;
    dialogs.clear();
    dialogs.queueAnswer(DialogButton::Yes);
    EXPECT_EQ(lib->loadFromNameBox(ModeFileKind::HintEq, "h1"), ModeFileOutcome::Done);
    EXPECT_EQ(dialogs.shown()[0].text, "Load File Data：h1 ?");
    EXPECT_EQ(dialogs.shown()[0].caption, "Confirm");
    EXPECT_EQ(store.get(22, 0), saved.get(22, 0));
    EXPECT_EQ(uploads, std::vector<ModeUpload>({ModeUpload::WholeDevice, ModeUpload::HintEq}));
    // The lists are not touched by a load.
    EXPECT_TRUE(lib->rememberedNames(ModeFileKind::HintEq).isEmpty());
}

TEST_F(LibraryFixture, LoadFailuresAreReportedAndChangeNothing)
{
    // Each file causes a different failure: a wrong extension, a truncated file given a fresh line
    // ending, a hint-EQ file in the whole-device folder, a file above kMaxModeFileBytes, and a
    // folder with a mode-file name.
    writeAll(kx("x.Nddt.bak"), EncodeModeFile(ModeFileKind::WholeDevice, valuesFrom(1)));
    QByteArray damaged = EncodeModeFile(ModeFileKind::WholeDevice, valuesFrom(1));
    damaged.chop(40);
    damaged += "\r\n";
    writeAll(kx("damaged.Nddt"), damaged);
    writeAll(kx("hinted.Nddt"), EncodeModeFile(ModeFileKind::HintEq, valuesFrom(1)));
    writeAll(kx("huge.Nddt"), QByteArray(kMaxModeFileBytes + 10, '0'));
    QDir().mkpath(kx("folder.Nddt"));

    struct Case {
        const char* name;
        int language;
        ModeFileOutcome outcome;
        const char* text;
    };
    // Every failure shows exactly one message with the application title as caption. A missing
    // name, an empty name, a wrong suffix and a folder all count as not found.
    const Case cases[] = {
        {"missing", LanguageChinese, ModeFileOutcome::NotFound, "文件不存在"},
        {"missing", LanguageEnglish, ModeFileOutcome::NotFound, "File not find!"},
        {"", LanguageEnglish, ModeFileOutcome::NotFound, "File not find!"},
        {"x.Nddt.bak", LanguageEnglish, ModeFileOutcome::NotFound, "File not find!"},
        {"folder", LanguageEnglish, ModeFileOutcome::NotFound, "File not find!"},
        {"damaged", LanguageChinese, ModeFileOutcome::Corrupted, "数据文件损坏!"},
        {"damaged", LanguageEnglish, ModeFileOutcome::Corrupted, "Data file is corrupted!"},
        {"huge", LanguageEnglish, ModeFileOutcome::Corrupted, "Data file is corrupted!"},
        {"hinted", LanguageChinese, ModeFileOutcome::FormatError, "文件格式错误!"},
        {"hinted", LanguageEnglish, ModeFileOutcome::FormatError, "File format error!"},
    };
    for (const Case& c : cases) {
        language = c.language;
        dialogs.clear();
        EXPECT_EQ(lib->LoadModeFile(ModeFileKind::WholeDevice, QString::fromUtf8(c.name)), c.outcome) << c.name;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(dialogs.shown()[0].caption, kApplicationTitle);
    }
    // After every failure the store still holds its defaults, and no upload was requested.
    EXPECT_TRUE(store.sameValues(ParameterStore()));
    EXPECT_TRUE(uploads.empty());
}

TEST_F(LibraryFixture, DeleteShowsThePathAndRelists)
{
    writeAll(kx("only.Nddt"), "x");
    // deleteListed acts on a name from the last listing, so the folder is listed first.
    lib->ListModeFiles(ModeFileKind::WholeDevice);

    // The native path is shown as information, not as a question, and the name leaves the
    // remembered list.
    EXPECT_EQ(lib->deleteListed(ModeFileKind::WholeDevice, "only"), ModeFileOutcome::Done);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QDir::toNativeSeparators(kx("only.Nddt")));
    EXPECT_FALSE(dialogs.shown()[0].question);
    EXPECT_FALSE(QFileInfo::exists(kx("only.Nddt")));
    EXPECT_TRUE(lib->rememberedNames(ModeFileKind::WholeDevice).isEmpty());

    // Already gone: the path is shown and nothing else happens.
    dialogs.clear();
    EXPECT_EQ(lib->deleteListed(ModeFileKind::WholeDevice, "only"), ModeFileOutcome::Done);
    EXPECT_EQ(dialogs.texts(), QStringList({QDir::toNativeSeparators(kx("only.Nddt"))}));

    // Nothing selected: nothing shown.
    dialogs.clear();
    EXPECT_EQ(lib->deleteListed(ModeFileKind::WholeDevice, QString()), ModeFileOutcome::NothingToDo);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(LibraryFixture, NamesReachingOutsideTheFolderAreRefused)
{
    // victim.Nddt sits in the Mode directory itself, one level above the kind folder, exactly
    // where "../victim" would reach.
    const QString outside = QDir(m_modeDir).filePath("victim.Nddt");
    writeAll(outside, EncodeModeFile(ModeFileKind::WholeDevice, valuesFrom(9)));
    store = valuesFrom(4);
    const ParameterStore before = store;

    for (const QString& name : {QStringLiteral("../victim"), QStringLiteral("..\\victim"), QStringLiteral("sub/x"),
                               QStringLiteral("C:victim"), QStringLiteral("CON")}) {
        // Save, load and delete each refuse the name with one message, and none of them touches
        // the outside file.
        for (const auto& action : {&ModeLibrary::SaveModeFile, &ModeLibrary::LoadModeFile,
                                   &ModeLibrary::DeleteModeFile}) {
            dialogs.clear();
            EXPECT_EQ(((*lib).*action)(ModeFileKind::WholeDevice, name), ModeFileOutcome::InvalidName)
                << name.toStdString();
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.lastText().startsWith("模式名称无效"));
        }
    }
    language = LanguageEnglish;
    dialogs.clear();
    // The hint-EQ save through the name box refuses a name climbing two levels, shown this time in
    // English.
    lib->saveFromNameBox(ModeFileKind::HintEq, "../../x");
    EXPECT_TRUE(dialogs.lastText().startsWith("Invalid mode name"));

    EXPECT_EQ(readAll(outside), EncodeModeFile(ModeFileKind::WholeDevice, valuesFrom(9)));
    EXPECT_TRUE(store.sameValues(before));
    EXPECT_TRUE(uploads.empty());
    // The refused save must not have created x.EQdt in the Mode directory either.
    EXPECT_FALSE(QFileInfo::exists(QDir(m_modeDir).filePath("x.EQdt")));
}

TEST_F(LibraryFixture, SaveIntoAMissingFolderIsReported)
{
    // With the hint-EQ folder gone the save cannot create its file, and the message gives the
    // native path it tried.
    ASSERT_TRUE(QDir(hint("")).removeRecursively());
    language = LanguageEnglish;
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::HintEq, "h"), ModeFileOutcome::WriteFailed);
    EXPECT_EQ(dialogs.lastText(), "Could not save the file: " + QDir::toNativeSeparators(hint("h.EQdt")));
}
