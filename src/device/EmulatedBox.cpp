#include "device/EmulatedBox.h"

#include "device/FactoryImage.h"
#include "link/Packet.h"
#include "model/ModuleLayout.h"

#include <algorithm>

// How the box answers (one answer per request, never more):
//  - search probe 0x1E16 read: DeviceAck;
//  - writes: stored, then one DeviceAck each.  Exceptions: the echo 0x1E17
//    and the disconnect 0x1E30, which the PC does not wait for and which
//    would otherwise leave a stray acknowledgement in its write queue;
//  - bulk read 0x1E10, value = module + 256 * first slot: one parameter
//    packet, the rest of the module from the first slot over a stream, the
//    25-slot chunk over USB HID; module 48 is the heartbeat;
//  - name requests 0x1E00 / 0x1E20: the slot's name;
//  - status reads of module 30 slots (0x1E01..0x1E04, 0x1E14, 0x1E15,
//    0x1E21, 0x1E22): a packet at the same address with the 16-bit value;
//  - 0x1E05 read: the panel password; 0x1E07 and 0x1E40 reads (never sent by
//    the PC) give the manager password and identity packets.
// Packets with a bad checksum and reads the box does not know get no answer.

namespace {

constexpr uint8_t kAnswerMode = Packet::WRModeWrite;  // the box's packets carry data
constexpr int kHeartbeatPayloadSize = 12;
constexpr int kPacketHeaderBytes = 6;  // F5 C0 len WRMode hi lo
constexpr int kHeartbeatPitchByte = 10;
constexpr int kHidChunkSlots = 25;
constexpr int kHintFirstModule = 22;
constexpr int kHintLastModule = 24;
constexpr int kStatusModule = 30;
constexpr int kCurrentModeSlot = 2;
constexpr int kCurrentHintModeSlot = 34;

QString latin1Name(QByteArrayView bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }

QByteArray nameBytes(const QString& name)
{
    QByteArray out;
    for (QChar c : name)
        out.append(char(c.unicode() & 0xFF));
    return out;
}

int valueOf(QByteArrayView payload)
{
    if (payload.size() >= 2)
        return uint8_t(payload[0]) | (uint8_t(payload[1]) << 8);
    if (payload.size() == 1)
        return uint8_t(payload[0]);
    return 0;
}

QByteArray valueBytes(int32_t v)
{
    QByteArray out;
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    return out;
}

bool isModeSlot(int slot) { return slot >= 0 && slot < EmulatedBox::kModeSlots; }

} // namespace

EmulatedBox::EmulatedBox(Framing framing)
    : m_framing(framing)
{
    m_assembler.setSink({[this](const QByteArray& packet) {
                             if (m_pending)
                                 handlePacket(packet, *m_pending);
                         },
                         // The PC never sends acknowledgements; nothing to do.
                         {}});
    factoryReset();
}

void EmulatedBox::factoryReset()
{
    m_image = FactoryImage::Image();
    // Slots are overwritten in place: a reset allocates nothing once the box exists.
    m_modeImages.resize(kModeSlots);
    m_hintModeImages.resize(kModeSlots);
    for (int i = 0; i < kModeSlots; ++i) {
        m_modeImages[i] = FactoryImage::ModeImage(i);
        m_hintModeImages[i] = FactoryImage::HintModeImage(i);
        m_modeNames[i] = FactoryImage::ModeName(i);
        m_hintModeNames[i] = FactoryImage::HintModeName(i);
    }
    m_panelPassword = FactoryImage::kPanelPassword;
    m_managerPassword = FactoryImage::kManagerPassword;
    m_identity = FactoryImage::kIdentity;
    m_lastEcho.clear();
    m_assembler.reset();
    // A box back from the factory has seen nothing yet.
    m_packetsReceived = 0;
    m_heartbeats = 0;
    m_disconnected = false;
    m_badPackets = 0;
    m_acksSent = 0;
    m_ackCount = 0;
    m_answerCount = 0;
    m_bulkAnswers = 0;
}

std::vector<QByteArray> EmulatedBox::receive(QByteArrayView bytes)
{
    std::vector<QByteArray> out;
    if (m_framing == Framing::Stream) {
        std::vector<QByteArray>* outer = m_pending;
        m_pending = &out;
        m_assembler.feed(bytes);
        m_pending = outer;
        return out;
    }
    // One output report: the report ID (when present) and then one packet
    // from the first data byte; the length byte tells where it ends.
    QByteArrayView data = bytes;
    if (data.size() > Packet::kHidReportLength - 1)
        data = data.sliced(1);
    if (data.size() < 3 || uint8_t(data[0]) != Packet::kStartByte) {
        ++m_badPackets;
        return out;
    }
    const int length = Packet::PacketLengthFromLengthByte(uint8_t(data[2]));
    if (length > data.size()) {
        ++m_badPackets;
        return out;
    }
    handlePacket(data.first(length), out);
    return out;
}

std::vector<QByteArray> EmulatedBox::receivePacket(QByteArrayView packet)
{
    std::vector<QByteArray> out;
    handlePacket(packet, out);
    return out;
}

QByteArray EmulatedBox::frame(QByteArrayView packet) const
{
    if (m_framing == Framing::Stream)
        return packet.toByteArray();
    return Packet::WrapHidReport(packet).sliced(1);
}

void EmulatedBox::handlePacket(QByteArrayView packet, std::vector<QByteArray>& out)
{
    ++m_packetsReceived;
    if (onPacket)
        onPacket(packet.toByteArray());
    if (!Packet::IsValidPacket(packet)) {
        ++m_badPackets;
        return;
    }
    if (m_faults.silent)
        return;
    const int address = Packet::AddressOf(packet);
    const QByteArrayView payload = Packet::PayloadOf(packet);
    if (uint8_t(packet[3]) == Packet::WRModeRead) {
        m_answeringRead = true;
        handleRead(address, payload, out);
        m_answeringRead = false;
    } else
        handleWrite(address, payload, out);
}

void EmulatedBox::handleRead(int address, QByteArrayView payload, std::vector<QByteArray>& out)
{
    switch (address) {
    case Packet::CmdProbe:
        sendAck(out);
        return;
    case Packet::CmdBulkRead: {
        const int value = valueOf(payload);
        const int module = value & 0xFF;
        const int firstSlot = value >> 8;
        if (module == Packet::kHeartbeatModule) {
            ++m_heartbeats;
            if (m_faults.ignoreHeartbeats)
                return;
            QByteArray body(kHeartbeatPayloadSize, char(0));
            if (firstSlot == 0)
                body[kHeartbeatPitchByte] = char(m_image.get(0, 3) & 0xFF);
            sendPacket(Packet::BuildPacket(kAnswerMode, (Packet::kHeartbeatModule << 8) | firstSlot, body), out);
            return;
        }
        answerBulkRead(module, firstSlot, out);
        return;
    }
    case Packet::CmdModeName:
    case Packet::CmdHintName: {
        const int slot = payload.isEmpty() ? 0 : uint8_t(payload[0]);
        const QString name = address == Packet::CmdModeName ? modeName(slot) : hintModeName(slot);
        sendPacket(Packet::BuildPacket(kAnswerMode, address, nameBytes(name)), out);
        return;
    }
    case Packet::CmdModeSave:
    case Packet::CmdModeRecall:
    case Packet::CmdStatus3:
    case Packet::CmdStatus4:
    case Packet::CmdStatus20:
    case Packet::CmdStatus21:
    case Packet::CmdHintSave:
    case Packet::CmdHintRecall:
        sendPacket(Packet::BuildPacket(kAnswerMode, address, valueBytes(m_image.get(kStatusModule, address & 0xFF))), out);
        return;
    case Packet::CmdPanelPassword:
        sendPacket(Packet::BuildPacket(kAnswerMode, address, nameBytes(m_panelPassword)), out);
        return;
    case Packet::CmdManagerPassword:
        sendPacket(managerPasswordPacket(), out);
        return;
    case Packet::CmdIdentity:
        sendPacket(identityPacket(), out);
        return;
    default:
        return;  // unknown read: no answer
    }
}

void EmulatedBox::answerBulkRead(int module, int firstSlot, std::vector<QByteArray>& out)
{
    if (module < 0 || module >= kModuleCount)
        return;  // no such module: no answer
    const int slotCount = SlotCountOf(module);
    int count = std::max(0, slotCount - firstSlot);
    if (m_framing == Framing::HidReports)
        count = std::min(count, kHidChunkSlots);
    count = std::min(count, Packet::kMaxDataSize / 2);
    QByteArray body;
    body.reserve(2 * count);
    for (int i = 0; i < count; ++i)
        body.append(valueBytes(m_image.get(module, firstSlot + i)));
    QByteArray packet = Packet::BuildPacket(kAnswerMode, (module << 8) | firstSlot, body);
    if (++m_bulkAnswers == m_faults.shortAnswerAt && !body.isEmpty()) {
        // F5 C0 len mode hi lo, then the checksum: the values never come.
        packet = packet.first(kPacketHeaderBytes) + packet.back();
    }
    sendPacket(std::move(packet), out);
}

void EmulatedBox::handleWrite(int address, QByteArrayView payload, std::vector<QByteArray>& out)
{
    switch (address) {
    case Packet::CmdModeSave:
    case Packet::CmdHintSave: {
        // Slot index, 0, then the name (full modes: padded with spaces to 20).
        const int slot = payload.isEmpty() ? -1 : uint8_t(payload[0]);
        QString name = payload.size() > 2 ? latin1Name(payload.sliced(2)) : QString();
        name.truncate(kNameMaxLength);
        if (address == Packet::CmdModeSave) {
            while (name.endsWith(QLatin1Char(' ')))
                name.chop(1);
        }
        if (isModeSlot(slot)) {
            if (address == Packet::CmdModeSave) {
                m_modeNames[slot] = name;
                m_modeImages[slot] = m_image;
            } else {
                m_hintModeNames[slot] = name;
                m_hintModeImages[slot] = m_image;
            }
        }
        sendAck(out);
        return;
    }
    case Packet::CmdModeRecall:
    case Packet::CmdHintRecall: {
        const int slot = valueOf(payload);
        if (isModeSlot(slot)) {
            if (address == Packet::CmdModeRecall) {
                m_image = m_modeImages[slot];
                m_image.set(kStatusModule, kCurrentModeSlot, slot);
            } else {
                const ParameterImage& saved = m_hintModeImages[slot];
                for (int m = kHintFirstModule; m <= kHintLastModule; ++m) {
                    for (int s = 0; s < kSlotsPerModule; ++s)
                        m_image.set(m, s, saved.get(m, s));
                }
                m_image.set(kStatusModule, kCurrentHintModeSlot, slot);
            }
        }
        sendAck(out);
        return;
    }
    case Packet::CmdPanelPassword:
        m_panelPassword = latin1Name(payload).left(4);
        sendAck(out);
        return;
    case Packet::CmdManagerPassword:
        m_managerPassword = latin1Name(payload).left(6);
        sendAck(out);
        return;
    case Packet::CmdBulkWrite: {
        if (payload.size() >= 2) {
            const int module = uint8_t(payload[0]);
            const int firstSlot = uint8_t(payload[1]);
            std::vector<int32_t> values;
            for (qsizetype i = 2; i + 1 < payload.size(); i += 2)
                values.push_back(uint8_t(payload[i]) | (uint8_t(payload[i + 1]) << 8));
            // Slots past the end of the image are dropped by the image itself.
            if (module < kModuleCount)
                m_image.setRun(module, firstSlot, values);
        }
        sendAck(out);
        return;
    }
    case Packet::CmdEcho:
        m_lastEcho = payload.toByteArray();
        return;
    case Packet::CmdDisconnect:
        m_disconnected = true;
        return;
    default:
        // A parameter write (module 30's settings included).  Addresses
        // outside the image are acknowledged and not stored.
        if (payload.size() >= 2 && !m_faults.ignoreWrites)
            m_image.set(address >> 8, address & 0xFF, valueOf(payload));
        sendAck(out);
        return;
    }
}

void EmulatedBox::sendAck(std::vector<QByteArray>& out)
{
    ++m_ackCount;
    if (m_faults.dropAckEvery > 0 && m_ackCount % m_faults.dropAckEvery == 0)
        return;
    ++m_acksSent;
    const char ack[2] = {char(Packet::kAckByte), char(0xBB)};
    out.push_back(frame(QByteArrayView(ack, 2)));
}

void EmulatedBox::sendPacket(QByteArray packet, std::vector<QByteArray>& out)
{
    ++m_answerCount;
    if (m_faults.emptyPayload && m_answeringRead && packet.size() > kPacketHeaderBytes)
        packet = Packet::BuildPacket(uint8_t(packet[3]), Packet::AddressOf(packet), {});
    if (m_faults.corruptEvery > 0 && m_answerCount % m_faults.corruptEvery == 0)
        packet.back() = char(uint8_t(packet.back()) ^ 0xFF);
    if (m_faults.shortAnswers) {
        // Four bytes fewer than the length byte promises (the header and
        // length byte always stay): over a stream the receiver waits for
        // bytes that belong to the next answer; over USB HID the zero
        // padding takes their place and the checksum fails.
        packet.truncate(std::max<qsizetype>(3, packet.size() - 4));
    }
    out.push_back(frame(packet));
}

QByteArray EmulatedBox::echoRequestPacket(QByteArrayView payload) const
{
    return frame(Packet::BuildPacket(kAnswerMode, Packet::CmdProbe, payload));
}

QByteArray EmulatedBox::managerPasswordPacket() const
{
    return frame(Packet::BuildPacket(kAnswerMode, Packet::CmdManagerPassword, nameBytes(m_managerPassword)));
}

QByteArray EmulatedBox::identityPacket() const
{
    return frame(Packet::BuildPacket(kAnswerMode, Packet::CmdIdentity, m_identity));
}

QString EmulatedBox::modeName(int slot) const { return isModeSlot(slot) ? m_modeNames[slot] : QString(); }
QString EmulatedBox::hintModeName(int slot) const { return isModeSlot(slot) ? m_hintModeNames[slot] : QString(); }

void EmulatedBox::setModeName(int slot, const QString& name)
{
    if (isModeSlot(slot))
        m_modeNames[slot] = name.left(kNameMaxLength);
}

void EmulatedBox::setHintModeName(int slot, const QString& name)
{
    if (isModeSlot(slot))
        m_hintModeNames[slot] = name.left(kNameMaxLength);
}

const ParameterImage& EmulatedBox::modeImage(int slot) const
{
    return m_modeImages[std::clamp(slot, 0, kModeSlots - 1)];
}

const ParameterImage& EmulatedBox::hintModeImage(int slot) const
{
    return m_hintModeImages[std::clamp(slot, 0, kModeSlots - 1)];
}
