#pragma once
// The editor context: the one owner of the editor's state, handed to every
// window.  It owns both parameter images, the channel selection, the edit
// and view state, the link stack (session, incoming handler, transports,
// history, what the box reported: mode names and passwords), the mode
// library and the interface language, and it takes the dialog service.
//
// QtCore only.  Windows do not poll it: they subscribe to its signals.
//   parametersEdited(changes, origin)            one change entered through applyEdit
//   parametersChanged(module, firstSlot, count)  a range of the store replaced at once
//   linkStateChanged(event)                      DisCheckWindow ran (named event)
//   linkIndicationChanged(), linkStatusChanged() label, picture, status dialog values
//   refreshAllRequested() ... messageAutoCloseRequested(ms)   what the link asks of the view
//   modeListsChanged(), languageChanged(flag)
//
// The windows program, the tests and the command-line client build one the
// same way: EditorContext ctx(dialogs, modeDirectory); add transports; use.

#include "common/DialogService.h"
#include "common/Language.h"
#include "editor/EditState.h"
#include "editor/ParameterEdit.h"
#include "link/LinkEvent.h"
#include "link/LinkStack.h"
#include "link/SessionUi.h"
#include "model/ChannelSelection.h"
#include "model/ParameterStore.h"
#include "storage/ModeLibrary.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct TransportOptions {
    QString tcpHost = QStringLiteral("127.0.0.1");
    QString tcpPort = QStringLiteral("8899");
    // Serial ports the platform does not list (a pseudo-terminal), put at the
    // top of the port list.
    QStringList extraSerialPorts;
    bool usbHid = true;
    bool serial = true;
    bool tcp = true;
    // The endpoint the user named on the command line (--tcp: TCP, --serial:
    // the first extra serial port): the search tries it first.  None: the
    // search's own order (USB HID, the serial ports, TCP).
    std::optional<LinkType> preferredLink;
};

class EditorContext : public QObject, public SessionUi {
    Q_OBJECT
public:
    // The link runs at `timing` (the box's pace unless a test asks for a
    // faster one).
    EditorContext(DialogService& dialogs, const QString& modeDirectory, const LinkTiming& timing = {},
                  QObject* parent = nullptr);
    ~EditorContext() override;

    ParameterStore& store() { return m_store; }
    ViewImage& view() { return m_view; }
    ChannelSelection& selection() { return m_selection; }
    EditState& edit() { return m_edit; }
    ViewState& viewState() { return m_viewState; }
    LinkStack& link() { return *m_link; }
    LinkSession& session() { return m_link->session(); }
    DeviceReport& report() { return m_link->report(); }
    ModeLibrary& modeLibrary() { return *m_library; }
    DialogService& dialogs() { return m_dialogs; }

    // LanguageFlag: 1 Chinese, 0 English.  A change is signalled once.
    int languageFlag() const { return m_language; }
    void setLanguageFlag(int flag);
    const QString& pick(const QString& chinese, const QString& english) const
    {
        return Pick(m_language, chinese, english);
    }

    // The real transports (TCP, serial with the platform's ports plus the
    // extra ones, USB HID with discovery), added to the link stack.
    void addStandardTransports(const TransportOptions& options);
    // The serial ports the platform lists now, after the extra ones.
    QStringList listSerialPorts() const;
    // The start-up search: USB HID discovery reports its devices shortly
    // after start and the session connects or searches serial, then TCP;
    // without USB HID, or with an endpoint the user named, the search starts
    // at once (a box found on USB HID still takes over).
    void startDiscovery();
    // Closing the program: a connected box is told that the PC leaves, and
    // that packet is on its way before the program ends (the links' output
    // is flushed for a short while).
    void closeProgram(int flushMs = 500);
    // Any transport (tests add in-process ones).
    void addTransport(Transport* transport);

    // The one entry of a parameter change: device addresses with their new
    // values and where they come from.  Writes ParameterStore, and ViewImage
    // where the selected channel shows the address, once; hands changes of
    // an origin that goes to the box to the link's writer (sent or queued
    // while online); emits one parametersEdited with every address.  A link,
    // a copy, a reset or an import is one call.  Addresses outside the
    // image are dropped.
    //
    // `boxFollows` are values the box sets by itself as a consequence of the
    // edits (linking copies channel A onto B, an EQ reset command resets the
    // bands): stored, shown and announced with the change, never written.
    void applyEdit(const QList<ParameterEdit>& edits, EditOrigin origin,
                   const QList<ParameterEdit>& boxFollows = {});
    void applyEdit(int address, int value, EditOrigin origin) { applyEdit({{address, value}}, origin); }
    // A continuous gesture (a drag from press to release): the changes in
    // between belong together.  Nested calls count.
    void beginGesture();
    void endGesture();
    bool inGesture() const { return m_gestureDepth > 0; }

    // The link's own switch that keeps its writer from sending (values are
    // still stored).  The windows never toggle it around an edit: the origin
    // of applyEdit says whether a change goes to the box.
    bool SessionReady() const;
    // Why the link went off line the last time, in the language in force
    // (empty while searching or online): a box that never answered, an
    // address that is not valid, a search that found nothing, a lost link.
    QString lastLinkReason() const;
    // Module 0 slot 86 of the store: 0 Sing, 1 Disco.
    int storedScene() const { return OutputSceneFromStore(m_store); }

    // Tells the windows that a whole range of the store was replaced outside
    // applyEdit (a mode file read in at once); edits never use it.
    void announceParameters(int module, int firstSlot, int count)
    {
        emit parametersChanged(module, firstSlot, count);
    }
    void announceModeLists() { emit modeListsChanged(); }

    // SessionUi: what the link asks of the view becomes signals.
    void refreshAll() override { emit refreshAllRequested(); }
    void selectPanelAgain() override { emit selectPanelAgainRequested(); }
    void showMainWindow() override { emit showMainWindowRequested(); }
    void checkLockScreen() override { emit lockScreenCheckRequested(); }
    void hideCommandEntry() override { emit commandEntryHideRequested(); }
    void rebuildModeLists(bool hint) override { emit modeListsRebuildRequested(hint); }
    void armMessageAutoClose(int ms) override { emit messageAutoCloseRequested(ms); }

signals:
    // A whole range of the store was replaced (see announceParameters).
    void parametersChanged(int module, int firstSlot, int count);
    void linkStateChanged(LinkEvent event);
    void linkIndicationChanged();
    void linkStatusChanged();
    void linkPhaseChanged(LinkPhase phase);
    // lastLinkReason() changed (the language switch changes it too: read it
    // again on languageChanged()).
    void linkReasonChanged();
    void refreshAllRequested();
    void selectPanelAgainRequested();
    void showMainWindowRequested();
    void lockScreenCheckRequested();
    void commandEntryHideRequested();
    void modeListsRebuildRequested(bool hint);
    void messageAutoCloseRequested(int ms);
    void modeListsChanged();
    void languageChanged(int languageFlag);
    // One change that entered through applyEdit, with every address it
    // touched (before and after) and its origin.
    void parametersEdited(const QList<ParameterChange>& changes, EditOrigin origin);
    // A gesture began or ended (see beginGesture).
    void gestureStarted();
    void gestureFinished();
    // The box reported another music pitch (heartbeat reply): the store
    // holds it; the view follows, nothing is sent back.
    void pitchReported(int pitch);

private:
    DialogService& m_dialogs;
    ParameterStore m_store;
    ViewImage m_view;
    ChannelSelection m_selection;
    EditState m_edit;
    ViewState m_viewState;
    int m_language = LanguageChinese;
    QStringList m_extraSerialPorts;
    int m_lastPitch = 0;
    int m_gestureDepth = 0;
    class HidTransport* m_hid = nullptr;
    bool m_searchAtOnce = false;
    std::unique_ptr<LinkStack> m_link;
    std::unique_ptr<ModeLibrary> m_library;
};
