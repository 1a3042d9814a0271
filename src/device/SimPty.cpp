/*
 * Serves the EmulatedBox on a pseudo-terminal master. Bytes read from the master are cut into
 * packets by the pty's own StreamAssembler and passed to receivePacket(). Each batch of answers
 * goes to DeliverAnswers with the box's delayMs and the current generation, and writeFrames() puts
 * them back on the master. A timer polls until a program holds the slave; then the read notifier
 * takes over until the slave is closed, and the timer resumes. m_generation changes on every close
 * and every peer loss.
 */
#include "device/SimPty.h"

#include "device/AnswerDelivery.h"
#include "link/PacketLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads errno, so it has to be called right after the failing call and before anything else can
// change errno.
QString sysError(const char* what) { return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))); }

} // namespace

SimPty::SimPty(EmulatedBox& box, QObject* parent)
    : QObject(parent)
    , m_box(box)
{
    m_assembler.setSink({[this](const QByteArray& packet) {
                             if (log)
                                 log(QStringLiteral("pty <- ") + PacketLog::Describe(packet));
                             deliver(m_box.receivePacket(packet));
                         },
                         {}});
    m_peerCheck.setInterval(kPeerCheckMs);
    connect(&m_peerCheck, &QTimer::timeout, this, &SimPty::checkPeer);
}

SimPty::~SimPty() { close(); }

bool SimPty::hasPeer() const { return m_notifier && m_notifier->isEnabled(); }

bool SimPty::open()
{
    // A second open() keeps the existing pty and its slave path.
    if (m_master >= 0)
        return true;
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        m_error = sysError("posix_openpt");
        return false;
    }
    char name[128] = {};
    // The slave can only be opened after grantpt and unlockpt succeed; ptsname_r gives the path
    // kept for slavePath().
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0) {
        m_error = sysError("pseudo-terminal setup");
        ::close(fd);
        return false;
    }
    termios tio {};
    // Raw mode keeps binary packets from being echoed or translated; if the attributes cannot be
    // read, the master stays as created.
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(fd, TCSANOW, &tio);
    }
    // Non-blocking, so onReadable() can read until EAGAIN and writeFrames() never stalls the event
    // loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_master = fd;
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimPty::onReadable);
    // Until a program opens the slave, reading fails: wait for one.
    m_notifier->setEnabled(false);
    // checkPeer() runs at once, so a program that already holds the slave is found without waiting
    // one interval.
    m_peerCheck.start();
    checkPeer();
    return true;
}

void SimPty::close()
{
    m_peerCheck.stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    if (!m_linkPath.isEmpty()) {
        QFileInfo info(m_linkPath);
        // The link is removed only while it still points to this slave.
        if (info.isSymLink() && info.symLinkTarget() == m_slavePath)
            QFile::remove(m_linkPath);
        m_linkPath.clear();
    }
    m_slavePath.clear();
    m_assembler.reset();
    ++m_generation;
}

bool SimPty::createLink(const QString& linkPath)
{
    if (m_master < 0) {
        m_error = QStringLiteral("the pseudo-terminal is not open");
        return false;
    }
    const QFileInfo info(linkPath);
    // Only a symlink is replaced; a regular file or directory at linkPath is kept and reported.
    if (info.isSymLink()) {
        if (!QFile::remove(linkPath)) {
            m_error = QStringLiteral("cannot replace the link %1").arg(linkPath);
            return false;
        }
    } else if (info.exists()) {
        m_error = QStringLiteral("%1 exists and is not a symbolic link; left alone").arg(linkPath);
        return false;
    }
    if (!QFile::link(m_slavePath, linkPath)) {
        m_error = QStringLiteral("cannot create the link %1").arg(linkPath);
        return false;
    }
    m_linkPath = linkPath;
    return true;
}

void SimPty::checkPeer()
{
    if (m_master < 0)
        return;
    // POLLHUP on the master: no program holds the slave open.
    pollfd p {m_master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return;
    // POLLHUP means there is still no peer; the timer keeps running and the next tick checks
    // again.
    if (p.revents & POLLHUP)
        return;
    m_peerCheck.stop();
    if (m_notifier)
        m_notifier->setEnabled(true);
    if (log)
        log(QStringLiteral("pty: listening on %1").arg(m_slavePath));
    // Bytes may already be waiting when the peer is noticed, so they are read now instead of
    // waiting for the notifier.
    if (p.revents & POLLIN)
        onReadable();
}

void SimPty::onReadable()
{
    if (m_master < 0)
        return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            m_assembler.feed(QByteArrayView(buf, n));
            // Feeding runs the packet sink, which answers and logs; if that closed the pty,
            // reading stops here.
            if (m_master < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the master is drained for now.
        if (n < 0 && errno == EAGAIN)
            return;
        // EIO (or end of file): the slave was closed.  Wait for the next
        // program; drop the partial packet of the last one.
        if (m_notifier)
            m_notifier->setEnabled(false);
        m_assembler.reset();
        // A new generation marks that the program is gone; later batches carry a different value
        // from those passed before.
        ++m_generation;
        if (log)
            log(QStringLiteral("pty: the program closed %1").arg(m_slavePath));
        m_peerCheck.start();
        return;
    }
}

void SimPty::deliver(std::vector<QByteArray> answers)
{
    DeliverAnswers(this, m_box.faults().delayMs, m_generation, std::move(answers),
                   [this](const std::vector<QByteArray>& frames) { writeFrames(frames); });
}

void SimPty::writeFrames(const std::vector<QByteArray>& frames)
{
    if (m_master < 0)
        return;
    for (const QByteArray& f : frames) {
        if (log)
            log(QStringLiteral("pty -> ") + PacketLog::Describe(f));
        qsizetype done = 0;
        while (done < f.size()) {
            // The loop resumes after a partial write; for example, a 10-byte frame written as 6
            // bytes and then 4 ends with done at 10.
            const ssize_t n = ::write(m_master, f.constData() + done, size_t(f.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                // The program does not read (its input queue is full) or
                // has gone: the rest of this frame is lost, as on a wire.
                if (log)
                    log(QStringLiteral("pty: answer dropped (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
                // Returning also drops the frames after this one in the same batch.
                return;
            }
        }
    }
}

// Unsolicited frames are written at once, without going through DeliverAnswers and its delay.
void SimPty::sendUnsolicited(const QByteArray& frame) { writeFrames({frame}); }
