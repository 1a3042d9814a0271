#pragma once
// One-line descriptions of the frames that cross a link: the log lines of
// qd5-sim and of qd5ctl --verbose, and test failure messages.

#include <QByteArrayView>
#include <QString>

namespace PacketLog {

// "read  1E10 bulk read module 3 from slot 0  [F5 C0 06 ...]" and the like;
// also handles DeviceAcks, zero-padded HID frames and malformed bytes.
QString Describe(QByteArrayView frame);

} // namespace PacketLog
