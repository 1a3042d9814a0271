#pragma once
// The USB HID platform layer behind HidTransport, kept small so tests can
// plug in a fake device.  The real backend uses hidapi (hidraw).
//
// Threads: enumerate() and open() are called on the GUI thread.  An open
// device is read on the transport's reader thread while the GUI thread
// writes to it, so HidDevice::read and HidDevice::write must be safe to call
// at the same time (one reader, one writer).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct HidDeviceInfo {
    QByteArray path;  // the platform's identity of the device; stable while plugged in
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString product;       // product string
    QString serialNumber;  // serial number string (may be empty)

    bool operator==(const HidDeviceInfo&) const = default;
};

struct HidError {
    QString message;
    uint32_t code = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Writes one output report (report ID first).  Returns false on failure
    // and fills `error`.
    virtual bool write(const QByteArray& report, HidError& error) = 0;

    // Waits up to timeoutMs for one input report and returns its data bytes
    // (without the report ID) in `data`.  Returns 1 for a report, 0 when
    // nothing came in time, -1 on an error (filled in `error`; the device is
    // then not read again).
    virtual int read(QByteArray& data, int timeoutMs, HidError& error) = 0;

    // Bytes of one output report, report ID included.
    virtual int outputReportLength() const { return 65; }
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    // The HID devices present with this vendor id (0: every vendor).
    virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) = 0;

    // Takes the device for use; null (with `error` filled) on failure.
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, HidError& error) = 0;
};

// The program's backend: hidapi when the build has it, else a backend that
// finds no devices.
std::unique_ptr<HidBackend> CreatePlatformHidBackend();
