#pragma once
// Parameter writes and the keep-alive heartbeat.
//
// Every edit is stored in both images and, while the session is online and
// idle, sent as one short write packet; the box acknowledges each write
// before the next leaves (stop and wait).  Writes made meanwhile wait in the
// WriteQueue: at most one entry per address, in the order the addresses first
// came; a newer value for an address that is already waiting replaces that
// entry's value where it stands.  There is room for every address, so
// nothing is ever dropped and the box ends with every value the PC holds.
// HoldTimer (20 ms) releases the queue, waits for mode-command confirmations
// and sends a heartbeat every second.
//
//   HoldTimerTimer, one tick:
//     KeepAliveTicks -> saturates at kTicksPerBeat (one second)
//     PendingConfirm && AckReceived ----------> DisCheckWindow(*PendingConfirm)
//     PendingConfirm && a second passed -------> MissedBeats++ ; > 50 -> Offline
//     AckReceived && queue waiting ------------> send the next write
//     SessionReady && a second passed ---------> MissedBeats++ ;
//         answered: heartbeat ; silent: heartbeat again every other second ;
//         MissedBeats > 4 -> Offline
//
// Commands that carry text (the two passwords) take the same queue as
// parameter writes: they leave only when the box has answered the write
// before, never in the middle of another exchange.

#include "link/LinkControl.h"
#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <deque>
#include <optional>
#include <vector>
#include <unordered_map>

struct WriteEntry {
    int controlModule = 0;
    int value = 0;
    // A command that carries text (a password): its whole packet.  Empty for
    // a short write of `value`.
    QByteArray packet;
};

// The writes waiting for their turn: one entry per address, oldest address
// first.  A value for an address already waiting replaces that entry's value
// in place (so a slider dragged while the box is busy travels as one write
// with its latest value, and interleaved edits of several parameters never
// push one another out).  Addresses are 16 bits on the wire, so at most
// kCapacity entries can wait: every slot of the store (31 x 165) and every
// command or heartbeat address fits, and an enqueue never fails.
class WriteQueue {
public:
    static constexpr int kCapacity = 65536;

    bool isEmpty() const { return m_order.empty(); }
    int waiting() const { return int(m_order.size()); }
    // The value waiting for an address; false when that address is not waiting.
    bool valueFor(int controlModule, int* value) const;

    // Queues a write at the end, or replaces the value of the entry that is
    // already waiting for that address (its place stays).
    void enqueue(int controlModule, int value) { enqueue(WriteEntry {controlModule, value, {}}); }
    void enqueue(const WriteEntry& entry);
    // Takes the oldest waiting entry; false when none waits.
    bool dequeue(WriteEntry* out);
    // Drops everything waiting.
    void clear();
    // What waits, oldest first.
    std::vector<WriteEntry> entries() const;

private:
    std::deque<int> m_order;                  // addresses, first-in first
    std::unordered_map<int, WriteEntry> m_values;  // address -> latest entry
};

class ParameterWriter {
public:
    static constexpr int kTicksPerBeat = 50;          // HoldTimer ticks per second
    static constexpr int kMaxMissedBeats = 4;         // offline above this (five silent seconds)
    static constexpr int kMaxConfirmBeats = 50;       // mode command: offline above this (51 s)

    ParameterWriter(LinkControl& control, ParameterStore& store, ViewImage& view,
                    const ChannelSelection& selection);

    // Stores the value in ViewImage at ModuleAddr and in ParameterStore at
    // the mapped ControlModule; sends or queues it while the session is
    // online and not suppressed.
    void SendDatatoMCU(int ModuleAddr, int HighLowData);
    // Sends or queues a value already stored at a device address
    // (ControlModule), under the same rules; the images are not touched.
    void writeStored(int controlModule, int HighLowData);
    // The same, then AckReceived = false (EQ reset commands).
    void SendEQDatatoMCU(int ModuleAddr, int HighLowData);
    // A command that carries text (SendStrData's packet for `address`): sent
    // or queued under the same rules as a parameter write; a newer text for
    // the same address replaces one still waiting.  Nothing while the
    // session is not online and idle.
    void writeText(int address, const QString& text);
    // One HoldTimer tick (20 ms).
    void HoldTimerTimer();
    void holdTick() { HoldTimerTimer(); }

    // A search start empties the queue.
    void clearQueue() { m_queue.clear(); }
    // Off line: no confirmation is awaited any more and the keep-alive
    // count starts afresh on the next link.
    void stopWaiting()
    {
        PendingConfirm.reset();
        KeepAliveTicks = 0;
        MissedBeats = 0;
    }

    // Parameter writes the box has not acknowledged: the one on its way,
    // then those waiting, oldest first.  Read when the link drops, so that
    // the editor can keep them.
    std::vector<WriteEntry> unsentWrites() const;

    WriteQueue& queue() { return m_queue; }
    const WriteQueue& queue() const { return m_queue; }

    // The state change run when the box answers a mode command (ReloadAll,
    // ModeSaved, ReloadHint, HintModeSaved); none while nothing waits.
    std::optional<LinkEvent> PendingConfirm;
    int KeepAliveTicks = 0;
    int MissedBeats = 0;

private:
    void sendWrite(const WriteEntry& entry);
    // Sends at once when the box has answered and nothing waits, otherwise
    // queues.
    void sendOrQueue(const WriteEntry& entry);
    // The link side of a mode recall going out: wait for its confirmation.
    void beginRecallWait(int controlModule);

    LinkControl& m_control;
    ParameterStore& m_store;
    ViewImage& m_view;
    const ChannelSelection& m_selection;
    WriteQueue m_queue;
    WriteEntry m_inFlight;
    bool m_hasInFlight = false;
};
