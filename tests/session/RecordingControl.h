/*
 * Each override appends its arguments to a public list or raises a counter, and values() and
 * flags() return members by reference, so code under test can change them and a test reads them
 * directly.
 */
#pragma once
// A LinkControl that records what the parts of the session ask for.

#include "link/LinkControl.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

class RecordingControl : public LinkControl {
public:
    SessionValues& values() override { return m_values; }
    LinkFlags& flags() override { return m_flags; }
    void sendPacket(const QByteArray& packet) override { sent.append(packet); }
    void DisCheckWindow(LinkEvent event) override { events.push_back(event); }
    // Both strings are stored as one entry joined by '|'.
    void LinkLabelWindow(const QString& c, const QString& e) override { labels.append(c + "|" + e); }
    void stopHoldTimer() override { ++holdStops; }
    void stopTransferTimer() override { ++transferStops; }
    void showTransferStatus(int progress) override { progressShown.push_back(progress); }

    SessionValues m_values;
    LinkFlags m_flags;
    QList<QByteArray> sent;
    std::vector<LinkEvent> events;
    QStringList labels;
    std::vector<int> progressShown;
    int holdStops = 0;
    int transferStops = 0;
};
