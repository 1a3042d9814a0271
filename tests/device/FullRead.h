#pragma once
// A minimal PC side for the box tests: the request sequence of a full read
// (probe, module reads, names, status reads) and a decoder that applies the
// box's answers the way the PC does, so a test can compare images.

#include "link/Packet.h"
#include "model/ModuleLayout.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace fullread {

struct Request {
    QByteArray packet;
    enum Kind { Probe, Module, ModeName, HintName, Status, Password } kind;
    int module = 0;     // Module
    int firstSlot = 0;  // Module
    int index = 0;      // names: slot index
};

// The PC's full read: probe, modules 0..25 (over HID in 25-slot chunks),
// 16 mode names, status reads 0x1E01..0x1E05 and 0x1E15, 17 hint names
// (index 0 twice), status reads 0x1E21, 0x1E22, 0x1E14.
inline std::vector<Request> FullReadRequests(bool hid)
{
    std::vector<Request> r;
    r.push_back({Packet::BuildAckSignPacket(Packet::LinkProbe), Request::Probe});
    for (int m = 0; m <= 25; ++m) {
        const int n = SlotCountOf(m);
        const int chunks = hid ? (n > 0 ? (n - 1) / 25 + 1 : 1) : 1;
        for (int c = 0; c < chunks; ++c)
            r.push_back({Packet::BuildBulkReadRequest(m, 25 * c), Request::Module, m, 25 * c});
    }
    auto nameRequest = [](int address, int index) {
        const char payload[2] = {char(index), 0};
        return Packet::BuildPacket(Packet::WRModeRead, address, QByteArrayView(payload, 2));
    };
    for (int i = 0; i < 16; ++i)
        r.push_back({nameRequest(Packet::CmdModeName, i), Request::ModeName, 0, 0, i});
    for (int a : {0x1E01, 0x1E02, 0x1E03, 0x1E04})
        r.push_back({Packet::BuildPacket(Packet::WRModeRead, a, {}), Request::Status});
    r.push_back({Packet::BuildPacket(Packet::WRModeRead, Packet::CmdPanelPassword, {}), Request::Password});
    r.push_back({Packet::BuildPacket(Packet::WRModeRead, 0x1E15, {}), Request::Status});
    r.push_back({nameRequest(Packet::CmdHintName, 0), Request::HintName, 0, 0, 0});
    for (int i = 0; i < 16; ++i)
        r.push_back({nameRequest(Packet::CmdHintName, i), Request::HintName, 0, 0, i});
    for (int a : {0x1E21, 0x1E22, 0x1E14})
        r.push_back({Packet::BuildPacket(Packet::WRModeRead, a, {}), Request::Status});
    return r;
}

struct PcImage {
    ParameterImage store;
    std::array<QString, 16> modeNames;
    std::array<QString, 16> hintNames;
    QString panelPassword;
};

// Strips HID padding: the packet's own length byte tells where it ends.
inline QByteArray Unpad(const QByteArray& frame)
{
    if (frame.size() >= 3 && uint8_t(frame[0]) == Packet::kStartByte) {
        const int len = Packet::PacketLengthFromLengthByte(uint8_t(frame[2]));
        if (len <= frame.size())
            return frame.left(len);
    }
    if (frame.size() >= 2 && uint8_t(frame[0]) == Packet::kAckByte)
        return frame.left(2);
    return frame;
}

inline bool IsAck(const QByteArray& frame)
{
    return frame.size() >= 2 && uint8_t(frame[0]) == Packet::kAckByte && uint8_t(frame[1]) == 0xBB;
}

// Checks that `answer` is the right kind of answer for `req` and applies it.
inline void Apply(const Request& req, const QByteArray& frame, PcImage& pc, bool hid)
{
    if (hid) {
        ASSERT_EQ(frame.size(), 64) << "HID answers fill one 64-byte report";
    }
    const QByteArray answer = Unpad(frame);
    if (req.kind == Request::Probe) {
        ASSERT_TRUE(IsAck(answer)) << answer.toHex(' ').constData();
        return;
    }
    ASSERT_TRUE(Packet::IsValidPacket(answer)) << answer.toHex(' ').constData();
    const int address = Packet::AddressOf(answer);
    const QByteArrayView payload = Packet::PayloadOf(answer);
    const QString text = QString::fromLatin1(payload.data(), payload.size());
    switch (req.kind) {
    case Request::Module: {
        ASSERT_EQ(address, req.module * 256 + req.firstSlot);
        const int n = SlotCountOf(req.module);
        const int expected = hid ? std::min(25, n - req.firstSlot) : n - req.firstSlot;
        ASSERT_EQ(payload.size(), 2 * expected) << "module " << req.module << " from " << req.firstSlot;
        for (int k = 0; k < expected; ++k)
            pc.store.set(req.module, req.firstSlot + k, uint8_t(payload[2 * k]) | (uint8_t(payload[2 * k + 1]) << 8));
        break;
    }
    case Request::ModeName:
        ASSERT_EQ(address, Packet::CmdModeName);
        ASSERT_LE(payload.size(), 20);
        pc.modeNames[req.index] = text;
        break;
    case Request::HintName:
        ASSERT_EQ(address, Packet::CmdHintName);
        ASSERT_LE(payload.size(), 20);
        pc.hintNames[req.index] = text;
        break;
    case Request::Status:
        ASSERT_EQ(address, Packet::AddressOf(req.packet));
        ASSERT_EQ(payload.size(), 2);
        pc.store.set(30, address & 0xFF, uint8_t(payload[0]) | (uint8_t(payload[1]) << 8));
        break;
    case Request::Password:
        ASSERT_EQ(address, Packet::CmdPanelPassword);
        pc.panelPassword = text;
        break;
    default:
        break;
    }
}

// Runs the whole read through `exchange` (request bytes -> answer frames)
// and returns what the PC would hold.
inline PcImage Run(const std::function<std::vector<QByteArray>(const QByteArray&)>& exchange, bool hid, int* requests = nullptr)
{
    PcImage pc;
    const std::vector<Request> plan = FullReadRequests(hid);
    if (requests)
        *requests = int(plan.size());
    for (const Request& req : plan) {
        const std::vector<QByteArray> answers = exchange(req.packet);
        EXPECT_EQ(answers.size(), 1u) << "one answer per request: " << req.packet.toHex(' ').constData();
        if (answers.size() != 1)
            return pc;
        Apply(req, answers[0], pc, hid);
        if (::testing::Test::HasFatalFailure())
            return pc;
    }
    return pc;
}

// Modules 0..25 up to their slot counts and the status slots must match.
template <typename Box>
inline void ExpectMatches(const PcImage& pc, const Box& box)
{
    for (int m = 0; m <= 25; ++m) {
        for (int s = 0; s < SlotCountOf(m); ++s)
            ASSERT_EQ(pc.store.get(m, s), box.image().get(m, s)) << "module " << m << " slot " << s;
    }
    for (int s : {1, 2, 3, 4, 20, 21, 33, 34})
        EXPECT_EQ(pc.store.get(30, s), box.image().get(30, s)) << "status slot " << s;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pc.modeNames[i], box.modeName(i)) << i;
        EXPECT_EQ(pc.hintNames[i], box.hintModeName(i)) << i;
    }
    EXPECT_EQ(pc.panelPassword, box.panelPassword());
}

} // namespace fullread
