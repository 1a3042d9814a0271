/*
 * Opens, checks and writes the files named on the command line with POSIX calls on the raw name
 * bytes. Reading opens without blocking and checks the opened descriptor's type before reading;
 * writing checks the target and its folder first, then writes a temporary file beside the target
 * and renames it into place. Every failure comes back as false with a message built from
 * DisplayName and strerror.
 */
#include "CtlFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The folder part of a path ("." when there is none).
QByteArray folderOf(const QByteArray& path)
{
    // "mode.Nddt" gives ".", "/x.Nddt" gives "/", and "a/b/x.Nddt" gives "a/b".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write moves on by what was written; EINTR retries, and a zero or negative count
        // ends with false so the loop cannot spin.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString DisplayName(const QByteArray& path) { return QFile::decodeName(path); }

bool ReadRegularFile(const QByteArray& path, qint64 maxBytes, QByteArray* out, QString* error)
{
    const QString name = DisplayName(path);
    // O_NONBLOCK keeps open() from waiting on a FIFO that has no writer and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the type check below then refuses both.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(name, systemError(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("%1 is %2, not a mode file").arg(name, kindOf(st.st_mode));
        ::close(fd);
        return false;
    }
    out->clear();
    char buf[65536];
    // The loop stops only after a read takes the size past maxBytes, so up to 64 KiB more may
    // arrive; the truncation below trims the result to maxBytes + 1.
    while (out->size() <= maxBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(name, systemError(errno));
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out->append(buf, n);
    }
    ::close(fd);
    if (out->size() > maxBytes + 1)
        out->truncate(maxBytes + 1);
    return true;
}

bool CheckWritableTarget(const QByteArray& path, QString* error)
{
    const QString name = DisplayName(path);
    struct stat st {};
    // A missing file passes; only an existing one of another kind is refused.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("cannot write %1: it is %2").arg(name, kindOf(st.st_mode));
        return false;
    }
    const QByteArray folder = folderOf(path);
    if (::stat(folder.constData(), &st) != 0) {
        *error = QStringLiteral("cannot write %1: folder %2: %3").arg(name, DisplayName(folder), systemError(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("cannot write %1: %2 is not a folder").arg(name, DisplayName(folder));
        return false;
    }
    // Creating the temporary file and renaming it need both write and search permission on the
    // folder.
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        *error = QStringLiteral("cannot write %1: folder %2: %3").arg(name, DisplayName(folder), systemError(errno));
        return false;
    }
    return true;
}

bool WriteFileAtomically(const QByteArray& path, const QByteArray& bytes, QString* error)
{
    if (!CheckWritableTarget(path, error))
        return false;
    const QString name = DisplayName(path);
    mode_t mode = 0;
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The temporary name sits in the same folder, so the rename stays within one file system.
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(name, systemError(errno));
        return false;
    }
    // mkostemp creates the file with mode 0600, hence the fchmod; fsync puts the bytes on disk
    // before the rename makes them visible under the name.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Saved because close() may change errno before the message is built.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written || ::rename(temp.constData(), path.constData()) != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(name, systemError(written ? errno : writeErrno));
        ::unlink(temp.constData());
        return false;
    }
    return true;
}
