// Transfers against the emulated box over the in-process TCP link: an
// acknowledgement that answers nothing does not hold up a read, and a box
// that falls silent ends every kind of transfer off line.

#include "SessionHarness.h"

#include "link/Packet.h"

namespace {

const QByteArray kStrayAck = QByteArray::fromHex("EEAA");

// Online over TCP with the box answering.
struct OnlineTcp : SessionHarness {
    OnlineTcp() : SessionHarness(false, {}, "", true) { EXPECT_GT(connect(), 0); }
};

// Runs until `n` packets have gone to the box on TCP.
void runUntilWritten(SessionHarness& h, qsizetype n)
{
    h.runFor(60000, [&] { return h.tcp->written().size() >= n; });
    ASSERT_EQ(h.tcp->written().size(), n);
}

TEST(TransferSilence, StrayAcknowledgementDuringTheFullReadDoesNotStallIt)
{
    struct Case {
        const char* name;
        bool sixthAnswerLost;  // the acknowledgement comes instead of the answer
        qsizetype requests;
    };
    for (Case c : {Case {"behind the sixth answer", false, 68}, Case {"instead of the sixth answer", true, 69}}) {
        SessionHarness h(false, {}, "", true);
        h.s.LinkBtnClick(LinkButton::Link);
        runUntilWritten(h, 1 + 5);  // the probe and five steps
        h.streamBox.faults().silent = c.sixthAnswerLost;
        runUntilWritten(h, 1 + 6);
        h.deliverAll();
        h.streamBox.faults().silent = false;
        h.tcp->injectFromBox(kStrayAck);
        h.deliverAll();
        EXPECT_GT(h.runUntil(LinkPhase::Online, 60000), 0) << c.name;
        EXPECT_EQ(h.tcp->written().size(), 1 + c.requests) << c.name;
    }
}

TEST(TransferSilence, SilentBoxEndsReloadsAndDownloadsOffLine)
{
    constexpr qint64 kTick = LinkTiming {}.transferTcpMs;
    struct Case {
        const char* name;
        std::function<void(SessionHarness&)> start;
        LinkPhase phase;
    };
    const Case cases[] = {
        {"reload after a full recall",
         [](SessionHarness& h) { h.s.modes().recall(ModeFamily::Full, 2); }, LinkPhase::Reading},
        {"reload after a hint recall",
         [](SessionHarness& h) { h.s.modes().recall(ModeFamily::Hint, 2); }, LinkPhase::Reading},
        {"download of a loaded file", [](SessionHarness& h) { h.s.DisCheckWindow(LinkEvent::DownloadAll); }, LinkPhase::Writing},
        {"download of hint modes", [](SessionHarness& h) { h.s.DisCheckWindow(LinkEvent::DownloadHint); }, LinkPhase::Writing},
        {"download behind an unanswered edit",
         [](SessionHarness& h) {
             h.streamBox.faults().silent = true;
             h.s.SendDatatoMCU(AddressOf(0, 5), 3);
             h.s.DisCheckWindow(LinkEvent::DownloadAll);
         },
         LinkPhase::Writing},
    };
    for (const Case& c : cases) {
        OnlineTcp h;
        c.start(h);
        // The command's acknowledgement (if any) is taken; then the box goes quiet.
        EXPECT_GT(h.runUntil(c.phase, 2000), -1) << c.name;
        h.streamBox.faults().silent = true;
        const qint64 took = h.runUntil(LinkPhase::Offline, 120000);
        EXPECT_GT(took, 0) << c.name;
        // At most the silence limit (plus the step an old answer let out).
        EXPECT_LE(took, (BulkTransfer::kSilenceLimit + 2) * kTick) << c.name;
        EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接")) << c.name;
        EXPECT_EQ(h.activeTimers(), 0) << c.name;
    }
}

} // namespace
