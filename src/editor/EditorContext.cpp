/*
 * Builds the editor's shared state and wires it to the link. The constructor fills the store and
 * view with start-up content, then builds the link stack and mode library over them and forwards
 * the session's signals as its own. applyEdit is the single path for parameter changes: store,
 * then visible view addresses, then an optional write to the box, then one parametersEdited
 * signal. Transports are added through addTransport, which also watches incoming data for pitch
 * reports; startDiscovery starts the search and closeProgram flushes the transports within one
 * time budget.
 */
#include "editor/EditorContext.h"

#include "link/HidTransport.h"
#include "link/TcpTransport.h"
#ifdef QD5_HAVE_SERIALPORT
#include "link/SerialTransport.h"
#endif
#include "model/FixedAddresses.h"
#include "model/StartupContent.h"

#include <QElapsedTimer>

EditorContext::EditorContext(DialogService& dialogs, const QString& modeDirectory, const LinkTiming& timing,
                             QObject* parent)
    : QObject(parent), m_dialogs(dialogs)
{
    // Start-up values are in the store and view before the link stack and library are built over
    // them.
    ApplyStartupContent(m_store, &m_view);
    m_link = std::make_unique<LinkStack>(m_store, m_view, m_selection, dialogs, timing);
    m_library = std::make_unique<ModeLibrary>(modeDirectory, m_store, dialogs);
    // The language is read when the library asks, so later language changes reach it.
    m_library->setLanguageSource([this] { return m_language; });
    m_library->setUploadRequest([this](ModeUpload u) {
        // A hint-EQ upload starts the hint download; every other upload starts the full download.
        session().DisCheckWindow(u == ModeUpload::HintEq ? LinkEvent::DownloadHint : LinkEvent::DownloadAll);
    });

    LinkSession& s = session();
    // The session calls back into this context; the destructor clears it before the members go.
    s.setUi(this);
    connect(&s, &LinkSession::linkEvent, this, &EditorContext::linkStateChanged);
    connect(&s, &LinkSession::indicationChanged, this, &EditorContext::linkIndicationChanged);
    connect(&s, &LinkSession::statusChanged, this, &EditorContext::linkStatusChanged);
    connect(&s, &LinkSession::phaseChanged, this, &EditorContext::linkPhaseChanged);
    connect(&s, &LinkSession::linkReasonChanged, this, &EditorContext::linkReasonChanged);
}

EditorContext::~EditorContext()
{
    session().setUi(nullptr);
}

void EditorContext::setLanguageFlag(int flag)
{
    // Any value other than LanguageEnglish counts as Chinese: 5 becomes LanguageChinese.
    flag = flag == LanguageEnglish ? LanguageEnglish : LanguageChinese;
    if (flag == m_language)
        return;
    m_language = flag;
    session().setLanguageFlag(flag);
    emit languageChanged(flag);
}

void EditorContext::addStandardTransports(const TransportOptions& options)
{
    LinkSession& s = session();
    s.setTcpTarget(options.tcpHost, options.tcpPort);
    s.setPreferredLink(options.preferredLink);
    // With an endpoint the user named, startDiscovery searches at once instead of waiting for USB
    // HID.
    m_searchAtOnce = options.preferredLink.has_value();
    if (options.tcp)
        addTransport(new TcpTransport());
#ifdef QD5_HAVE_SERIALPORT
    if (options.serial) {
        // Extra ports come first, then the platform's ports that are not already in the list.
        QStringList ports = options.extraSerialPorts;
        for (const QString& p : SerialTransport::availablePorts())
            if (!ports.contains(p))
                ports << p;
        m_extraSerialPorts = options.extraSerialPorts;
        addTransport(new SerialTransport());
        s.setSerialPorts(ports);
    }
#endif
    if (options.usbHid) {
        m_hid = new HidTransport(CreatePlatformHidBackend());
        addTransport(m_hid);
    }
}

void EditorContext::addTransport(Transport* transport)
{
    // The link stack is given the pointer even when it is null; only the pitch watch below needs a
    // real transport.
    m_link->addTransport(transport);
    if (!transport)
        return;
    // Connected after the receive path, so this runs once the incoming
    // handler has taken the bytes.
    connect(transport, &Transport::received, this, [this] {
        const int pitch = m_store.at(Address::Pitch);
        // Only a changed pitch is signalled; applyEdit updates m_lastPitch too, so a user's own
        // pitch edit is not reported back as the box's.
        if (pitch != m_lastPitch) {
            m_lastPitch = pitch;
            emit pitchReported(pitch);
        }
    });
}

void EditorContext::applyEdit(const QList<ParameterEdit>& edits, EditOrigin origin,
                              const QList<ParameterEdit>& boxFollows)
{
    QList<ParameterChange> changes;
    changes.reserve(edits.size() + boxFollows.size());
    auto store = [&](const ParameterEdit& e, bool send) {
        const int module = ModuleOfAddress(e.address);
        const int slot = SlotOfAddress(e.address);
        // Negative addresses and addresses outside the store are dropped without a change entry.
        if (e.address < 0 || !IsStoreSlot(module, slot))
            return;
        // The old value is read before set so the change carries both values; it may equal the new
        // one, and the history filters such entries out.
        const int before = m_store.get(module, slot);
        m_store.set(module, slot, e.value);
        int shown[4];
        // One address can appear in up to four places of the view for the current selection.
        const int n = ShownAddressesOf(m_selection, e.address, shown);
        for (int i = 0; i < n; ++i)
            m_view.setAt(shown[i], e.value);
        if (e.address == Address::Pitch)
            m_lastPitch = e.value;  // not a report of the box
        if (send)
            session().writeStored(e.address, e.value);
        changes.append({e.address, before, e.value});
    };
    const bool send = SendsToBox(origin);
    for (const ParameterEdit& e : edits)
        store(e, send);
    // boxFollows are stored and announced but never written, whatever the origin.
    for (const ParameterEdit& e : boxFollows)
        store(e, false);
    if (!changes.isEmpty())
        emit parametersEdited(changes, origin);
}

void EditorContext::beginGesture()
{
    // Only the outermost begin and end signal: begin, begin, end, end emits one gestureStarted and
    // one gestureFinished; an end without a begin is ignored.
    if (m_gestureDepth++ == 0)
        emit gestureStarted();
}

void EditorContext::endGesture()
{
    if (m_gestureDepth == 0)
        return;
    if (--m_gestureDepth == 0)
        emit gestureFinished();
}

bool EditorContext::SessionReady() const { return m_link->session().SessionReady(); }
QString EditorContext::lastLinkReason() const { return m_link->session().lastLinkReason(m_language); }

QStringList EditorContext::listSerialPorts() const
{
    QStringList ports = m_extraSerialPorts;
#ifdef QD5_HAVE_SERIALPORT
    for (const QString& p : SerialTransport::availablePorts())
        if (!ports.contains(p))
            ports << p;
#endif
    return ports;
}

void EditorContext::startDiscovery()
{
    // With USB HID the search starts here only if the user named an endpoint.
    if (m_hid)
        m_hid->startPolling();  // its first scan starts the search (USB HID or the others)
    if (!m_hid || m_searchAtOnce)
        session().LinkBtnClick(LinkButton::Link);
}

void EditorContext::closeProgram(int flushMs)
{
    session().closeProgram();
    // The event loop ends with the program: what the links hold is written
    // out now, for a short while at most.
    QElapsedTimer clock;
    clock.start();
    // The budget is shared: with 500 ms and a first flush taking 300 ms, the next transport gets
    // 200 ms, and never less than 0.
    for (Transport* t : m_link->findChildren<Transport*>())
        t->flush(int(qMax<qint64>(0, flushMs - clock.elapsed())));
}
