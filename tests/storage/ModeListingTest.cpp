// Which files the mode-file lists show, and that every listed file, also one
// whose name is not valid UTF-8, can be loaded, saved over and deleted.

#include "common/DialogService.h"
#include "common/Language.h"
#include "storage/ModeLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files are made and checked through their own bytes: Qt cannot name a file
// whose name is not valid UTF-8.
bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    // Returns false if opening, writing every byte or closing fails. A short write still closes
    // the file.
    std::FILE* f = std::fopen(path.constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && ok;
}

QByteArray readRaw(const QByteArray& path)
{
    QByteArray out;
    // An unopenable path gives empty bytes.
    if (std::FILE* f = std::fopen(path.constData(), "rb")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, qsizetype(n));
        std::fclose(f);
    }
    return out;
}

bool existsRaw(const QByteArray& path)
{
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link counts as existing even when its target
    // is gone.
    return ::lstat(path.constData(), &st) == 0;
}

ParameterStore valuesFrom(int32_t base)
{
    ParameterStore s;
    for (int m = 0; m < kModuleCount; ++m)
        for (int slot = 0; slot < kSlotsPerModule; ++slot)
            s.set(m, slot, base + m * 100 + slot);
    return s;
}

const QString kBad = QStringLiteral("caf\uFFFD");  // how "caf\xE9" is shown

class ModeListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        modeDir = ModeDirectoryOf(tmp.path());
        ReadLanguageAndFolders(modeDir);
        lib = std::make_unique<ModeLibrary>(modeDir, store, dialogs);
        // As in the library tests, the language and uploads pass through these callbacks, so tests
        // act on the fixture's members.
        lib->setLanguageSource([this] { return language; });
        lib->setUploadRequest([this](ModeUpload upload) { uploads.push_back(upload); });
    }
    void TearDown() override
    {
        // QTemporaryDir cannot name what Qt cannot decode: those go here.
        if (DIR* dir = ::opendir(kx("").constData())) {
            while (const dirent* entry = ::readdir(dir))
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
            ::closedir(dir);
        }
    }
    QByteArray kx(const QByteArray& file) const
    {
        // QFile::encodeName turns the folder path into local 8-bit bytes, so raw file names can be
        // appended unchanged.
        return QFile::encodeName(ModeFolderOf(modeDir, ModeFileKind::WholeDevice)) + '/' + file;
    }

    QTemporaryDir tmp;
    QString modeDir;
    ParameterStore store;
    ScriptedDialogs dialogs;
    int language = LanguageChinese;
    std::vector<ModeUpload> uploads;
    std::unique_ptr<ModeLibrary> lib;
};

} // namespace

TEST_F(ModeListing, OnlyRegularFilesNamedWithTheExtensionAreListed)
{
    // Target of the link-to-file case: from the kind folder, "../../outside.bin" resolves to this
    // file in the temporary directory.
    ASSERT_TRUE(writeRaw(tmp.path().toUtf8() + "/outside.bin", "x"));
    enum Make { File, Folder, LinkToFile, LinkToDevice, DanglingLink, Fifo };
    struct Case {
        QByteArray file;
        Make make;
        const char* listedAs;  // nullptr: not listed
    };
    // Listed: regular files, or links to them, whose names end exactly in .Nddt after at least one
    // character, hidden and ':' names included. A name with an undecodable byte is listed in its
    // shown form. Left out: other suffixes, other case, bare extensions, the other kind, folders,
    // links to a device or to nothing, and pipes.
    const Case cases[] = {
        {"b.Nddt", File, "b"},
        {"A.Nddt", File, "A"},
        {"my.mode.Nddt", File, "my.mode"},
        {".hidden.Nddt", File, ".hidden"},
        {"a:b.Nddt", File, "a:b"},
        {"caf\xE9.Nddt", File, "caf\xEF\xBF\xBD"},
        {"linked.Nddt", LinkToFile, "linked"},
        {"x.Nddt.bak", File, nullptr},
        {"a.Nddt1", File, nullptr},
        {"upper.NDDT", File, nullptr},
        {".Nddt", File, nullptr},
        {"c.txt", File, nullptr},
        {"h.EQdt", File, nullptr},
        {"dir.Nddt", Folder, nullptr},
        {"null.Nddt", LinkToDevice, nullptr},
        {"gone.Nddt", DanglingLink, nullptr},
        {"pipe.Nddt", Fifo, nullptr},
    };
    QStringList expected;
    for (const Case& c : cases) {
        const QByteArray path = kx(c.file);
        bool made = false;
        switch (c.make) {
        case File: made = writeRaw(path, "x"); break;
        case Folder: made = QDir().mkpath(QFile::decodeName(path)); break;
        case LinkToFile: made = ::symlink("../../outside.bin", path.constData()) == 0; break;
        case LinkToDevice: made = ::symlink("/dev/null", path.constData()) == 0; break;
        case DanglingLink: made = ::symlink("nowhere", path.constData()) == 0; break;
        case Fifo: made = ::mkfifo(path.constData(), 0600) == 0; break;
        }
        ASSERT_TRUE(made) << c.file.toStdString();
        if (c.listedAs)
            expected << QString::fromUtf8(c.listedAs);
    }
    // The expected list is sorted as the library sorts, ignoring letter case.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });

    EXPECT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice), expected);
    EXPECT_EQ(lib->rememberedNames(ModeFileKind::WholeDevice), expected);
    EXPECT_TRUE(lib->ListModeFiles(ModeFileKind::HintEq).isEmpty());

    // Every listed file is found by its listed name.
    for (const ListedModeFile& f : lib->listedFiles(ModeFileKind::WholeDevice))
        EXPECT_TRUE(existsRaw(lib->nativePath(ModeFileKind::WholeDevice, f.name))) << f.name.toStdString();
    EXPECT_EQ(lib->nativePath(ModeFileKind::WholeDevice, kBad), kx("caf\xE9.Nddt"));
}

TEST_F(ModeListing, AFileNamedInAnotherEncodingLoadsSavesOverAndDeletes)
{
    const ParameterStore saved = valuesFrom(5);
    const QByteArray raw = kx("caf\xE9.Nddt");
    ASSERT_TRUE(writeRaw(raw, EncodeModeFile(ModeFileKind::WholeDevice, saved)));
    // The file is listed under its shown name, not its raw bytes.
    ASSERT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice), QStringList({kBad}));

    dialogs.queueAnswer(DialogButton::Yes);
    // Loading by the shown name reads the raw-named file and requests a whole-device upload.
    EXPECT_EQ(lib->loadFromNameBox(ModeFileKind::WholeDevice, kBad), ModeFileOutcome::Done);
    EXPECT_EQ(store.get(3, 17), saved.get(3, 17));
    EXPECT_EQ(uploads, std::vector<ModeUpload>({ModeUpload::WholeDevice}));

    // Saving under the listed name asks, then replaces that very file.
    store = valuesFrom(9);
    dialogs.clear();
    dialogs.queueAnswer(DialogButton::Ok);
    // Saving over it asks once and writes into the raw-named file rather than creating a second
    // file; the listing still shows a single entry.
    EXPECT_EQ(lib->saveFromNameBox(ModeFileKind::WholeDevice, kBad), ModeFileOutcome::Done);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(readRaw(raw), EncodeModeFile(ModeFileKind::WholeDevice, store));
    EXPECT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice), QStringList({kBad}));

    dialogs.clear();
    EXPECT_EQ(lib->deleteListed(ModeFileKind::WholeDevice, kBad), ModeFileOutcome::Done);
    // The delete message shows the raw path decoded for display.
    EXPECT_EQ(dialogs.texts(), QStringList({QFile::decodeName(raw)}));
    EXPECT_FALSE(existsRaw(raw));
    EXPECT_TRUE(lib->rememberedNames(ModeFileKind::WholeDevice).isEmpty());
    EXPECT_TRUE(QDir(ModeFolderOf(modeDir, ModeFileKind::WholeDevice)).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ModeListing, NamesShownAlikeResolveToTheFileSpelledLikeTheName)
{
    // "n\xE9" and "n\xE8" both show as "n\uFFFD", and so does a file really
    // named "n\uFFFD": that one is what the name means.
    for (const QByteArray& f : {QByteArray("n\xE9.Nddt"), QByteArray("n\xE8.Nddt")})
        ASSERT_TRUE(writeRaw(kx(f), "x"));
    lib->ListModeFiles(ModeFileKind::WholeDevice);
    const QString shown = QStringLiteral("n\uFFFD");
    // With two files shown alike and none spelled like the name, nativePath resolves to the
    // "n\xE8" file here.
    EXPECT_EQ(lib->nativePath(ModeFileKind::WholeDevice, shown), kx("n\xE8.Nddt"));

    ASSERT_TRUE(writeRaw(kx("n\xEF\xBF\xBD.Nddt"), "x"));
    ASSERT_EQ(lib->ListModeFiles(ModeFileKind::WholeDevice), QStringList({shown, shown, shown}));
    // Once a file spelled exactly like the shown name exists, that file is the one the name
    // resolves to.
    EXPECT_EQ(lib->nativePath(ModeFileKind::WholeDevice, shown), kx("n\xEF\xBF\xBD.Nddt"));
    // The delete removes only that file. The two raw-named files remain, and both stay remembered.
    EXPECT_EQ(lib->deleteListed(ModeFileKind::WholeDevice, shown), ModeFileOutcome::Done);
    EXPECT_TRUE(existsRaw(kx("n\xE9.Nddt")));
    EXPECT_TRUE(existsRaw(kx("n\xE8.Nddt")));
    EXPECT_EQ(lib->rememberedNames(ModeFileKind::WholeDevice).size(), 2);
}

TEST_F(ModeListing, ADeleteThatLeavesTheFileIsReported)
{
    // Listed as a file, then replaced by a folder with something in it.
    ASSERT_TRUE(writeRaw(kx("A.Nddt"), "x"));
    lib->ListModeFiles(ModeFileKind::WholeDevice);
    // Between listing and delete, the file is replaced by a folder with content, which a file
    // delete cannot remove.
    ASSERT_EQ(::unlink(kx("A.Nddt").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(kx("A.Nddt/inside"))));

    language = LanguageEnglish;
    EXPECT_EQ(lib->DeleteModeFile(ModeFileKind::WholeDevice, "A"), ModeFileOutcome::DeleteFailed);
    const QString shown = QDir::toNativeSeparators(lib->filePath(ModeFileKind::WholeDevice, "A"));
    // The path is shown first as usual, then the failure message with the same path.
    EXPECT_EQ(dialogs.texts(), QStringList({shown, "Could not delete the file: " + shown}));
}

TEST_F(ModeListing, ListedNamesThatCouldNotBeTypedStillLoad)
{
    // "a:b" is refused as a new name, but a listed file of that name is one
    // entry of the folder and loads.
    ASSERT_TRUE(writeRaw(kx("a:b.Nddt"), EncodeModeFile(ModeFileKind::WholeDevice, valuesFrom(2))));
    // Before any listing, ':' makes the typed name invalid. After the listing the same name is a
    // listed entry, and LoadModeFile loads it without showing any message.
    EXPECT_EQ(lib->LoadModeFile(ModeFileKind::WholeDevice, "a:b"), ModeFileOutcome::InvalidName);
    lib->ListModeFiles(ModeFileKind::WholeDevice);
    dialogs.clear();
    EXPECT_EQ(lib->LoadModeFile(ModeFileKind::WholeDevice, "a:b"), ModeFileOutcome::Done);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(store.get(1, 1), valuesFrom(2).get(1, 1));
}
