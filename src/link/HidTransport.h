#pragma once
// HidTransport: the USB HID link.
//
// Discovery (deviceChange): release every held device, list each device of
// vendor 0x1984 in DevListBox and take it for use, then HIDDeviceStaus picks
// the device to talk to: the last listed one with product 0x0419.  Choosing
// one raises deviceChosen() (the session connects over USB HID); finding
// none raises deviceNotFound(), only the first time in a run
// (NotFoundHandled).
//
// The platform gives no hot-plug events, so startPolling() enumerates on a
// timer: the device change is raised once shortly after start and again
// whenever the set of vendor devices differs from the last scan; a device
// that disappeared gets the history line "Removal of " + its DeviceName.
//
// Each held device is read on a reader thread of its own; every input report
// is handed to the GUI thread with a queued call and emitted as received()
// if it comes from the chosen device (reports of other devices are ignored).
// A write is one output report: report ID 0, the packet, zero fill.

#include "link/HidBackend.h"
#include "link/Transport.h"

#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class HidTransport : public Transport {
    Q_OBJECT
public:
    static constexpr uint16_t kVendorId = 0x1984;
    static constexpr uint16_t kProductId = 0x0419;
    static constexpr int kNoDevice = 255;         // HIDDeviceStaus: the list is empty
    static constexpr int kStartupDelayMs = 200;   // first device change after start
    static constexpr int kDefaultReadTimeoutMs = 50;

    explicit HidTransport(std::unique_ptr<HidBackend> backend, QObject* parent = nullptr);
    ~HidTransport() override;

    LinkType linkType() const override { return LinkType::UsbHid; }
    // The device is chosen by discovery: returns whether one is held.
    bool open(const QString& target = QString()) override;
    bool isOpen() const override;
    // Releases every held device; the next device change takes them again.
    void close() override;
    // One output report to the chosen device; nothing without one.  A failed
    // write leaves "WRITE ERROR: <message> (<code in hex>)" in the history.
    void write(const QByteArray& packet) override;

    // HidCtlDeviceChange: discovery, at once.
    void deviceChange();
    // Enumeration polling: the first device change after kStartupDelayMs,
    // then one pollTick() per interval.
    void startPolling(int intervalMs = 1000);
    void stopPolling();
    // One poll: enumerate; if the set of vendor devices changed (or no scan
    // ran yet), write the removal lines and run discovery.
    void pollTick();

    // Picks the device among DevListBox entries 0..Nindex (kNoDevice: none).
    void HIDDeviceStaus(int Nindex);

    // "<product>Device VID=1984 PID=0419" and, with a serial number,
    // " (自定义HID描述符=<serial>)".
    static QString DeviceName(const HidDeviceInfo& info);

    bool HidPresent() const { return m_hidPresent; }
    bool NotFoundHandled() const { return m_notFoundHandled; }
    QStringList DevListBox() const;
    int Ndata() const { return m_ndata; }
    // Index of the chosen device in DevListBox (CurrentDevice), -1 if none.
    int currentDeviceIndex() const { return m_current; }

    // How long a reader waits for a report before checking whether to stop
    // (bounds the time releasing a device can take).
    void setReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }

private:
    class Reader;
    struct Entry {
        HidDeviceInfo info;
        QString name;
        std::unique_ptr<HidDevice> device;  // null when it could not be taken
        quint64 serial = 0;                 // tags the reports of this holding
        std::unique_ptr<Reader> reader;
    };

    void discover(const std::vector<HidDeviceInfo>& devices);
    void releaseAll();
    void onReport(quint64 serial, const QByteArray& data);
    void onReadError(quint64 serial, const HidError& error);
    const Entry* entryBySerial(quint64 serial) const;

    std::unique_ptr<HidBackend> m_backend;
    std::vector<Entry> m_devList;  // DevListBox
    std::vector<HidDeviceInfo> m_lastSeen;
    bool m_scanned = false;
    int m_ndata = 0;
    int m_current = -1;
    bool m_hidPresent = false;
    bool m_notFoundHandled = false;
    quint64 m_nextSerial = 1;
    int m_readTimeoutMs = kDefaultReadTimeoutMs;
    QTimer m_startTimer;
    QTimer m_pollTimer;
};
