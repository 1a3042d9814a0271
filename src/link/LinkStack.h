#pragma once
// The whole link put together: the session, the incoming handler, one
// receive path per transport and the link history.  The editor, the
// command-line client and the tests build one of these over their images,
// at the box's pace or, in tests over real sockets, at a faster LinkTiming.
//
//   Transport --received--> LinkReceiver --> IncomingHandler --> store, report, flags
//       ^                                          | echo
//       +---------- LinkSession::sendPacket <------+

#include "link/IncomingHandler.h"
#include "link/LinkHistory.h"
#include "link/LinkReceiver.h"
#include "link/LinkSession.h"

#include <QObject>
#include <memory>
#include <vector>

class LinkStack : public QObject {
    Q_OBJECT
public:
    LinkStack(ParameterStore& store, ViewImage& view, ChannelSelection& selection,
              DialogService& dialogs, const LinkTiming& timing = {}, QObject* parent = nullptr);
    ~LinkStack() override;

    // Adds the transport of its link type (taking ownership when it has no
    // parent yet): its bytes go through a receive path of their own, its
    // history lines into history(), and the session writes to it.
    void addTransport(Transport* transport);

    LinkSession& session() { return *m_session; }
    IncomingHandler& handler() { return *m_handler; }
    LinkHistory& history() { return m_history; }
    DeviceReport& report() { return m_report; }
    LinkFlags& flags() { return m_flags; }
    LinkReceiver* receiver(LinkType link) const;

private:
    DeviceReport m_report;
    LinkFlags m_flags;
    LinkHistory m_history;
    std::unique_ptr<IncomingHandler> m_handler;
    std::unique_ptr<LinkSession> m_session;
    std::vector<LinkReceiver*> m_receivers;
};
