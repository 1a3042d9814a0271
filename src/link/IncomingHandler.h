#pragma once
// HandleIncoming: everything the box sends ends here, one packet or one
// acknowledgement per call.  It checks length and checksum, applies
// parameter values to the ParameterStore, names and passwords to the
// DeviceReport, answers an echo request at once, and raises the LinkFlags
// the session waits on.  It keeps no state of its own between calls.

#include "link/LinkTypes.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

class DialogService;

class IncomingHandler {
public:
    using SendFunction = std::function<void(const QByteArray& packet)>;

    IncomingHandler(ParameterStore& store, LinkFlags& flags, DeviceReport& report,
                    DialogService& dialogs, SendFunction sendPacket);

    // `bytes`: on serial, one packet cut by the stream assembler; on TCP, one
    // packet cut by the stream assembler too (a byte stream is reassembled
    // the same way); on USB HID, the data bytes of one input report.
    void HandleIncoming(LinkType link, QByteArrayView bytes);

    // Called when the identity text changes (the "设备管理码" pane).
    std::function<void(const QString&)> onDeviceId;

private:
    ParameterStore& m_store;
    LinkFlags& m_flags;
    DeviceReport& m_report;
    DialogService& m_dialogs;
    SendFunction m_send;
};
