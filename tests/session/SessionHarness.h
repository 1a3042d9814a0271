#pragma once
// The link stack over three in-process transports and two emulated boxes,
// with a simulated millisecond clock that fires the session's timers by
// their intervals and lets the box answer after every tick.

#include "common/DialogService.h"
#include "device/EmulatedBox.h"
#include "device/InProcessTransport.h"
#include "link/LinkStack.h"
#include "link/LinkTiming.h"
#include "link/SessionUi.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

inline QCoreApplication& testApp()
{
    static int argc = 1;
    static char name[] = "qd5-tests-session";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct RecordingUi : SessionUi {
    QStringList calls;
    void refreshAll() override { calls << "refreshAll"; }
    void selectPanelAgain() override { calls << "selectPanelAgain"; }
    void showMainWindow() override { calls << "showMainWindow"; }
    void checkLockScreen() override { calls << "checkLockScreen"; }
    void hideCommandEntry() override { calls << "hideCommandEntry"; }
    void rebuildModeLists(bool hint) override { calls << (hint ? "rebuildHintLists" : "rebuildModeLists"); }
    void armMessageAutoClose(int ms) override { calls << QString("autoClose %1").arg(ms); }
};

// Scripted dialogs that also tell a test when a notice is shown.
struct HarnessDialogs : ScriptedDialogs {
    std::function<void(const QString& text)> onInform;
    void inform(const QString& text, const QString& caption, DialogIcon icon) override
    {
        ScriptedDialogs::inform(text, caption, icon);
        if (onInform)
            onInform(text);
    }
};

struct SessionHarness {
    QCoreApplication& app = testApp();
    HarnessDialogs dialogs;
    ParameterStore store;
    ViewImage view;
    ChannelSelection selection;
    EmulatedBox streamBox {EmulatedBox::Framing::Stream};
    EmulatedBox hidBox {EmulatedBox::Framing::HidReports};
    LinkTiming timing;  // the box's pace unless the harness is given another
    LinkStack stack {store, view, selection, dialogs, timing};
    InProcessTransport* hid = new InProcessTransport(LinkType::UsbHid, hidBox);
    InProcessTransport* serial = new InProcessTransport(LinkType::Serial, streamBox);
    InProcessTransport* tcp = new InProcessTransport(LinkType::Tcp, streamBox);
    RecordingUi ui;
    LinkSession& s = stack.session();
    qint64 now = 0;  // simulated milliseconds
    int maxTimersSeen = 0;
    // Run what was queued on the event loop once per simulated millisecond
    // (a notice posted by the receive path), outside the box's answers and
    // the ticks.
    bool pumpEvents = false;
    // True while the harness is inside a delivery of the box's answers or a
    // timer tick (the link's own handlers).
    bool inLinkCall = false;

    // Which links the box is reachable on.
    SessionHarness(bool hidAttached, const QStringList& ports, const QString& boxPort, bool tcpReachable,
                   const LinkTiming& pace = {})
        : timing(pace)
    {
        hid->setAttached(hidAttached);
        serial->setPorts(ports, boxPort);
        tcp->setReachable(tcpReachable);
        stack.addTransport(hid);
        stack.addTransport(serial);
        stack.addTransport(tcp);
        s.setSerialPorts(ports);
        s.setUi(&ui);
    }

    void deliverAll()
    {
        hid->deliver();
        serial->deliver();
        tcp->deliver();
    }

    int activeTimers() const
    {
        return int(s.searchTimerActive()) + int(s.transferTimerActive()) + int(s.holdTimerActive());
    }

    // Advances the simulated clock; each running timer ticks when its
    // interval has passed since it was (re)started or last ticked.
    void runFor(qint64 ms, const std::function<bool()>& stopWhen = {})
    {
        struct InLink {
            bool& flag;
            bool was;
            explicit InLink(bool& f) : flag(f), was(f) { flag = true; }
            ~InLink() { flag = was; }
        };
        for (qint64 i = 0; i < ms; ++i) {
            ++now;
            if (pumpEvents)
                QCoreApplication::processEvents();
            InLink inLink(inLinkCall);
            deliverAll();  // the box answers within a millisecond
            maxTimersSeen = std::max(maxTimersSeen, activeTimers());
            if (s.searchTimerActive() && ++m_elapsed[0] >= s.timing().searchMs) {
                m_elapsed[0] = 0;
                s.searchTick();
                deliverAll();
            } else if (!s.searchTimerActive()) {
                m_elapsed[0] = 0;
            }
            if (s.transferTimerActive() && ++m_elapsed[1] >= s.transferInterval()) {
                m_elapsed[1] = 0;
                s.transferTick();
                deliverAll();
            } else if (!s.transferTimerActive()) {
                m_elapsed[1] = 0;
            }
            if (s.holdTimerActive() && ++m_elapsed[2] >= s.timing().holdMs) {
                m_elapsed[2] = 0;
                s.holdTick();
                deliverAll();
            } else if (!s.holdTimerActive()) {
                m_elapsed[2] = 0;
            }
            if (stopWhen && stopWhen())
                return;
        }
    }

    // Runs until the phase is reached; returns the simulated time it took
    // (-1 when it was not reached within `limitMs`).
    qint64 runUntil(LinkPhase phase, qint64 limitMs = 600000)
    {
        const qint64 start = now;
        runFor(limitMs, [&] { return s.phase() == phase; });
        return s.phase() == phase ? now - start : -1;
    }

    qint64 connect(qint64 limitMs = 120000)
    {
        s.LinkBtnClick(LinkButton::Link);
        return runUntil(LinkPhase::Online, limitMs);
    }

private:
    qint64 m_elapsed[3] = {0, 0, 0};
};
