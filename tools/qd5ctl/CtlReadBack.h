#pragma once
// set's confirmation: once the box has acknowledged the writes, the written
// slots are read back from the box and compared with what was written.  An
// acknowledgement alone proves little (a heartbeat reply raises the same
// flag); the box's own values do.
//
// One request per module written (per 25-slot chunk on USB HID), one status
// read per module 30 setting.  The slots a request covers are marked in the
// store with a value no answer can carry (-1); the request is answered when
// all of them hold a value again.  Unanswered, a request is sent again after
// kAnswerTicks, at most kTries times in all.

#include "link/LinkTypes.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <utility>
#include <vector>

class LinkSession;

class CtlReadBack : public QObject {
    Q_OBJECT
public:
    // Ticks at the session's hold interval.
    static constexpr int kAnswerTicks = 50;  // one second per try at the box's pace
    static constexpr int kTries = 3;

    CtlReadBack(LinkSession& session, ParameterStore& store, std::vector<std::pair<int, int>> writes,
                QObject* parent = nullptr);

    void start();

signals:
    // confirmed: the box holds every written value.  Otherwise `problem`
    // says which slot differs or went unanswered.
    void finished(bool confirmed, const QString& problem);

private:
    struct Request {
        QByteArray packet;
        std::vector<int> addresses;
    };
    void buildRequests(LinkType link);
    void send();
    void tick();
    bool answered(const Request& r) const;
    void compare();

    LinkSession& m_session;
    ParameterStore& m_store;
    std::vector<std::pair<int, int>> m_writes;
    std::vector<Request> m_requests;
    size_t m_next = 0;
    int m_tries = 0;
    int m_ticks = 0;
    QTimer m_timer;
};
