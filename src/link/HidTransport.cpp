/*
 * Keeps each enumerated device of the vendor open, each read by its own Reader thread, and passes
 * on the input reports of one chosen device. discover() releases all holdings, opens every vendor
 * device under a fresh serial, starts the readers and lets HIDDeviceStaus choose. Reports come
 * back to the GUI thread as queued calls tagged with that serial, so onReport can drop those of
 * other or released holdings. pollTick reruns discovery only when a path-sorted enumeration
 * differs from the last one. Readers hold raw device pointers, so releaseAll joins them before the
 * list that owns the devices is cleared.
 */
#include "link/HidTransport.h"

#include "link/Packet.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <thread>

// Reads one held device until told to stop or until a read fails.
class HidTransport::Reader {
public:
    Reader(HidDevice* device, quint64 serial, HidTransport* owner, int timeoutMs)
    {
        // The thread starts in the body, after m_stop is initialised (it is declared before
        // m_thread); the lambda uses this, so the Reader must stay in place until joined.
        m_thread = std::thread([this, device, serial, owner, timeoutMs] {
            while (!m_stop.load()) {
                QByteArray data;
                HidError error;
                // Blocks for at most timeoutMs, so a stop request is seen within one time-out.
                const int r = device->read(data, timeoutMs, error);
                if (r > 0) {
                    // Data and serial are copied into the call, which runs later on the owner's
                    // thread.
                    QMetaObject::invokeMethod(
                        owner, [owner, serial, data] { owner->onReport(serial, data); },
                        Qt::QueuedConnection);
                } else if (r < 0) {
                    QMetaObject::invokeMethod(
                        owner, [owner, serial, error] { owner->onReadError(serial, error); },
                        Qt::QueuedConnection);
                    // After a failed read the thread ends; the device is not read again while
                    // held.
                    return;
                }
            }
        });
    }
    ~Reader()
    {
        requestStop();
        join();
    }
    void requestStop() { m_stop.store(true); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

namespace {

// The set of devices a scan found, independent of the order.
std::vector<HidDeviceInfo> sortedByPath(std::vector<HidDeviceInfo> v)
{
    // Sorting makes the == in pollTick ignore enumeration order; equality still compares every
    // field, so a changed product or serial string counts as a different device.
    std::sort(v.begin(), v.end(), [](const HidDeviceInfo& a, const HidDeviceInfo& b) {
        return a.path < b.path;
    });
    return v;
}

} // namespace

HidTransport::HidTransport(std::unique_ptr<HidBackend> backend, QObject* parent)
    : Transport(parent), m_backend(std::move(backend))
{
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &HidTransport::deviceChange);
    connect(&m_pollTimer, &QTimer::timeout, this, &HidTransport::pollTick);
}

HidTransport::~HidTransport()
{
    // Timers stop first so no tick starts discovery while the readers are joined.
    m_startTimer.stop();
    m_pollTimer.stop();
    releaseAll();
}

QString HidTransport::DeviceName(const HidDeviceInfo& info)
{
    // The product string runs straight into "Device" with no space between them.
    QString name = info.product
        + QString::asprintf("Device VID=%04X PID=%04X", unsigned(info.vendorId),
                            unsigned(info.productId));
    if (!info.serialNumber.isEmpty())
        name += QStringLiteral(" (自定义HID描述符=%1)").arg(info.serialNumber);
    return name;
}

QStringList HidTransport::DevListBox() const
{
    QStringList names;
    for (const auto& e : m_devList)
        names << e.name;
    return names;
}

// The target is ignored: only discovery chooses a device.
bool HidTransport::open(const QString&)
{
    return isOpen();
}

bool HidTransport::isOpen() const
{
    return m_current >= 0;
}

void HidTransport::close()
{
    const bool wasOpen = isOpen();
    releaseAll();
    m_hidPresent = false;
    if (wasOpen)
        emit closed();
}

void HidTransport::write(const QByteArray& packet)
{
    if (m_current < 0)
        return;
    HidDevice* device = m_devList[size_t(m_current)].device.get();
    const QByteArray report = Packet::WrapHidReport(packet, device->outputReportLength());
    HidError error;
    if (!device->write(report, error))
        emit historyLine(QStringLiteral("WRITE ERROR: %1 (%2)")
                             .arg(error.message)
                             .arg(error.code, 0, 16));
}

void HidTransport::startPolling(int intervalMs)
{
    m_startTimer.start(kStartupDelayMs);
    // A zero or negative interval becomes 1 ms.
    m_pollTimer.start(std::max(intervalMs, 1));
}

void HidTransport::stopPolling()
{
    m_startTimer.stop();
    m_pollTimer.stop();
}

void HidTransport::deviceChange()
{
    // Unlike pollTick, runs discovery whether or not anything changed and writes no removal lines.
    discover(m_backend->enumerate(kVendorId));
}

void HidTransport::pollTick()
{
    std::vector<HidDeviceInfo> now = sortedByPath(m_backend->enumerate(kVendorId));
    // Before the first scan an empty enumeration still runs discovery, though m_lastSeen is empty
    // too.
    if (m_scanned && now == m_lastSeen)
        return;
    for (const auto& old : m_lastSeen) {
        const bool stillThere = std::any_of(now.begin(), now.end(),
                                            [&](const HidDeviceInfo& d) { return d == old; });
        if (!stillThere && old.vendorId == kVendorId)
            emit historyLine(QStringLiteral("Removal of ") + DeviceName(old));
    }
    // Any change releases and reopens every device, also those still present.
    discover(now);
}

void HidTransport::releaseAll()
{
    // Stop every reader first, then wait for them: one read time-out in all.
    for (auto& e : m_devList)
        if (e.reader)
            e.reader->requestStop();
    // Resetting each Reader joins its thread before clear() destroys the device it reads.
    for (auto& e : m_devList)
        e.reader.reset();
    m_devList.clear();
    m_ndata = 0;
    m_current = -1;
}

void HidTransport::discover(const std::vector<HidDeviceInfo>& devices)
{
    releaseAll();
    m_scanned = true;
    m_lastSeen = sortedByPath(devices);
    for (const auto& info : devices) {
        if (info.vendorId != kVendorId)
            continue;
        Entry e;
        e.info = info;
        e.name = DeviceName(info);
        HidError error;
        e.device = m_backend->open(info, error);
        // A device that fails to open stays listed, gets no reader and can't be chosen.
        if (!e.device)
            emit historyLine(QStringLiteral("OPEN ERROR: %1: %2 (%3)")
                                 .arg(e.name, error.message)
                                 .arg(error.code, 0, 16));
        // Serials are never reused, so reports queued by a former holding can't match a new one.
        e.serial = m_nextSerial++;
        m_devList.push_back(std::move(e));
        m_ndata = int(m_devList.size());
    }
    for (auto& e : m_devList)
        if (e.device)
            e.reader = std::make_unique<Reader>(e.device.get(), e.serial, this, m_readTimeoutMs);
    HIDDeviceStaus(m_ndata > 0 ? m_ndata - 1 : kNoDevice);
}

void HidTransport::HIDDeviceStaus(int Nindex)
{
    m_hidPresent = false;
    m_current = -1;
    if (Nindex != kNoDevice) {
        // An Nindex above the list is clamped; the loop keeps the last match, so of [0x0419 open,
        // other product, 0x0419 failed to open] entry 0 is chosen.
        const int last = std::min(Nindex, int(m_devList.size()) - 1);
        for (int i = 0; i <= last; ++i) {
            const Entry& e = m_devList[size_t(i)];
            // A device that could not be taken cannot be talked to.
            if (e.info.vendorId == kVendorId && e.info.productId == kProductId && e.device) {
                m_current = i;
                m_hidPresent = true;
            }
        }
    }
    if (m_current >= 0) {
        // Raised on every discovery that finds a device, also when the same one is found again.
        emit opened();
        emit deviceChosen();
        return;
    }
    // Once raised, deviceNotFound never comes again from this object; losing the device here emits
    // no closed().
    if (m_notFoundHandled)
        return;
    m_notFoundHandled = true;
    emit deviceNotFound();
}

const HidTransport::Entry* HidTransport::entryBySerial(quint64 serial) const
{
    for (const auto& e : m_devList)
        if (e.serial == serial)
            return &e;
    return nullptr;
}

void HidTransport::onReport(quint64 serial, const QByteArray& data)
{
    // Drops reports of other devices and those queued before the last release.
    if (m_current < 0 || m_devList[size_t(m_current)].serial != serial)
        return;
    emit received(data);
}

void HidTransport::onReadError(quint64 serial, const HidError& error)
{
    // Errors of released holdings are dropped; a chosen device stays chosen though its reader has
    // ended.
    if (!entryBySerial(serial))
        return;
    emit historyLine(QStringLiteral("READ ERROR: %1 (%2)").arg(error.message).arg(error.code, 0, 16));
}
