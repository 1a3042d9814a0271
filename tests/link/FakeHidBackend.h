/*
 * Stands in for the real HID layer: a test plugs devices into a FakeHidBus and keeps the returned
 * FakeHidDeviceState as its handle, while FakeHidBackend, holding the same bus, enumerates and
 * opens them. Each opened FakeHidDevice forwards reads and writes to that shared state, so the
 * test pushes reports, injects errors and inspects writes through the handle it kept. Unplugging
 * only removes a device from the bus; an already open device keeps its state alive through its
 * shared pointer.
 */
#pragma once
// A USB HID backend for tests: devices are plugged and unplugged by the
// test, input reports are queued by the test and read by the transport's
// reader thread, output reports are recorded.  Thread-safe: the test thread
// and the reader threads share each device's state.

#include "link/HidBackend.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// All mutable state sits behind one mutex; the condition variable wakes a blocked read when a
// report or a read error arrives.
class FakeHidDeviceState {
public:
    explicit FakeHidDeviceState(HidDeviceInfo info) : info(std::move(info)) {}

    const HidDeviceInfo info;

    void pushReport(const QByteArray& data)
    {
        std::lock_guard lock(m_mutex);
        m_inbox.push_back(data);
        m_cv.notify_all();
    }
    // Consumed by a single read, and it takes priority over any queued reports.
    void failNextRead(HidError error)
    {
        std::lock_guard lock(m_mutex);
        m_readError = std::move(error);
        m_cv.notify_all();
    }
    // Stays in force for every write until cleared with std::nullopt; failed writes are not
    // recorded.
    void failWrites(std::optional<HidError> error)
    {
        std::lock_guard lock(m_mutex);
        m_writeError = std::move(error);
    }
    // Returns a copy, so the caller can inspect it without holding the lock.
    std::vector<QByteArray> written() const
    {
        std::lock_guard lock(m_mutex);
        return m_written;
    }
    // True once every queued report was taken and the reader has come back
    // for more, so everything it took has been handed on.
    bool drained() const
    {
        std::lock_guard lock(m_mutex);
        return m_inbox.empty() && m_readsSinceTake > 0;
    }
    int opens() const
    {
        std::lock_guard lock(m_mutex);
        return m_opens;
    }

    // Used by FakeHidDevice.
    int read(QByteArray& data, int timeoutMs, HidError& error)
    {
        std::unique_lock lock(m_mutex);
        // Counted before waiting, so drained() sees that the reader came back even while it is
        // still blocked.
        ++m_readsSinceTake;
        // The predicate absorbs spurious wakeups; with nothing queued after timeoutMs the call
        // returns 0.
        m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return !m_inbox.empty() || m_readError; });
        if (m_readError) {
            error = *m_readError;
            m_readError.reset();
            return -1;
        }
        if (m_inbox.empty())
            return 0;
        data = m_inbox.front();
        m_inbox.pop_front();
        // A take resets the count, so drained() stays false until the next read call begins.
        m_readsSinceTake = 0;
        return 1;
    }
    bool write(const QByteArray& report, HidError& error)
    {
        std::lock_guard lock(m_mutex);
        if (m_writeError) {
            error = *m_writeError;
            return false;
        }
        m_written.push_back(report);
        return true;
    }
    void countOpen()
    {
        std::lock_guard lock(m_mutex);
        ++m_opens;
    }

    bool refuseOpen = false;  // set before the transport sees the device

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QByteArray> m_inbox;
    std::optional<HidError> m_readError;
    std::optional<HidError> m_writeError;
    std::vector<QByteArray> m_written;
    int m_readsSinceTake = 0;
    int m_opens = 0;
};

class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidDeviceState> s) : m_state(std::move(s)) {}
    bool write(const QByteArray& report, HidError& error) override { return m_state->write(report, error); }
    int read(QByteArray& data, int timeoutMs, HidError& error) override
    {
        return m_state->read(data, timeoutMs, error);
    }

private:
    std::shared_ptr<FakeHidDeviceState> m_state;
};

// The devices "plugged in"; shared between the test and the backend the
// transport owns.
class FakeHidBus {
public:
    std::shared_ptr<FakeHidDeviceState> plug(uint16_t vid, uint16_t pid, const QString& product,
                                             const QString& serial = {})
    {
        HidDeviceInfo info;
        // Paths are unique per bus, numbered from 0 in plug order; open finds devices by this
        // path.
        info.path = QByteArray("/dev/hidraw") + QByteArray::number(m_nextPath++);
        info.vendorId = vid;
        info.productId = pid;
        info.product = product;
        info.serialNumber = serial;
        auto s = std::make_shared<FakeHidDeviceState>(info);
        std::lock_guard lock(m_mutex);
        m_devices.push_back(s);
        return s;
    }
    void unplug(const std::shared_ptr<FakeHidDeviceState>& s)
    {
        std::lock_guard lock(m_mutex);
        // Removes the device from enumeration and later opens; FakeHidDevice objects already open
        // still share its state.
        std::erase(m_devices, s);
    }
    std::vector<std::shared_ptr<FakeHidDeviceState>> devices() const
    {
        std::lock_guard lock(m_mutex);
        return m_devices;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<FakeHidDeviceState>> m_devices;
    int m_nextPath = 0;
};

class FakeHidBackend : public HidBackend {
public:
    explicit FakeHidBackend(std::shared_ptr<FakeHidBus> bus) : m_bus(std::move(bus)) {}

    // A vendorId of 0 lists every plugged device.
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) override
    {
        std::vector<HidDeviceInfo> out;
        for (const auto& d : m_bus->devices())
            if (vendorId == 0 || d->info.vendorId == vendorId)
                out.push_back(d->info);
        return out;
    }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, HidError& error) override
    {
        // Looks the path up on the bus as it is now, so a device unplugged since enumeration fails
        // to open; refuseOpen is checked before the open is counted.
        for (const auto& d : m_bus->devices()) {
            if (d->info.path != info.path)
                continue;
            if (d->refuseOpen) {
                error = {QStringLiteral("Permission denied"), 13};
                return nullptr;
            }
            d->countOpen();
            return std::make_unique<FakeHidDevice>(d);
        }
        error = {QStringLiteral("No such device"), 19};
        return nullptr;
    }

private:
    std::shared_ptr<FakeHidBus> m_bus;
};
