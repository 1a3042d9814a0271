#include "link/HidBackend.h"

#include <cerrno>
#include <cstring>

#ifdef QD5_HAVE_HIDAPI
#include <hidapi.h>
#endif

namespace {

class NoHidBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&, HidError& error) override
    {
        error = {QStringLiteral("USB HID is not available in this build"), 0};
        return nullptr;
    }
};

#ifdef QD5_HAVE_HIDAPI

// hid_init before the first use, hid_exit once the last user is gone: every
// backend and every open device holds the library, so no handle outlives
// it.  Taken and released on the GUI thread only.
class HidapiLibrary {
public:
    static std::shared_ptr<HidapiLibrary> acquire()
    {
        static std::weak_ptr<HidapiLibrary> current;
        if (auto lib = current.lock())
            return lib;
        auto lib = std::shared_ptr<HidapiLibrary>(new HidapiLibrary);
        current = lib;
        return lib;
    }
    ~HidapiLibrary()
    {
        if (m_ready)
            hid_exit();
    }
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;

    bool ready() const { return m_ready; }

private:
    HidapiLibrary() : m_ready(hid_init() == 0) {}
    bool m_ready;
};

QString fromWide(const wchar_t* s)
{
    return s ? QString::fromWCharArray(s) : QString();
}

HidError errnoError(int code)
{
    return {QString::fromLocal8Bit(std::strerror(code)), uint32_t(code)};
}

// hidapi keeps a per-handle error string that every read and write replaces,
// so one handle must not be used from two threads at once.  The device is
// therefore opened twice: the reader thread owns one handle, the writer the
// other (hidraw hands every input report to each open handle; the writer's
// copies are never read and the kernel discards them when its queue is full).
class HidapiDevice : public HidDevice {
public:
    HidapiDevice(std::shared_ptr<HidapiLibrary> lib, hid_device* reader, hid_device* writer)
        : m_lib(std::move(lib)), m_reader(reader), m_writer(writer)
    {
    }
    ~HidapiDevice() override
    {
        hid_close(m_reader);
        hid_close(m_writer);
    }

    bool write(const QByteArray& report, HidError& error) override
    {
        errno = 0;
        const int n = hid_write(m_writer, reinterpret_cast<const unsigned char*>(report.constData()),
                                size_t(report.size()));
        if (n >= 0)
            return true;
        const int code = errno;
        error = code ? errnoError(code) : HidError {fromWide(hid_error(m_writer)), 0};
        return false;
    }

    int read(QByteArray& data, int timeoutMs, HidError& error) override
    {
        unsigned char buf[256];
        errno = 0;
        const int n = hid_read_timeout(m_reader, buf, sizeof buf, timeoutMs);
        if (n < 0) {
            const int code = errno;
            error = {fromWide(hid_error(m_reader)), uint32_t(code)};
            if (error.message.isEmpty() && code)
                error.message = QString::fromLocal8Bit(std::strerror(code));
            return -1;
        }
        if (n == 0)
            return 0;
        data = QByteArray(reinterpret_cast<const char*>(buf), n);
        return 1;
    }

private:
    std::shared_ptr<HidapiLibrary> m_lib;  // released after both handles are closed
    hid_device* m_reader;
    hid_device* m_writer;
};

class HidapiBackend : public HidBackend {
public:
    HidapiBackend() : m_lib(HidapiLibrary::acquire()) {}

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) override
    {
        std::vector<HidDeviceInfo> out;
        if (!m_lib->ready())
            return out;
        hid_device_info* list = hid_enumerate(vendorId, 0);
        for (hid_device_info* d = list; d; d = d->next) {
            HidDeviceInfo info;
            info.path = QByteArray(d->path ? d->path : "");
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.product = fromWide(d->product_string);
            info.serialNumber = fromWide(d->serial_number);
            out.push_back(std::move(info));
        }
        hid_free_enumeration(list);
        return out;
    }

    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, HidError& error) override
    {
        if (!m_lib->ready()) {
            error = {QStringLiteral("hid_init failed"), 0};
            return nullptr;
        }
        errno = 0;
        hid_device* reader = hid_open_path(info.path.constData());
        if (!reader) {
            error = errnoError(errno);
            return nullptr;
        }
        hid_device* writer = hid_open_path(info.path.constData());
        if (!writer) {
            error = errnoError(errno);
            hid_close(reader);
            return nullptr;
        }
        return std::make_unique<HidapiDevice>(m_lib, reader, writer);
    }

private:
    std::shared_ptr<HidapiLibrary> m_lib;
};

#endif

} // namespace

std::unique_ptr<HidBackend> CreatePlatformHidBackend()
{
#ifdef QD5_HAVE_HIDAPI
    return std::make_unique<HidapiBackend>();
#else
    return std::make_unique<NoHidBackend>();
#endif
}
