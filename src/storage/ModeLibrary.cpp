/*
 * Maps user-typed mode names to files in the two kind folders and carries out save, load and
 * delete with their dialogs. ListModeFiles scans a folder by raw bytes and caches, per kind, the
 * shown names (m_names) and the rows with their on-disk stems (m_files). listed() and nativePath()
 * consult that cache, so an action on a listed name reaches the same file even when its name is
 * not valid UTF-8. Each action first passes refuseUnsafe, then writes through QSaveFile or a
 * temporary file renamed over the target, reads through readRegularFile and LoadModeBytes, or
 * unlinks. The cache is only as fresh as the last ListModeFiles call, which is why the name-box
 * save and delete relist afterwards.
 */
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
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a mode file through its own bytes.  Anything but a regular file (a
// folder, a FIFO, a device, also behind a link) counts as missing; it is
// opened without blocking and without becoming a terminal, then checked.
enum class ReadOutcome { Read, Missing, TooLarge };

ReadOutcome readRegularFile(const QByteArray& path, QByteArray* out)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return ReadOutcome::Missing;
    // The type comes from the descriptor already opened, so the check and the read concern the
    // same file.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadOutcome::Missing;
    }
    out->clear();
    char buf[65536];
    ReadOutcome outcome = ReadOutcome::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal is retried rather than treated as an error.
        if (n < 0 && errno == EINTR)
            continue;
        // Any other read error is reported as Missing, so the caller shows file-not-found.
        if (n < 0) {
            outcome = ReadOutcome::Missing;
            break;
        }
        if (n == 0)
            break;
        out->append(buf, n);
        // Reading stops as soon as the data passes the cap, so at most one 64 KiB buffer beyond
        // kMaxModeFileBytes is held. LoadModeFile does not decode data from a TooLarge read.
        if (out->size() > kMaxModeFileBytes) {
            outcome = ReadOutcome::TooLarge;
            break;
        }
    }
    ::close(fd);
    return outcome;
}

} // namespace

QString ModeDirectory()
{
    // The directory comes from the executable's own location, not from the working directory.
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
    // The language is read before the folders are created; the mkpath results are not checked.
    if (QFileInfo::exists(languagePath))
        requested = ReadLanguageFile(languagePath);
    // mkpath creates the mode directory on the way; existing folders are fine.
    QDir().mkpath(ModeFolderOf(modeDirectory, ModeFileKind::WholeDevice));
    QDir().mkpath(ModeFolderOf(modeDirectory, ModeFileKind::HintEq));
    return requested;
}

QString StripModeExtension(const QString& fileName)
{
    // Stops at the first dot followed by exactly four characters, whatever they are: "x.abcd"
    // gives "x", and "a.b" has no such dot and stays whole.
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (fileName.at(i) == u'.' && fileName.size() - i - 1 == 4)
            return fileName.left(i);
    }
    return fileName;
}

bool IsSafeModeName(const QString& name)
{
    // This refuses any two dots in a row, so "a..b" is refused as well as "..".
    if (name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Control characters and DEL are refused.
        if (u < 0x20 || u == 0x7F)
            return false;
        // These are the characters Windows forbids in file names, the path separators included.
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    // Device names are reserved whatever extension follows them ("CON.x").
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    // The stem is the part before the first dot, trimmed and upper-cased, so "con .txt" yields
    // "CON" and is refused.
    static const QStringList kDevices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
        QStringLiteral("CLOCK$"),
    };
    if (kDevices.contains(stem))
        return false;
    // COM and LPT followed by one digit-like character are reserved as well, e.g. "COM1" or
    // "lpt9.x".
    if (stem.size() == 4 && (stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT")))
        && (stem.at(3).isDigit() || stem.at(3) == QChar(0xB9) || stem.at(3) == QChar(0xB2)
            || stem.at(3) == QChar(0xB3)))
        return false;
    return true;
}

// Until setLanguageSource is called, messages are shown in Chinese; no upload is requested until
// setUploadRequest is called.
ModeLibrary::ModeLibrary(const QString& modeDirectory, ParameterStore& store, DialogService& dialogs)
    : m_modeDirectory(modeDirectory)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_language([] { return int(LanguageChinese); })
{
}

const ListedModeFile* ModeLibrary::listed(ModeFileKind kind, const QString& name) const
{
    // These are the bytes the name would have on disk if it were valid UTF-8.
    const QByteArray own = QFile::encodeName(name);
    const ListedModeFile* first = nullptr;
    for (const ListedModeFile& f : m_files[index(kind)]) {
        if (f.name != name)
            continue;
        // A row whose stem is exactly the name's own bytes wins outright. Otherwise the first row
        // that merely displays the same name (for example, two stems whose bad bytes both show as
        // U+FFFD) is used, in the sorted order ListModeFiles leaves.
        if (f.fileStem == own)
            return &f;
        if (!first)
            first = &f;
    }
    // The pointer points into m_files and is valid only until the next ListModeFiles for this
    // kind.
    return first;
}

QByteArray ModeLibrary::nativePath(ModeFileKind kind, const QString& name) const
{
    const ListedModeFile* f = listed(kind, name);
    // A name that is not listed falls back to its own encoded bytes.
    return QFile::encodeName(folder(kind)) + '/' + (f ? f->fileStem : QFile::encodeName(name))
        + ModeExtension(kind).toLatin1();
}

QString ModeLibrary::filePath(ModeFileKind kind, const QString& name) const
{
    // This path uses the shown name, not the stored stem, so it can differ from nativePath for a
    // listed file with bad bytes.
    return folder(kind) + QLatin1Char('/') + name + ModeExtension(kind);
}

int ModeLibrary::language() const
{
    // An unset language source falls back to Chinese.
    return m_language ? m_language() : int(LanguageChinese);
}

void ModeLibrary::show(const QString& chinese, const QString& english)
{
    ShowBilingualMessage(m_dialogs, language(), chinese, english);
}

bool ModeLibrary::refuseUnsafe(ModeFileKind kind, const QString& name)
{
    // A listed name is one entry of the folder, whatever its characters.
    if (IsSafeModeName(name) || (!name.isEmpty() && listed(kind, name)))
        return false;
    // The message is shown, and true tells the caller to stop before any file access.
    show(QStringLiteral("模式名称无效: 不能含有路径、\"..\"、设备名或 \\ / : * ? \" < > | 等字符!"),
         QStringLiteral("Invalid mode name: it must not contain a path, \"..\", a device name "
                        "or any of \\ / : * ? \" < > |"));
    return true;
}

QStringList ModeLibrary::ListModeFiles(ModeFileKind kind)
{
    // Read with the file system's own bytes: QDir would turn a name that is
    // not valid UTF-8 into one that opens nothing.
    const QByteArray extension = ModeExtension(kind).toLatin1();
    std::vector<ListedModeFile> files;
    // The folder is read with the file system's byte names; if it cannot be opened, empty lists
    // replace the cached ones.
    if (DIR* dir = ::opendir(QFile::encodeName(folder(kind)).constData())) {
        const int dirFd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray fileName(entry->d_name);
            // The extension must match exactly, case included, and a file named only ".Nddt"
            // (empty stem) is skipped.
            if (fileName.size() <= extension.size() || !fileName.endsWith(extension))
                continue;
            struct stat st {};
            // fstatat with flag 0 follows links, so a link to a regular file is listed while a
            // link to a folder is not.
            if (::fstatat(dirFd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            const QByteArray stem = fileName.chopped(extension.size());
            files.push_back({QFile::decodeName(stem), stem});
        }
        ::closedir(dir);
    }
    // Ties under a case-insensitive compare are broken case-sensitively, then by raw bytes, so the
    // order is total and listed() picks the same "first" row on every call.
    std::sort(files.begin(), files.end(), [](const ListedModeFile& a, const ListedModeFile& b) {
        if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (const int c = QString::compare(a.name, b.name, Qt::CaseSensitive); c != 0)
            return c < 0;
        return a.fileStem < b.fileStem;
    });
    QStringList names;
    names.reserve(qsizetype(files.size()));
    for (const ListedModeFile& f : files)
        names << f.name;
    // Both caches are replaced together, keeping m_names index-aligned with m_files.
    m_files[index(kind)] = std::move(files);
    m_names[index(kind)] = names;
    return names;
}

bool ModeLibrary::writeFile(ModeFileKind kind, const QString& name, const QByteArray& bytes) const
{
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written file in place of a good one.
    const ListedModeFile* own = listed(kind, name);
    // A name that is not listed, or whose stem equals its own UTF-8 bytes, can be spelled by Qt,
    // so QSaveFile handles the replace-on-commit.
    if (!own || own->fileStem == QFile::encodeName(name)) {
        QSaveFile file(filePath(kind, name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    // A listed file whose name is not valid UTF-8: Qt cannot name it, so
    // the new content is renamed over it by its own bytes.
    QTemporaryFile temp(folder(kind) + QStringLiteral("/.qd5-save-XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    // Owner read/write and read for group and others, set explicitly on the file that will take
    // the target's place.
    temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray target = nativePath(kind, name);
    // The data is flushed to disk before the rename, so the target name points either to the old
    // content or to the complete new one.
    if (::fsync(temp.handle()) != 0 || ::rename(QFile::encodeName(temp.fileName()).constData(), target.constData()) != 0)
        return false;
    // The file now lives under the target name, so the temporary object must not remove anything
    // when it is destroyed. On any earlier return it is still auto-removed.
    temp.setAutoRemove(false);
    return true;
}

ModeFileOutcome ModeLibrary::SaveModeFile(ModeFileKind kind, const QString& name)
{
    if (refuseUnsafe(kind, name))
        return ModeFileOutcome::InvalidName;
    const QString path = filePath(kind, name);
    // The bytes come from the current store, not from any file on disk.
    if (!writeFile(kind, name, EncodeModeFile(kind, m_store))) {
        const QString shown = QDir::toNativeSeparators(path);
        show(QStringLiteral("文件保存失败: ") + shown, QStringLiteral("Could not save the file: ") + shown);
        return ModeFileOutcome::WriteFailed;
    }
    return ModeFileOutcome::Done;
}

ModeFileOutcome ModeLibrary::LoadModeFile(ModeFileKind kind, const QString& name)
{
    if (refuseUnsafe(kind, name))
        return ModeFileOutcome::InvalidName;
    // A file far larger than any mode file is refused without reading it whole.
    QByteArray bytes;
    // The name is checked first, so only a safe or listed name reaches the file system here.
    const ReadOutcome read = readRegularFile(nativePath(kind, name), &bytes);
    if (read == ReadOutcome::Missing) {
        show(Texts::FileNotFound.chinese(), Texts::FileNotFound.english());
        return ModeFileOutcome::NotFound;
    }
    // A TooLarge read keeps Corrupted and skips decoding altogether.
    ModeLoadStatus status = ModeLoadStatus::Corrupted;
    if (read == ReadOutcome::Read)
        status = LoadModeBytes(kind, bytes, m_store);
    switch (status) {
    case ModeLoadStatus::Accepted:
        // The upload is requested only for an accepted file and only when a callback was set.
        if (m_upload)
            m_upload(InfoOf(kind).upload);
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
    // The empty check comes before refuseUnsafe, which would otherwise let an empty name through
    // as safe.
    if (name.isEmpty())
        return ModeFileOutcome::NothingToDo;
    if (refuseUnsafe(kind, name))
        return ModeFileOutcome::InvalidName;
    const QString shown = QDir::toNativeSeparators(filePath(kind, name));
    // The full path is shown before deletion, whatever the delete then does.
    m_dialogs.inform(shown, kApplicationTitle, DialogIcon::None);
    // A link goes, not what it points to; a file already gone is no failure.
    if (::unlink(nativePath(kind, name).constData()) != 0 && errno != ENOENT) {
        // Only a failure other than ENOENT is reported.
        show(QStringLiteral("文件删除失败: ") + shown, QStringLiteral("Could not delete the file: ") + shown);
        return ModeFileOutcome::DeleteFailed;
    }
    return ModeFileOutcome::Done;
}

ModeFileOutcome ModeLibrary::saveFromNameBox(ModeFileKind kind, const QString& name)
{
    if (name.isEmpty())
        return ModeFileOutcome::NothingToDo;
    // The question relies on the names remembered from the last listing, compared
    // case-sensitively.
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
    // The folder is listed again even when the save failed or the name was refused.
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
    // Only an explicit No cancels; any other answer goes on to load.
    if (answer == DialogButton::No)
        return ModeFileOutcome::Cancelled;
    return LoadModeFile(kind, name);
}

ModeFileOutcome ModeLibrary::deleteListed(ModeFileKind kind, const QString& name)
{
    const ModeFileOutcome outcome = DeleteModeFile(kind, name);
    // The folder is listed again whatever the delete's outcome.
    ListModeFiles(kind);
    return outcome;
}
