#pragma once
// The link session: finds the box, reads its image, goes online, keeps the
// link alive and goes offline again.  Every state change goes through
// DisCheckWindow(LinkEvent).  No widget and no look is kept here: the label
// texts and the status dialog's values are state (indication(), status());
// colours, pictures and button states are the windows' own, derived from
// phase() and established(); the view work is asked of a SessionUi.
//
//             LinkBtnClick(Link)                 DeviceAnswered at a search tick
//   Offline -------------------> Searching ------------------------------> Reading (ReadAll)
//     ^  ^                          |  TCP give-up (SearchFailed)             |
//     |  +--------------------------+                        last step answered (GoOnline)
//     |  retries exhausted (SearchFailed)                                     v
//     +------ heartbeat lost (Offline), HID removed (Offline), disconnect -- Online
//                                                                    |  ^   |  ^
//                         mode recall / save waiting (PendingConfirm) |  |   |  | (GoOnline)
//                                              Confirming <-----------+  |   v  |
//                         save confirmed (ModeSaved, HintModeSaved) -----+  Writing (DownloadAll,
//                         recall confirmed: Reading (ReloadAll, ReloadHint)      DownloadHint)
//
// Timers (at most one runs): Timer1 1000 ms search steps (Timer1Timer),
// Timer2 bulk transfer (100 ms until the box answers a search, then 50 ms,
// 160 ms on TCP; Timer2Timer), HoldTimer 20 ms write queue and heartbeat
// (HoldTimerTimer).  The intervals come in one LinkTiming; everything else
// counts ticks.  Tests call the tick functions directly, or run the timers
// at a faster LinkTiming.
//
// Every way off line (Offline or SearchFailed: silence, exhausted retries, HID
// removal, a closed connection; the user's disconnect; closing the program)
// runs one exit action, stopLinkTimers(), which stops all three timers, the
// transfer and any wait for a mode command's confirmation.  A transport that
// reports its link lost (the box closed the connection, the port went away,
// output the box does not take) ends a transfer with SearchFailed and the
// online link with Offline at once; during a search it only
// costs that probe.  Each loss leaves a line in the link history.

#include "link/BulkTransfer.h"
#include "link/LinkControl.h"
#include "link/LinkEvent.h"
#include "link/LinkIndication.h"
#include "link/LinkTiming.h"
#include "link/Transport.h"
#include "link/ModeCommands.h"
#include "link/WriteQueue.h"
#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class DialogService;
class SessionUi;

class LinkSession : public QObject, public LinkControl {
    Q_OBJECT
public:
    static constexpr int kHidProbes = 2;     // USB HID probes before the serial ports
    static constexpr int kTcpProbes = 2;     // probes after the connecting one: three seconds of TCP

    LinkSession(ParameterStore& store, ViewImage& view, ChannelSelection& selection,
                DeviceReport& report, LinkFlags& flags, DialogService& dialogs,
                const LinkTiming& timing = {}, QObject* parent = nullptr);
    ~LinkSession() override;

    // --- wiring -------------------------------------------------------
    // The transport of one link (not owned; null: that link is not offered).
    // The USB HID transport's discovery signals connect here.
    void setTransport(LinkType link, Transport* transport);
    Transport* transport(LinkType link) const { return m_transports[size_t(link)]; }
    void setUi(SessionUi* ui) { m_ui = ui; }
    // ComComboBox1: the serial ports by name; the first is selected (none
    // when the list is empty).
    void setSerialPorts(const QStringList& names);
    QStringList serialPorts() const { return m_serialPorts; }
    int serialSelection() const { return m_serialSelected; }
    void setSerialSelection(int index);
    // IPstrEdit / IPPortStrEdit.
    void setTcpTarget(const QString& host, const QString& port);
    // "host:port", an IPv6 host in brackets.
    QString tcpTarget() const
    {
        const QString host = m_tcpHost.contains(u':') ? u'[' + m_tcpHost + u']' : m_tcpHost;
        return host + u':' + m_tcpPort;
    }
    // The endpoint the user named (--tcp, --serial): a search tries that
    // link first, probing it at once, and the others after it; each link
    // once.  Without one the search keeps its order: USB HID, the serial
    // ports, then TCP.
    void setPreferredLink(std::optional<LinkType> link) { m_preferred = link; }
    std::optional<LinkType> preferredLink() const { return m_preferred; }
    // LanguageFlag: 1 Chinese, 0 English.
    void setLanguageFlag(int languageFlag);
    int languageFlag() const { return m_languageFlag; }

    // --- user actions ---------------------------------------------------
    // LinkBtn starts a search, UnLinkBtn disconnects.
    void LinkBtnClick(LinkButton sender);
    // The close button: tells a connected box that the PC leaves.
    void closeProgram();
    // HIDDeviceStaus outcomes raised by the USB HID transport.
    void onHidDeviceChosen();
    void onHidDeviceNotFound();

    // --- the state changes and ticks ----------------------------------------
    void DisCheckWindow(LinkEvent event) override;
    // A state change kept as its number (a mode file's upload request from
    // callers that still pass one): a known number runs its event, any
    // other does nothing.
    void DisCheckWindow(int uMode);
    void LinkLabelWindow(const QString& uCStr, const QString& uEnStr) override;
    void Timer1Timer();
    void searchTick()
    {
        TickScope tick(m_tickDepth);
        Timer1Timer();
    }
    void transferTick()
    {
        TickScope tick(m_tickDepth);
        emit transferTicking();  // the receive paths hand on a packet that stopped arriving
        m_transfer.Timer2Timer();
        updatePhase();
    }
    void holdTick()
    {
        TickScope tick(m_tickDepth);
        m_writer.HoldTimerTimer();
        updatePhase();
    }
    // How a modal notice raised inside a tick reaches the event loop (the
    // link stack queues it; unset: shown at once).
    using NoticePoster = std::function<void(std::function<void()> show)>;
    void setNoticePoster(NoticePoster poster) { m_postNotice = std::move(poster); }

    // --- the edit path ------------------------------------------------------
    void SendDatatoMCU(int ModuleAddr, int HighLowData);
    void SendEQDatatoMCU(int ModuleAddr, int HighLowData);
    // A value already stored at a device address goes to the box (or its
    // queue) under the same rules as SendDatatoMCU.
    void writeStored(int controlModule, int HighLowData);
    void setSendSuppressed(bool on) { m_values.SendSuppressed = on; }

    // --- commands the windows give --------------------------------------------
    // The panel lock's password (4 digits, 0x1E05) and the system password
    // (6 digits, 0x1E07): kept as the box's password and written through the
    // write queue, after the box has answered the write before.  Nothing
    // goes out while the session is not online and idle.
    void sendPanelPassword(const QString& text);
    void sendManagerPassword(const QString& text);
    bool SendSuppressed() const { return m_values.SendSuppressed; }

    // --- state --------------------------------------------------------------
    bool SessionReady() const { return m_values.SessionReady; }
    LinkType linkType() const { return m_values.linkType; }
    void setLinkType(LinkType t) { m_values.linkType = t; }
    int SearchAttempts() const { return m_values.SearchAttempts; }
    int LastPortIndex() const { return m_values.LastPortIndex; }
    int FirstConnectRefresh() const { return m_values.FirstConnectRefresh; }
    const LinkIndication& indication() const { return m_indication; }
    QString linkLabelCaption() const { return m_indication.caption(m_languageFlag); }
    QString linkLabelHint() const { return m_indication.hint(m_languageFlag); }
    // Why the link went off line the last time, in the language in force
    // (empty while searching, online, or after the user's disconnect).
    QString lastLinkReason() const { return m_indication.reason(m_languageFlag); }
    QString lastLinkReason(int languageFlag) const { return m_indication.reason(languageFlag); }
    // The search's endpoints probed so far ("USB", port names, "TCP host:port").
    QStringList searchTried() const { return m_searchTried; }
    const StatusDialogValues& status() const { return m_status; }
    LinkPhase phase() const { return m_phase; }
    // The box's image has been read since the last search: true from going
    // online until the next search or going off line, through the mode
    // commands, reloads and downloads in between (the windows show the
    // "connected" look then).
    bool established() const { return m_established; }

    BulkTransfer& transfer() { return m_transfer; }
    ParameterWriter& writer() { return m_writer; }
    ModeCommands& modes() { return m_modes; }
    DeviceReport& report() { return m_report; }

    bool searchTimerActive() const { return m_timer1.isActive(); }
    bool transferTimerActive() const { return m_timer2.isActive(); }
    bool holdTimerActive() const { return m_holdTimer.isActive(); }
    int transferInterval() const { return m_timer2.interval(); }
    const LinkTiming& timing() const { return m_timing; }

    // LinkControl
    SessionValues& values() override { return m_values; }
    LinkFlags& flags() override { return m_flags; }
    void sendPacket(const QByteArray& packet) override;
    void stopHoldTimer() override { m_holdTimer.stop(); }
    void stopTransferTimer() override { m_timer2.stop(); }
    void showTransferStatus(int progressPercent) override;
    void notifyStateChanged() override { updatePhase(); }

signals:
    // A new search starts: the receive paths go back to hunting.
    void searchStarting();
    // A transfer tick is about to look for the step's answer.
    void transferTicking();
    void indicationChanged();
    void statusChanged();
    void phaseChanged(LinkPhase phase);
    // A state change went through DisCheckWindow (after its actions).
    void linkEvent(LinkEvent event);
    // Every packet handed to a link, and the link it went to.
    void packetSent(const QByteArray& packet, LinkType link);
    // A line for the link history (a lost link and what the session did).
    void historyLine(const QString& line);
    // lastLinkReason() changed (also signalled as indicationChanged()).
    void linkReasonChanged();

private:
    bool hidPresent() const;
    void startSearch();
    // One probe of the search on the current link (the body of Timer1Timer).
    void searchStep();
    // The search leaves link `done` for the next one not tried yet (a search
    // that began on a preferred link), or ends: true when it went on.
    bool searchGoesOnAfter(LinkType done);
    void endSearch();
    void noteProbe(const QString& endpoint);
    bool tcpTargetValid() const;
    void setReason(const QString& chinese, const QString& english);
    // The reason for Offline / SearchFailed, from what the session was doing.
    void noteOfflineReason();
    void disconnectLink();
    void TcpBtnClick();
    void sendAckSign(int numm);
    // The shared part of the transfer starts (2, 4, 6, 8, 22).
    void startTransfer(int stepPos, int stepEnd, TransferDirection direction, const QString& cn,
                       const QString& en);
    void goOnline();
    void goOffline(LinkEvent event);
    // A modal notice: posted to the event loop from inside a tick.
    void showNotice(std::function<void()> show);
    // The one exit action of every way off line.
    void stopLinkTimers();
    // A transport reports that its link ended from the other side.
    void onTransportLost(LinkType link, const QString& reason);
    void setEstablished(bool on);
    void copyStatus(bool visible);
    void updatePhase();

    ParameterStore& m_store;
    ViewImage& m_view;
    ChannelSelection& m_selection;
    DeviceReport& m_report;
    LinkFlags& m_flags;
    DialogService& m_dialogs;
    const LinkTiming m_timing;
    SessionUi* m_ui = nullptr;
    std::array<QPointer<Transport>, 3> m_transports;

    SessionValues m_values;
    BulkTransfer m_transfer;
    ParameterWriter m_writer;
    ModeCommands m_modes;

    std::optional<LinkType> m_preferred;
    bool m_preferredRound = false;  // this search began on the preferred link
    std::array<bool, 3> m_tried {};  // links this search has probed
    QStringList m_searchTried;
    QString m_lostChinese;  // a lost transport's reason, for the next offline
    QString m_lostEnglish;

    QStringList m_serialPorts;
    int m_serialSelected = -1;
    QString m_tcpHost = QStringLiteral("127.0.0.1");
    QString m_tcpPort = QStringLiteral("8899");
    int m_languageFlag = LanguageChinese;

    LinkIndication m_indication;
    StatusDialogValues m_status;
    LinkPhase m_phase = LinkPhase::Offline;
    bool m_established = false;

    struct TickScope {
        int& depth;
        explicit TickScope(int& d) : depth(d) { ++depth; }
        ~TickScope() { --depth; }
    };
    int m_tickDepth = 0;
    NoticePoster m_postNotice;

    QTimer m_timer1;
    QTimer m_timer2;
    QTimer m_holdTimer;
};
