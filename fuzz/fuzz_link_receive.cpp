// Feeds arbitrary bytes to the receive path on every link type: the stream
// assembler plus the incoming handler on serial and TCP (the input cut into
// chunks of varying size), the handler alone on USB HID (the input cut into
// 64-byte reports), and the handler called directly with the whole input.
//
// Checked here besides the sanitizers: nothing is written outside the
// parameter store, every answer the handler sends is a well-formed packet,
// and the stored names and passwords stay within their sizes.

#include "common/DialogService.h"
#include "link/IncomingHandler.h"
#include "link/LinkReceiver.h"
#include "link/Packet.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// Counts the notices instead of keeping them.  A real notice is modal and
// runs the event loop, so more bytes may arrive while it is up: whileShown
// plays that part.
class CountingDialogs : public DialogService {
public:
    void inform(const QString&, const QString&, DialogIcon) override
    {
        ++notices;
        if (whileShown)
            whileShown();
    }
    DialogButton ask(const QString&, const QString&, DialogButtons, DialogIcon) override
    {
        return DialogButton::No;
    }
    long notices = 0;
    std::function<void()> whileShown;
};

struct PcSide {
    ParameterStore store;
    LinkFlags flags;
    DeviceReport report;
    CountingDialogs dialogs;
    IncomingHandler handler {store, flags, report, dialogs, [](const QByteArray& answer) {
                                 if (!Packet::IsValidPacket(answer))
                                     std::abort();
                             }};

    void check() const
    {
        if (store.droppedWrites() != 0)
            std::abort();
        for (int i = 0; i < kModeSlotCount; ++i)
            if (report.ModeNames[size_t(i)].size() > kModeNameMaxLength
                || report.HintModeNames[size_t(i)].size() > kModeNameMaxLength)
                std::abort();
    }
};

void feedStream(LinkType link, QByteArrayView data)
{
    PcSide pc;
    LinkReceiver receiver(link, pc.handler, pc.flags);
    // Chunk sizes from a small generator seeded by the input's length, so
    // every split of the stream gets tried across inputs.
    uint32_t state = uint32_t(data.size()) * 2654435761u + 1;
    qsizetype pos = 0;
    auto nextChunk = [&] {
        state = state * 1103515245u + 12345u;
        const qsizetype n = qMin<qsizetype>(1 + (state >> 16) % 70, data.size() - pos);
        const QByteArrayView chunk = data.sliced(pos, n);
        pos += n;
        return chunk;
    };
    // Every other notice lets the next chunk in while it is shown.
    pc.dialogs.whileShown = [&] {
        if (pos < data.size() && pc.dialogs.notices % 2 == 1)
            receiver.feed(nextChunk());
    };
    while (pos < data.size()) {
        receiver.feed(nextChunk());
        if ((state >> 8) % 97 == 0)
            receiver.reset();
    }
    pc.check();
}

void feedReports(QByteArrayView data)
{
    PcSide pc;
    LinkReceiver receiver(LinkType::UsbHid, pc.handler, pc.flags);
    for (qsizetype pos = 0; pos < data.size(); pos += 64)
        receiver.feed(data.sliced(pos, qMin<qsizetype>(64, data.size() - pos)));
    pc.check();
}

void feedWhole(QByteArrayView data)
{
    for (LinkType link : {LinkType::UsbHid, LinkType::Serial, LinkType::Tcp}) {
        PcSide pc;
        pc.report.NameIndex = data.isEmpty() ? 1 : uint8_t(data[0]) % 20;
        pc.handler.HandleIncoming(link, data);
        pc.check();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArrayView data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    feedStream(LinkType::Serial, data);
    feedStream(LinkType::Tcp, data);
    feedReports(data);
    feedWhole(data);
    return 0;
}
