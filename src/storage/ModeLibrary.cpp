#include "storage/ModeLibrary.h"

#include "common/DialogService.h"
#include "common/BilingualTexts.h"
#include "common/Language.h"
#include "storage/LanguageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

QString ModeDirectory()
{
    return ModeDirectoryOf(QCoreApplication::applicationDirPath());
}

QString ModeDirectoryOf(const QString& programDirectory)
{
    return QDir(programDirectory).filePath(QStringLiteral("Mode"));
}

QString ModeFolderOf(const QString& modeDirectory, ModeFileKind kind)
{
    return QDir(modeDirectory).filePath(QString::fromLatin1(InfoOf(kind).folderName));
}

std::optional<int> ReadLanguageAndFolders(const QString& modeDirectory)
{
    std::optional<int> requested;
    const QString languagePath = QDir(modeDirectory).filePath(QString::fromLatin1(kLanguageFileName));
    if (QFileInfo::exists(languagePath))
        requested = ReadLanguageFile(languagePath);
    // mkpath creates the mode directory on the way; existing folders are fine.
    QDir().mkpath(ModeFolderOf(modeDirectory, ModeFileKind::WholeDevice));
    QDir().mkpath(ModeFolderOf(modeDirectory, ModeFileKind::HintEq));
    return requested;
}

QString StripModeExtension(const QString& fileName)
{
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (fileName.at(i) == u'.' && fileName.size() - i - 1 == 4)
            return fileName.left(i);
    }
    return fileName;
}

bool IsSafeModeName(const QString& name)
{
    if (name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            return false;
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    // Device names are reserved whatever extension follows them ("CON.x").
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList kDevices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
        QStringLiteral("CLOCK$"),
    };
    if (kDevices.contains(stem))
        return false;
    if (stem.size() == 4 && (stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT")))
        && (stem.at(3).isDigit() || stem.at(3) == QChar(0xB9) || stem.at(3) == QChar(0xB2)
            || stem.at(3) == QChar(0xB3)))
        return false;
    return true;
}

ModeLibrary::ModeLibrary(const QString& modeDirectory, ParameterStore& store, DialogService& dialogs)
    : m_modeDirectory(modeDirectory)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_language([] { return int(LanguageChinese); })
{
}

QString ModeLibrary::filePath(ModeFileKind kind, const QString& name) const
{
    return folder(kind) + QLatin1Char('/') + name + ModeExtension(kind);
}

int ModeLibrary::language() const
{
    return m_language ? m_language() : int(LanguageChinese);
}

void ModeLibrary::show(const QString& chinese, const QString& english)
{
    ShowBilingualMessage(m_dialogs, language(), chinese, english);
}

bool ModeLibrary::refuseUnsafe(const QString& name)
{
    if (IsSafeModeName(name))
        return false;
    show(QStringLiteral("模式名称无效: 不能含有路径、\"..\"、设备名或 \\ / : * ? \" < > | 等字符!"),
         QStringLiteral("Invalid mode name: it must not contain a path, \"..\", a device name "
                        "or any of \\ / : * ? \" < > |"));
    return true;
}

QStringList ModeLibrary::ListModeFiles(ModeFileKind kind)
{
    const QString pattern = QLatin1Char('*') + ModeExtension(kind) + QLatin1Char('*');
    QDir dir(folder(kind));
    QStringList files = dir.entryList(QStringList {pattern}, QDir::Files | QDir::Hidden, QDir::NoSort);
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    QStringList names;
    names.reserve(files.size());
    for (const QString& f : files)
        names << StripModeExtension(f);
    m_names[index(kind)] = names;
    return names;
}

ModeFileOutcome ModeLibrary::SaveModeFile(ModeFileKind kind, const QString& name)
{
    if (refuseUnsafe(name))
        return ModeFileOutcome::InvalidName;
    const QString path = filePath(kind, name);
    const QByteArray bytes = EncodeModeFile(kind, m_store);
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written file in place of a good one.
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        const QString shown = QDir::toNativeSeparators(path);
        show(QStringLiteral("文件保存失败: ") + shown, QStringLiteral("Could not save the file: ") + shown);
        return ModeFileOutcome::WriteFailed;
    }
    return ModeFileOutcome::Done;
}

ModeFileOutcome ModeLibrary::LoadModeFile(ModeFileKind kind, const QString& name)
{
    if (refuseUnsafe(name))
        return ModeFileOutcome::InvalidName;
    const QString path = filePath(kind, name);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        show(Texts::FileNotFound.chinese(), Texts::FileNotFound.english());
        return ModeFileOutcome::NotFound;
    }
    // A file far larger than any mode file is refused without reading it whole.
    QByteArray bytes;
    if (file.size() <= kMaxModeFileBytes)
        bytes = file.read(kMaxModeFileBytes + 1);
    const bool tooLarge = file.size() > kMaxModeFileBytes || bytes.size() > kMaxModeFileBytes;
    file.close();

    ModeLoadStatus status = ModeLoadStatus::Corrupted;
    if (!tooLarge)
        status = LoadModeBytes(kind, bytes, m_store);
    switch (status) {
    case ModeLoadStatus::Accepted:
        if (m_upload)
            m_upload(InfoOf(kind).uploadMode);
        return ModeFileOutcome::Done;
    case ModeLoadStatus::FormatError:
        show(Texts::FileFormatError.chinese(), Texts::FileFormatError.english());
        return ModeFileOutcome::FormatError;
    case ModeLoadStatus::Corrupted:
        break;
    }
    show(Texts::DataFileCorrupted.chinese(), Texts::DataFileCorrupted.english());
    return ModeFileOutcome::Corrupted;
}

ModeFileOutcome ModeLibrary::DeleteModeFile(ModeFileKind kind, const QString& name)
{
    if (name.isEmpty())
        return ModeFileOutcome::NothingToDo;
    if (refuseUnsafe(name))
        return ModeFileOutcome::InvalidName;
    const QString path = filePath(kind, name);
    m_dialogs.inform(QDir::toNativeSeparators(path), kApplicationTitle, DialogIcon::None);
    QFile::remove(path);
    return ModeFileOutcome::Done;
}

ModeFileOutcome ModeLibrary::saveFromNameBox(ModeFileKind kind, const QString& name)
{
    if (name.isEmpty())
        return ModeFileOutcome::NothingToDo;
    if (rememberedNames(kind).contains(name, Qt::CaseSensitive)) {
        const int lang = language();
        const DialogButton answer = m_dialogs.ask(
            Pick(lang, QStringLiteral("文件已存在,覆盖它吗?"),
                 QStringLiteral("File already exists, overwrite it right?")),
            Pick(lang, QStringLiteral("*系统提示*"), QStringLiteral("*Confirm*")),
            DialogButtons::OkCancel);
        if (answer != DialogButton::Ok)
            return ModeFileOutcome::Cancelled;
    }
    const ModeFileOutcome outcome = SaveModeFile(kind, name);
    ListModeFiles(kind);
    return outcome;
}

ModeFileOutcome ModeLibrary::loadFromNameBox(ModeFileKind kind, const QString& name)
{
    const int lang = language();
    const DialogButton answer = m_dialogs.ask(
        Pick(lang, QStringLiteral("加载模式：") + name + QStringLiteral(" ?"),
             QStringLiteral("Load File Data：") + name + QStringLiteral(" ?")),
        QStringLiteral("Confirm"), DialogButtons::YesNo);
    if (answer == DialogButton::No)
        return ModeFileOutcome::Cancelled;
    return LoadModeFile(kind, name);
}

ModeFileOutcome ModeLibrary::deleteListed(ModeFileKind kind, const QString& name)
{
    const ModeFileOutcome outcome = DeleteModeFile(kind, name);
    ListModeFiles(kind);
    return outcome;
}
