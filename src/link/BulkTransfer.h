#pragma once
// Bulk transfer: whole modules of the ParameterStore moved between the PC
// and the box one step at a time, each step answered before the next one.
//
//   DisCheckWindow(2/4/6/8/22) --start()--> first step sent
//
//                 answer (FrameIn, or Acked while writing)
//        +-------------------------------------------------+
//        v                                                 |
//   [Waiting] --11 ticks--> [Retry1] --21 ticks--> [Retry2] --100 ticks--> Idle, DisCheckWindow(9)
//      |  ^        (positions 0, 1: repeat      (serial, TCP:
//      |  |         the step, stay Waiting)      repeat once)
//      |  +-- next step (or the same one after a corrupt answer)
//      +-- last position answered --> Idle, Timer2 off, DisCheckWindow(1)
//
// The wait phase of the step in flight is the transfer's own: the shared
// TransferState only tells whether an answer came.  Anything else found
// there (an acknowledgement that answers no read step, Idle left by a write
// made just before the transfer) leaves the step's retry timing running.
// No transfer waits for ever: after kSilenceLimit ticks without a good
// answer (132, the time Waiting + Retry1 + Retry2 give a step from position
// 2 on; about 21 s on TCP) it ends in DisCheckWindow(9) whatever the
// position; positions 0 and 1 keep repeating their step every 11 ticks until
// then.  Short or corrupt answers (FrameError) count as no answer here,
// though each one repeats the step at once: a box that answers every step
// with a broken packet is given up as a silent one is.
//
// Step plan (StepPos): 0..25 one module each (read 0x1E10 / write 0x1E0F),
// then for a read 30 mode names, 31..36 status reads, 37 hint-mode names,
// 38..40 status reads.  Over USB HID every module moves in 25-slot chunks
// (SubStep); over serial and TCP a module is one packet.

#include "link/LinkControl.h"
#include "model/ParameterStore.h"

#include <array>
#include <cstdint>

enum class TransferDirection : uint8_t { Read = 0, Write = 1 };

// StepEnd values and start positions.
constexpr int kFullReadEnd = 40;
constexpr int kFullWriteEnd = 29;
constexpr int kHintFirstPosition = 22;
constexpr int kHintEnd = 25;

// The read request of a step position from 30 on: address and payload size.
struct StatusStep {
    int address;
    int dataSize;  // 2 for the name requests (index, 0), 0 for status reads
};
// Positions 30..40.
extern const std::array<StatusStep, 11> StepPlan;

// (N - 1) div 25 for positions 0..30 (N = slot count of the module, 0 for
// N = 0), 0 for 31..46.
extern const std::array<int, 47> SubStepLimit;

class BulkTransfer {
public:
    static constexpr int kWaitTicks = 10;     // Waiting: give up waiting after more than this
    static constexpr int kRetry1Ticks = 20;   // Retry1: repeat the step after more than this
    static constexpr int kRetry2Ticks = 100;  // Retry2: offline when this is reached
    static constexpr int kTickLimit = 100;    // TransferTicks stops counting here
    static constexpr int kChunkSlots = 25;    // slots per USB HID chunk
    static constexpr int kNamePositionFull = 30;
    static constexpr int kNamePositionHint = 37;
    static constexpr int kLastModulePosition = 25;
    static constexpr int kLastStatusBeforeHintNames = 36;
    // Ticks without an answer after which any transfer gives up.
    static constexpr int kSilenceLimit = (kWaitTicks + 1) + (kRetry1Ticks + 1) + kRetry2Ticks;

    BulkTransfer(LinkControl& control, const ParameterStore& store, DeviceReport& report);

    // The first step of a transfer: sets the position, the end and the
    // direction, SubStep 0, and sends SendPacketStep(StepPos * 256 + 0).  A
    // read waits for the answer to its first step like to any other
    // (TransferState Waiting); a write keeps the TransferState it finds, so
    // an answer already there moves it on at the first tick.
    void start(int stepPos, int stepEnd, TransferDirection direction);
    // Ends the transfer without a state change (the link went off line).
    void stop() { m_running = false; }
    bool running() const { return m_running; }

    // Sends one step: position NTotalstep div 256, chunk NTotalstep mod 256.
    void SendPacketStep(int NTotalstep, TransferDirection mode);
    // One Timer2 tick.
    void Timer2Timer();
    void transferTick() { Timer2Timer(); }

    // round(StepPos / StepEnd * 100), halves to even, never above 100.
    int progress() const;
    static int ProgressPercent(int stepPos, int stepEnd);

    int StepPos = 0;
    int StepEnd = kFullReadEnd;
    int SubStep = 0;
    TransferDirection direction = TransferDirection::Read;
    int TransferTicks = 0;
    int& NameIndex() { return m_report.NameIndex; }

    // Requests sent since the last start() (for the status line and tests).
    int stepsSent() const { return m_stepsSent; }
    // Ticks since the last good answer (or the start).
    int silentTicks() const { return m_silentTicks; }
    // The last give-up came after broken answers (short or corrupt), not
    // after silence.
    bool gaveUpOnBrokenAnswers() const { return m_brokenGiveUp; }

private:
    void sendCurrentStep();
    void giveUp();
    bool onHid() const { return m_control.values().linkType == LinkType::UsbHid; }

    LinkControl& m_control;
    const ParameterStore& m_store;
    DeviceReport& m_report;
    // The first two bytes of TransmitBuffer: the name request's index and 0.
    std::array<uint8_t, 2> m_nameRequest {0, 0};
    int m_stepsSent = 0;
    bool m_running = false;
    // Waiting, Retry1 or Retry2: where the step in flight stands.
    TransferState m_wait = TransferState::Waiting;
    int m_silentTicks = 0;
    bool m_brokenGiveUp = false;
};
