/*
 * Confirms the writes in four steps: the constructor keeps one value per address, start() builds
 * one read request per packet needed, the timer drives each request through send() and tick() one
 * at a time, and compare() checks the store against the writes and emits finished. The store's -1
 * marks are the only link between a sent request and the answers the session stores there.
 */
#include "CtlReadBack.h"

#include "link/LinkSession.h"
#include "link/Packet.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kStatusModule = 30;
constexpr int kChunkSlots = 25;
constexpr int32_t kUnanswered = -1;

// An address packs module*256+slot, so 5142 prints as "20:22".
QString addressText(int address) { return QStringLiteral("%1:%2").arg(address / 256).arg(address % 256); }

} // namespace

CtlReadBack::CtlReadBack(LinkSession& session, ParameterStore& store,
                         std::vector<std::pair<int, int>> writes, QObject* parent)
    : QObject(parent), m_session(session), m_store(store)
{
    // One entry per address, with the value written last (what the box holds).
    for (const auto& [address, value] : writes) {
        // Writes (5,1) then (5,2) leave one entry (5,2), kept where address 5 first appeared.
        auto same = std::find_if(m_writes.begin(), m_writes.end(),
                                 [address = address](const auto& w) { return w.first == address; });
        if (same != m_writes.end())
            same->second = value;
        else
            m_writes.push_back({address, value});
    }
    // Each tick is one hold interval, so the answer wait is kAnswerTicks times holdMs.
    m_timer.setInterval(m_session.timing().holdMs);
    connect(&m_timer, &QTimer::timeout, this, &CtlReadBack::tick);
}

void CtlReadBack::buildRequests(LinkType link)
{
    // Parameter slots grouped by the packet that brings them back.
    std::map<std::pair<int, int>, std::vector<int>> bulk;  // (module, first slot) -> addresses
    for (const auto& [address, value] : m_writes) {
        const int module = ModuleOfAddress(address);
        const int slot = SlotOfAddress(address);
        // Each module 30 setting is read on its own, one request per address.
        if (module == kStatusModule) {
            m_requests.push_back({Packet::BuildPacket(Packet::WRModeRead, address, {}), {address}});
            continue;
        }
        // On USB HID slot 37 falls in the chunk from 25 (37/25*25); other links read the whole
        // module from slot 0.
        const int first = link == LinkType::UsbHid ? slot / kChunkSlots * kChunkSlots : 0;
        bulk[{module, first}].push_back(address);
    }
    for (const auto& [key, addresses] : bulk)
        m_requests.push_back({Packet::BuildBulkReadRequest(key.first, key.second), addresses});
}

void CtlReadBack::start()
{
    buildRequests(m_session.linkType());
    m_next = 0;
    send();
    m_timer.start();
}

void CtlReadBack::send()
{
    // Every request has been answered, so the store now holds the box's values.
    if (m_next >= m_requests.size()) {
        m_timer.stop();
        compare();
        return;
    }
    const Request& r = m_requests[m_next];
    // Marking before sending keeps an old stored value from passing as this request's answer.
    for (int address : r.addresses)
        m_store.setAt(address, kUnanswered);
    // m_tries counts every send of the current request, the first one included.
    ++m_tries;
    m_ticks = 0;
    m_session.sendPacket(r.packet);
}

bool CtlReadBack::answered(const Request& r) const
{
    for (int address : r.addresses)
        if (m_store.at(address) == kUnanswered)
            return false;
    return true;
}

void CtlReadBack::tick()
{
    if (m_next >= m_requests.size())
        return;
    // An answer moves on to the next request with a fresh try count.
    if (answered(m_requests[m_next])) {
        ++m_next;
        m_tries = 0;
        send();
        return;
    }
    if (++m_ticks < kAnswerTicks)
        return;
    // kTries is 3, so a request is sent at most three times before the run fails.
    if (m_tries < kTries) {
        send();
        return;
    }
    m_timer.stop();
    QStringList where;
    for (int address : m_requests[m_next].addresses)
        where << addressText(address);
    emit finished(false, QStringLiteral("the box did not answer the read-back of %1").arg(where.join(u' ')));
}

void CtlReadBack::compare()
{
    QStringList differ;
    for (const auto& [address, value] : m_writes) {
        const int32_t held = m_store.at(address);
        if (held != value)
            differ << QStringLiteral("%1 holds %2, not %3").arg(addressText(address)).arg(held).arg(value);
    }
    if (differ.isEmpty())
        emit finished(true, {});
    else
        emit finished(false, QStringLiteral("not confirmed by the box: ") + differ.join(QStringLiteral(", ")));
}
