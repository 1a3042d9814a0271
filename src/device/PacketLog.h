#pragma once
// One-line descriptions of the frames that cross a link, for qd5-sim's log.

#include <QByteArrayView>
#include <QString>

namespace PacketLog {

// "read  1E10 bulk read module 3 from slot 0  [F5 C0 06 ...]" and the like;
// also handles DeviceAcks, zero-padded HID frames and malformed bytes.
QString Describe(QByteArrayView frame);

} // namespace PacketLog
