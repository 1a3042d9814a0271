/*
 * Implements the address-keyed write queue and the stop-and-wait writer. WriteQueue keeps the
 * order of addresses in m_order and the latest entry per address in m_values; an address is in
 * both or in neither. sendOrQueue sends at once when AckReceived is set and nothing waits,
 * otherwise it queues, and each send clears AckReceived. HoldTimerTimer, run every tick, sends the
 * next queued write once AckReceived is set again. It also settles mode-command confirmations and
 * drives the heartbeat and offline counters.
 */
#include "link/WriteQueue.h"

#include "common/BilingualTexts.h"

#include "link/Packet.h"

#include <QString>

bool WriteQueue::valueFor(int controlModule, int* value) const
{
    const auto it = m_values.find(controlModule);
    if (it == m_values.end())
        return false;
    if (value)
        *value = it->second.value;
    return true;
}

void WriteQueue::enqueue(const WriteEntry& entry)
{
    // try_emplace inserts only an absent address. Queuing A=1, B=2 and then A=5 leaves the order
    // A, B with A now holding 5.
    const auto [it, added] = m_values.try_emplace(entry.controlModule, entry);
    if (!added) {
        it->second = entry;  // already waiting: keep its place, take the new value
        return;
    }
    m_order.push_back(entry.controlModule);
}

bool WriteQueue::dequeue(WriteEntry* out)
{
    if (m_order.empty())
        return false;
    const int controlModule = m_order.front();
    m_order.pop_front();
    // The find cannot miss: enqueue adds to both containers, and dequeue and clear remove from
    // both.
    const auto it = m_values.find(controlModule);
    if (out)
        *out = it->second;
    m_values.erase(it);
    return true;
}

std::vector<WriteEntry> WriteQueue::entries() const
{
    std::vector<WriteEntry> out;
    out.reserve(m_order.size());
    for (int a : m_order)
        out.push_back(m_values.at(a));
    return out;
}

void WriteQueue::clear()
{
    m_order.clear();
    m_values.clear();
}

ParameterWriter::ParameterWriter(LinkControl& control, ParameterStore& store, ViewImage& view,
                                 const ChannelSelection& selection)
    : m_control(control), m_store(store), m_view(view), m_selection(selection)
{
}

std::vector<WriteEntry> ParameterWriter::unsentWrites() const
{
    std::vector<WriteEntry> out;
    // The write in flight counts as unsent only until its acknowledgement arrives. HoldTimerTimer
    // clears m_hasInFlight once it sees AckReceived.
    if (m_hasInFlight && !m_control.flags().AckReceived)
        out.push_back(m_inFlight);
    for (const WriteEntry& e : m_queue.entries())
        out.push_back(e);
    return out;
}

void ParameterWriter::sendWrite(const WriteEntry& entry)
{
    m_inFlight = entry;
    // Module part 31 or above (controlModule / 256) marks a command, which unsentWrites never
    // reports.
    m_hasInFlight = entry.controlModule / 256 < 31;  // parameters only, not commands
    // A text command carries its prebuilt packet; a short write sends the value's low 16 bits.
    m_control.sendPacket(entry.packet.isEmpty()
                             ? Packet::BuildShortPacket(Packet::WRModeWrite, entry.controlModule, uint16_t(entry.value))
                             : entry.packet);
}

void ParameterWriter::beginRecallWait(int controlModule)
{
    m_control.LinkLabelWindow(Texts::LinkLoading.chinese(), Texts::LinkLoading.english());
    // While the reload is awaited, SessionReady is false, so sendOrQueue stores edits without
    // sending or queuing them.
    m_control.values().SessionReady = false;
    MissedBeats = 0;
    PendingConfirm = controlModule == Packet::CmdModeRecall ? LinkEvent::ReloadAll : LinkEvent::ReloadHint;
}

void ParameterWriter::SendDatatoMCU(int ModuleAddr, int HighLowData)
{
    m_view.setAt(ModuleAddr, HighLowData);
    // The view keeps the template address; the store and the wire use the mapped address.
    const int controlModule = MapToActiveChannel(m_selection, ModuleAddr);
    m_store.setAt(controlModule, HighLowData);
    writeStored(controlModule, HighLowData);
}

void ParameterWriter::writeStored(int controlModule, int HighLowData)
{
    sendOrQueue(WriteEntry {controlModule, HighLowData, {}});
}

void ParameterWriter::writeText(int address, const QString& text)
{
    sendOrQueue(WriteEntry {address, 0, Packet::BuildStrPacket(address, text)});
}

void ParameterWriter::sendOrQueue(const WriteEntry& entry)
{
    SessionValues& v = m_control.values();
    // Nothing is queued either, so the edit lives only in the images.
    if (v.SendSuppressed || !v.SessionReady)
        return;  // stored only

    // Resetting the count makes the next heartbeat wait a full second after any edit.
    KeepAliveTicks = 0;
    LinkFlags& flags = m_control.flags();
    // Only an answered link with an empty queue sends at once, so a new write never overtakes
    // queued ones.
    if (flags.AckReceived && m_queue.isEmpty()) {
        flags.transferState = TransferState::Idle;
        switch (entry.controlModule) {
        case Packet::CmdModeRecall:
        case Packet::CmdHintRecall:
            beginRecallWait(entry.controlModule);
            break;
        case Packet::CmdModeSave:
            PendingConfirm = LinkEvent::ModeSaved;
            break;
        case Packet::CmdHintSave:
            PendingConfirm = LinkEvent::HintModeSaved;
            break;
        default:
            // An ordinary write cancels any confirmation still awaited.
            PendingConfirm.reset();
            break;
        }
        sendWrite(entry);
        // Until the box answers, later writes go to the queue.
        flags.AckReceived = false;
        return;
    }
    m_queue.enqueue(entry);
}

void ParameterWriter::SendEQDatatoMCU(int ModuleAddr, int HighLowData)
{
    SendDatatoMCU(ModuleAddr, HighLowData);
    // AckReceived is cleared even when the write was only stored or queued, so later writes queue
    // until an answer arrives.
    m_control.flags().AckReceived = false;
}

void ParameterWriter::HoldTimerTimer()
{
    LinkFlags& flags = m_control.flags();
    SessionValues& v = m_control.values();
    if (flags.AckReceived)
        m_hasInFlight = false;  // the last write was acknowledged

    // 1. Count towards one second.
    if (KeepAliveTicks <= kTicksPerBeat)
        ++KeepAliveTicks;
    // The count saturates at 50, so KeepAliveTicks == kTicksPerBeat below means a second has
    // passed.
    if (KeepAliveTicks > kTicksPerBeat)
        KeepAliveTicks = kTicksPerBeat;

    // 2. A mode command waiting for the box's answer.
    if (flags.AckReceived && PendingConfirm) {
        const LinkEvent confirmed = *PendingConfirm;
        // Reset before DisCheckWindow, so each confirmation runs once.
        PendingConfirm.reset();
        m_control.DisCheckWindow(confirmed);
        MissedBeats = 0;
        KeepAliveTicks = 0;
    } else if (PendingConfirm && KeepAliveTicks == kTicksPerBeat) {
        KeepAliveTicks = 0;
        ++MissedBeats;
        if (MissedBeats > kMaxConfirmBeats) {
            MissedBeats = 0;
            m_control.stopHoldTimer();
            m_control.DisCheckWindow(LinkEvent::Offline);
        }
    }

    // 3. The previous write is acknowledged: the next one goes.
    if (flags.AckReceived && !m_queue.isEmpty()) {
        MissedBeats = 0;
        KeepAliveTicks = 0;
        WriteEntry e;
        m_queue.dequeue(&e);
        if (e.controlModule == Packet::CmdModeRecall || e.controlModule == Packet::CmdHintRecall) {
            // A recall that had to wait still gets its confirmation and the
            // reload; writes queued behind it were made for the settings it
            // replaces and are dropped (the reload shows the box's state).
            beginRecallWait(e.controlModule);
            m_queue.clear();
        }
        sendWrite(e);
        flags.AckReceived = false;
    }

    // 4. Heartbeat once a second while online.
    if (v.SessionReady && KeepAliveTicks == kTicksPerBeat) {
        KeepAliveTicks = 0;
        ++MissedBeats;
        if (flags.AckReceived) {
            flags.AckReceived = false;
            MissedBeats = 0;
            m_control.sendPacket(Packet::BuildAckSignPacket(Packet::LinkHeartbeat));
        } else if (MissedBeats % 2 == 0 && m_queue.isEmpty()) {
            m_control.sendPacket(Packet::BuildAckSignPacket(Packet::LinkHeartbeat));
        }
        if (MissedBeats > kMaxMissedBeats) {
            MissedBeats = 0;
            m_control.stopHoldTimer();
            m_control.DisCheckWindow(LinkEvent::Offline);
        }
    }
}
