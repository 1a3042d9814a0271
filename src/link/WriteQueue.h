#pragma once
// Parameter writes and the keep-alive heartbeat.
//
// Every edit is stored in both images and, while the session is online and
// idle, sent as one short write packet; the box acknowledges each write
// before the next leaves (stop and wait).  Writes made meanwhile wait in a
// 500-entry ring where a write right behind one to the same address only
// replaces that one's value.  HoldTimer (20 ms) releases the queue, waits
// for mode-command confirmations and sends a heartbeat every second.
//
//   HoldTimerTimer, one tick:
//     KeepAliveTicks -> saturates at kTicksPerBeat (one second)
//     PendingConfirm && AckReceived ----------> DisCheckWindow(PendingConfirm)
//     PendingConfirm && a second passed -------> MissedBeats++ ; > 50 -> offline (7)
//     AckReceived && queue waiting ------------> send the next write
//     SessionReady && a second passed ---------> MissedBeats++ ;
//         answered: heartbeat ; silent: heartbeat again every other second ;
//         MissedBeats > 4 -> offline (7)

#include "link/LinkControl.h"
#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"

#include <array>

struct WriteEntry {
    int controlModule = 0;
    int value = 0;
};

// The ring of waiting writes.  Empty when both indices are equal; the
// entries waiting are those after the read index up to and including the
// write index, so at most kWriteQueueSize - 1 wait at a time.
class WriteQueue {
public:
    static constexpr int kWriteQueueSize = 500;

    bool isEmpty() const { return m_read == m_write; }
    int waiting() const { return (m_write - m_read + kWriteQueueSize) % kWriteQueueSize; }
    int readIndex() const { return m_read; }
    int writeIndex() const { return m_write; }

    // Appends a write, merging it into the newest entry when that one has
    // the same address; when the ring is full the newest entry is
    // overwritten, older entries keep their order.
    void enqueue(int controlModule, int value);
    // Takes the oldest waiting entry; false when none waits.
    bool dequeue(WriteEntry* out);
    // Drops everything waiting (read index moves to the write index).
    void clear() { m_read = m_write; }
    // Both indices to 0 (the immediate send path restarts the ring).
    void restart() { m_read = m_write = 0; }

private:
    static int next(int i) { return (i + 1) % kWriteQueueSize; }

    std::array<WriteEntry, kWriteQueueSize> m_entries {};
    int m_read = 0;
    int m_write = 0;
};

class ParameterWriter {
public:
    static constexpr int kTicksPerBeat = 50;          // HoldTimer ticks per second
    static constexpr int kMaxMissedBeats = 4;         // offline above this (five silent seconds)
    static constexpr int kMaxConfirmBeats = 50;       // mode command: offline above this (51 s)

    // PendingConfirm values: the DisCheckWindow mode run on the box's answer.
    static constexpr int kConfirmNone = 0;
    static constexpr int kConfirmRecall = 2;
    static constexpr int kConfirmSave = 3;
    static constexpr int kConfirmHintRecall = 22;
    static constexpr int kConfirmHintSave = 23;

    ParameterWriter(LinkControl& control, ParameterStore& store, ViewImage& view,
                    const ChannelSelection& selection);

    // Stores the value in ViewImage at ModuleAddr and in ParameterStore at
    // the mapped ControlModule; sends or queues it while the session is
    // online and not suppressed.
    void SendDatatoMCU(int ModuleAddr, int HighLowData);
    // The same, then AckReceived = false (EQ reset commands).
    void SendEQDatatoMCU(int ModuleAddr, int HighLowData);
    // One HoldTimer tick (20 ms).
    void HoldTimerTimer();
    void holdTick() { HoldTimerTimer(); }

    // A search start empties the queue.
    void clearQueue() { m_queue.clear(); }

    WriteQueue& queue() { return m_queue; }
    const WriteQueue& queue() const { return m_queue; }

    int PendingConfirm = kConfirmNone;
    int KeepAliveTicks = 0;
    int MissedBeats = 0;

private:
    void sendWrite(int controlModule, int value);
    // The link side of a mode recall going out: wait for its confirmation.
    void beginRecallWait(int controlModule);

    LinkControl& m_control;
    ParameterStore& m_store;
    ViewImage& m_view;
    const ChannelSelection& m_selection;
    WriteQueue m_queue;
};
