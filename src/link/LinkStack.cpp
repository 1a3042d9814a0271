#include "link/LinkStack.h"

#include "link/Transport.h"

LinkStack::LinkStack(ParameterStore& store, ViewImage& view, ChannelSelection& selection,
                     DialogService& dialogs, const LinkTiming& timing, QObject* parent)
    : QObject(parent)
{
    m_session = std::make_unique<LinkSession>(store, view, selection, m_report, m_flags, dialogs, timing);
    m_handler = std::make_unique<IncomingHandler>(
        store, m_flags, m_report, dialogs,
        [this](const QByteArray& packet) { m_session->sendPacket(packet); });
    connect(m_session.get(), &LinkSession::historyLine, &m_history, &LinkHistory::AddToHistory);
    m_handler->onHistoryLine = [this](const QString& line) { m_history.AddToHistory(line); };
    // A loss notice is modal: it is shown from the event loop once the
    // receive path has returned, never from inside it.
    m_handler->setNoticePoster([this](std::function<void()> show) {
        QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    });
    // So are the session's notices raised inside its ticks (a confirmed
    // mode save).
    m_session->setNoticePoster([this](std::function<void()> show) {
        QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    });
    connect(m_session.get(), &LinkSession::transferTicking, this, [this] {
        for (LinkReceiver* r : m_receivers)
            r->checkStalled();
    });
    connect(m_session.get(), &LinkSession::searchStarting, this, [this] {
        for (LinkReceiver* r : m_receivers)
            r->reset();
    });
}

LinkStack::~LinkStack()
{
    // Receivers and transports go before the handler and the session they use.
    for (LinkReceiver* r : m_receivers)
        delete r;
    m_receivers.clear();
    const auto children = findChildren<Transport*>(Qt::FindDirectChildrenOnly);
    for (Transport* t : children)
        delete t;
}

void LinkStack::addTransport(Transport* transport)
{
    if (!transport)
        return;
    if (!transport->parent())
        transport->setParent(this);
    auto* receiver = new LinkReceiver(*transport, *m_handler, m_flags);
    // A link (re)opened starts a new byte stream: a packet cut off by the
    // last close is not continued by the first bytes of the next one.
    connect(transport, &Transport::opened, receiver, &LinkReceiver::reset);
    if (transport->linkType() == LinkType::Tcp) {
        // TCP bytes count only while TCP is the active link.
        receiver->setAcceptWhen([this] { return m_session->linkType() == LinkType::Tcp; });
    }
    m_receivers.push_back(receiver);
    m_history.attach(*transport);
    m_session->setTransport(transport->linkType(), transport);
}

LinkReceiver* LinkStack::receiver(LinkType link) const
{
    for (LinkReceiver* r : m_receivers)
        if (r->linkType() == link)
            return r;
    return nullptr;
}
