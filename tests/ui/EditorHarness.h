#pragma once
// The whole editor window over an emulated box in the same process: the
// editor context, the channel panels, the main window with every page, and
// an in-process TCP link to an EmulatedBox.  Time is simulated: the link's
// timers are ticked by their intervals, the box answers after every tick.

#include "common/DialogService.h"
#include "device/EmulatedBox.h"
#include "device/InProcessTransport.h"
#include "editor/EditorContext.h"
#include "link/Packet.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Navigation.h"
#include "ui/binding/Props.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

struct Write {
    int address;
    int value;
    bool operator==(const Write& o) const { return address == o.address && value == o.value; }
};

inline std::ostream& operator<<(std::ostream& os, const Write& w)
{
    return os << "(" << w.address / 256 << ":" << w.address % 256 << " = " << w.value << ")";
}

struct EditorHarness {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    EditorContext ctx {dialogs, dir.path()};
    ChannelPanels panels {ctx};
    MainWindow window {ctx, panels};
    EmulatedBox box {EmulatedBox::Framing::Stream};
    InProcessTransport* tcp = new InProcessTransport(LinkType::Tcp, box);
    qint64 now = 0;

    EditorHarness()
    {
        ctx.addTransport(tcp);
        ctx.session().setSerialPorts({});
        window.resize(1258, 863);
        panels.startUp();
        window.navigation().selectChannel(0);
    }

    LinkSession& session() { return ctx.session(); }
    void selectChannel(int tab) { window.navigation().selectChannel(tab); }

    // Clicks an EQ edit, replaces its text by typing, and leaves it with Enter.
    void typeInto(const char* name, const QString& text)
    {
        auto* e = w<QLineEdit>(name);
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    template <class T = QWidget> T* w(const char* name)
    {
        T* found = panels.table().get<T>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Ticks the link's timers by their intervals for `ms` simulated milliseconds.
    void runFor(qint64 ms, const std::function<bool()>& stopWhen = {})
    {
        LinkSession& s = session();
        for (qint64 i = 0; i < ms; ++i) {
            ++now;
            tcp->deliver();
            if (s.searchTimerActive() && ++m_elapsed[0] >= s.timing().searchMs) {
                m_elapsed[0] = 0;
                s.searchTick();
            } else if (!s.searchTimerActive()) {
                m_elapsed[0] = 0;
            }
            if (s.transferTimerActive() && ++m_elapsed[1] >= s.transferInterval()) {
                m_elapsed[1] = 0;
                s.transferTick();
            } else if (!s.transferTimerActive()) {
                m_elapsed[1] = 0;
            }
            if (s.holdTimerActive() && ++m_elapsed[2] >= s.timing().holdMs) {
                m_elapsed[2] = 0;
                s.holdTick();
            } else if (!s.holdTimerActive()) {
                m_elapsed[2] = 0;
            }
            tcp->deliver();
            if (stopWhen && stopWhen())
                return;
        }
    }

    bool goOnline()
    {
        session().LinkBtnClick(LinkButton::Link);
        runFor(120000, [this] { return session().phase() == LinkPhase::Online; });
        tcp->clearWritten();
        return session().phase() == LinkPhase::Online;
    }

    // Lets the write queue drain (the box acknowledges every write).
    void settle() { runFor(400); }

    // The parameter writes the PC sent (short write packets), in order.
    std::vector<Write> writes() const
    {
        std::vector<Write> out;
        for (const QByteArray& p : tcp->written()) {
            if (p.size() == 9 && uint8_t(p[3]) == Packet::WRModeWrite && Packet::AddressOf(p) / 256 < 31)
                out.push_back({Packet::AddressOf(p), uint8_t(p[6]) | (uint8_t(p[7]) << 8)});
        }
        return out;
    }

private:
    qint64 m_elapsed[3] = {0, 0, 0};
};
