#include "link/BulkTransfer.h"

#include "link/Packet.h"
#include "model/ModuleLayout.h"

#include <vector>

// clang-format off
const std::array<StatusStep, 11> StepPlan = {{
    /* 30 */ {Packet::CmdModeName, 2},
    /* 31 */ {Packet::CmdModeSave, 0},
    /* 32 */ {Packet::CmdModeRecall, 0},
    /* 33 */ {Packet::CmdStatus3, 0},
    /* 34 */ {Packet::CmdStatus4, 0},
    /* 35 */ {Packet::CmdPanelPassword, 0},
    /* 36 */ {Packet::CmdStatus21, 0},
    /* 37 */ {Packet::CmdHintName, 2},
    /* 38 */ {Packet::CmdHintSave, 0},
    /* 39 */ {Packet::CmdHintRecall, 0},
    /* 40 */ {Packet::CmdStatus20, 0},
}};
// clang-format on

namespace {

std::array<int, 47> makeSubStepLimit()
{
    std::array<int, 47> limit {};
    for (int p = 0; p <= 30; ++p)
        limit[p] = (SlotCountOf(p) - 1) / 25;  // rounds toward zero: 0 for N = 0
    return limit;
}

} // namespace

const std::array<int, 47> SubStepLimit = makeSubStepLimit();

BulkTransfer::BulkTransfer(LinkControl& control, const ParameterStore& store, DeviceReport& report)
    : m_control(control), m_store(store), m_report(report)
{
}

void BulkTransfer::start(int stepPos, int stepEnd, TransferDirection dir)
{
    StepPos = stepPos;
    StepEnd = stepEnd;
    direction = dir;
    SubStep = 0;
    m_stepsSent = 0;
    m_running = true;
    m_brokenGiveUp = false;
    m_wait = TransferState::Waiting;
    m_silentTicks = 0;
    TransferTicks = 0;
    if (dir == TransferDirection::Read)
        m_control.flags().transferState = TransferState::Waiting;
    SendPacketStep(StepPos * 256 + SubStep, direction);
}

void BulkTransfer::giveUp()
{
    m_running = false;
    m_control.flags().transferState = TransferState::Idle;
    m_control.DisCheckWindow(LinkEvent::SearchFailed);
}

void BulkTransfer::SendPacketStep(int NTotalstep, TransferDirection mode)
{
    const int p = NTotalstep / 256;
    const int s = NTotalstep % 256;
    const int f = onHid() ? kChunkSlots * s : 0;

    if (mode == TransferDirection::Read) {
        if (p < 30) {
            m_control.sendPacket(Packet::BuildShortPacket(Packet::WRModeRead, Packet::CmdBulkRead,
                                                          uint16_t(p + 256 * f)));
            ++m_stepsSent;
        } else if (p <= 40) {
            const StatusStep& step = StepPlan[p - 30];
            const QByteArray payload = step.dataSize == 2
                ? QByteArray(reinterpret_cast<const char*>(m_nameRequest.data()), 2)
                : QByteArray();
            m_control.sendPacket(Packet::BuildPacket(Packet::WRModeRead, step.address, payload));
            ++m_stepsSent;
        }
        return;
    }

    m_nameRequest = {uint8_t(p), uint8_t(f)};
    if (p >= 30)
        return;
    const int n = SlotCountOf(p);
    int count = n;
    if (onHid())
        count = n - f > 24 ? kChunkSlots : n - f + 1;
    if (count <= 0)
        return;
    std::vector<int32_t> values(static_cast<size_t>(count));
    m_store.getRun(p, f, values);
    m_control.sendPacket(Packet::BuildBulkWrite(p, f, values.data(), count));
    ++m_stepsSent;
}

void BulkTransfer::sendCurrentStep()
{
    SendPacketStep(StepPos * 256 + SubStep, direction);
}

int BulkTransfer::ProgressPercent(int stepPos, int stepEnd)
{
    if (stepEnd <= 0)
        return 0;
    // Nearest whole number of stepPos * 100 / stepEnd, halves to even.
    const int num = stepPos * 100;
    int q = num / stepEnd;
    const int twiceRest = 2 * (num % stepEnd);
    if (twiceRest > stepEnd || (twiceRest == stepEnd && q % 2 != 0))
        ++q;
    // The end of a full write is position 30 of 29: shown as 100.
    return q > 100 ? 100 : (q < 0 ? 0 : q);
}

int BulkTransfer::progress() const { return ProgressPercent(StepPos, StepEnd); }

void BulkTransfer::Timer2Timer()
{
    if (!m_running)
        return;
    LinkFlags& flags = m_control.flags();
    const bool hid = onHid();
    const bool streamLink = !hid;

    // 1. Count the ticks since the last step.
    if (TransferTicks < kTickLimit)
        ++TransferTicks;

    // 2. The status dialog.
    m_control.showTransferStatus(progress());

    // 3. The last step is answered.
    if (flags.transferState == TransferState::FrameIn
        || (flags.transferState == TransferState::Acked && direction == TransferDirection::Write)) {
        // A short or corrupt answer moves nothing on: a box that answers
        // every step that way is given up like a silent one.
        if (flags.FrameError) {
            if (++m_silentTicks >= kSilenceLimit) {
                flags.FrameError = false;
                m_brokenGiveUp = true;
                giveUp();
                return;
            }
        } else {
            m_silentTicks = 0;
        }
        // 3.1 The end.
        if (StepPos >= StepEnd) {
            flags.transferState = TransferState::Idle;
            m_running = false;
            m_control.stopTransferTimer();
            m_control.DisCheckWindow(LinkEvent::GoOnline);
            return;
        }
        if (StepPos == kNamePositionFull || StepPos == kNamePositionHint) {
            // 3.2 One name per step.  A corrupt answer asks for the failed
            // index again (NameIndex already points one past it), so every
            // name lands in its own entry.
            if (flags.FrameError) {
                const int failed = NameIndex() > 0 ? NameIndex() - 1 : 0;
                m_nameRequest = {uint8_t(failed), 0};
            } else {
                m_nameRequest = {uint8_t(NameIndex()), 0};
                ++NameIndex();
            }
            flags.FrameError = false;
            if (NameIndex() > 16) {
                NameIndex() = 0;
                ++StepPos;
            }
        } else {
            // 3.3 Modules and status reads.  After a corrupt answer the same
            // step goes out again: the same position, and on USB HID the same
            // chunk (SubStep had already moved on when it was sent).
            if (flags.FrameError) {
                if (hid && SubStep > 0)
                    --SubStep;
            } else {
                if (StepPos == kLastModulePosition || StepPos == kLastStatusBeforeHintNames) {
                    if (StepPos == kLastModulePosition)
                        StepPos = 29;
                    NameIndex() = 0;
                    m_nameRequest = {0, 0};
                }
                if (SubStep > SubStepLimit[size_t(StepPos)] || streamLink) {
                    ++StepPos;
                    SubStep = 0;
                    if (StepPos == kNamePositionFull)
                        ++NameIndex();
                }
            }
            flags.FrameError = false;
        }
        // 3.4 The hint modules end one tick later.
        if (StepEnd == kHintEnd && StepPos == kHintEnd) {
            flags.transferState = TransferState::FrameIn;
            TransferTicks = 0;
            return;
        }
        // 3.5 Send the next step; a full write ends with a read of module 25.
        if (StepPos >= StepEnd && direction == TransferDirection::Write)
            SendPacketStep(kLastModulePosition * 256, TransferDirection::Read);
        else
            sendCurrentStep();
        // 3.6, 3.7
        if (hid)
            ++SubStep;
        flags.transferState = TransferState::Waiting;
        m_wait = TransferState::Waiting;
        TransferTicks = 0;
        return;
    }

    // 4. to 6. No answer: wait, retry, give up.  The step's own wait phase
    // decides, whatever else the shared state says.
    if (++m_silentTicks >= kSilenceLimit) {
        giveUp();
        return;
    }
    switch (m_wait) {
    case TransferState::Retry1:
        if (TransferTicks > kRetry1Ticks) {
            if (streamLink)
                sendCurrentStep();
            m_wait = TransferState::Retry2;
            TransferTicks = 0;
        }
        break;
    case TransferState::Retry2:
        if (TransferTicks >= kRetry2Ticks) {
            giveUp();
            return;
        }
        break;
    default:  // Waiting
        if (TransferTicks > kWaitTicks) {
            if (StepPos > 1)
                m_wait = TransferState::Retry1;
            else if (streamLink)
                sendCurrentStep();
            TransferTicks = 0;
        }
        break;
    }
    flags.transferState = m_wait;
}
