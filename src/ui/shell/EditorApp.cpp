/*
 * Owns the editor's objects and runs the application. It builds the EditorContext, the
 * ChannelPanels, the main window and four child windows, wires them together, starts link
 * discovery and enters the event loop. The TCP host and port come from the command line or from
 * QSettings, and are saved back when the main window closes. Optional flags time the start-up or
 * take screenshots once the link goes online. The screenshot walk covers the channel tabs, the
 * connection page and the three panels, and each grab is scheduled on a timer so the window has
 * painted first. The constructor creates the windows; run() shows the main window before
 * startUp().
 */
#include "ui/shell/EditorApp.h"

#include "editor/EditorContext.h"
#include "ui/link/LinkWindows.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/link/ConnectionSettings.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Navigation.h"
#include "ui/panels/InputPanel.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/panels/SystemPanel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

// These defaults apply only when no stored setting exists.
const QString kDefaultHost = QStringLiteral("127.0.0.1");
const QString kDefaultPort = QStringLiteral("8899");

// Each call opens a new QSettings on the same organisation and application store.
QSettings Settings() { return QSettings(QStringLiteral("QD5"), QStringLiteral("qd5-editor")); }

// stdout is flushed so the line appears even when the process quits right after.
void PrintStartupTime(const QElapsedTimer& clock, const char* what)
{
    std::printf("%s: %lld ms\n", what, static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
}

} // namespace

// Mode files go to "Mode" beside the program when that directory is writable and is not the
// install bin directory. Otherwise they go under the per-user AppDataLocation.
QString EditorApp::DefaultModeDirectory()
{
    const QString programDir = QCoreApplication::applicationDirPath();
#ifdef QD5_INSTALL_BINDIR
    // An installed editor never writes beside itself, not even as root.
    const bool installed = QFileInfo(programDir) == QFileInfo(QStringLiteral(QD5_INSTALL_BINDIR));
#else
    // Without the install macro, only writability decides.
    const bool installed = false;
#endif
    if (!installed && QFileInfo(programDir).isWritable())
        return programDir + QStringLiteral("/Mode");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Mode");
}

EditorApp::EditorApp(const EditorOptions& options, const QElapsedTimer& clock)
    : m_options(options), m_clock(clock)
{
    // An explicit mode directory option wins over the default.
    const QString modeDir = options.modeDir.isEmpty() ? DefaultModeDirectory() : options.modeDir;
    m_context = std::make_unique<EditorContext>(m_dialogs, modeDir);
    // The panels are built on the context, so the context must be created first.
    m_panels = std::make_unique<ChannelPanels>(*m_context);

    // The network address: the option, else the last one used.
    QSettings s = Settings();
    m_host = s.value(QStringLiteral("tcp/host"), kDefaultHost).toString();
    m_port = s.value(QStringLiteral("tcp/port"), kDefaultPort).toString();
    // A given TCP target always replaces the stored host. It replaces the port only when one was
    // given, so host-only input keeps the stored port.
    if (options.tcpGiven) {
        m_host = options.tcpHost;
        if (!options.tcpPort.isEmpty())
            m_port = options.tcpPort;
    }
    createWindows();
}

EditorApp::~EditorApp()
{
    // The link windows, which were given the save panel and status dialog, go first. Deleting the
    // main window then deletes those panels.
    m_linkWindows.reset();
    m_main.reset();  // the floating panels are its children
}

void EditorApp::createWindows()
{
    ControlBindingTable& table = m_panels->table();
    m_main = std::make_unique<MainWindow>(*m_context, *m_panels);
    // All four windows are parented to the main window, so they are deleted with it.
    m_status = new StatusDialog(m_main.get());
    m_system = new SystemPanel(*m_panels, m_main.get());
    m_save = new SavePanel(*m_panels, m_main.get());
    m_input = new InputPanel(*m_panels, m_main.get());
    // Each window is added to the binding table once all four are built, and before wirePanels()
    // connects anything.
    for (QWidget* w : {static_cast<QWidget*>(m_status.data()), static_cast<QWidget*>(m_system.data()),
                       static_cast<QWidget*>(m_save.data()), static_cast<QWidget*>(m_input.data())})
        table.add(w);
    wirePanels();
}

void EditorApp::wirePanels()
{
    ChannelPanels& p = *m_panels;
    // A panel's close request: the pane button gets its normal image back.
    const std::pair<FloatingPanel*, PopupKind> panes[] = {
        {m_system, PopupSystem}, {m_save, PopupSave}, {m_input, PopupInput}};
    // The pane buttons are indexed by PopupKind. A missing button is skipped when the panel
    // closes.
    for (const auto& [panel, kind] : panes) {
        FlatButton* button = p.table().view.paneButtons[size_t(kind)];
        connect(panel, &FloatingPanel::closedByUser, this, [button] {
            if (button)
                button->setMarked(false);
        });
    }
    // The status dialog, the timed message, the box's mode lists and the
    // mode file managers.
    m_linkWindows = std::make_unique<LinkWindows>(p, m_save, m_status);
    // The input panel mirrors the main window's input gain by itself.
    connect(m_main.get(), &MainWindow::closed, this, [this] {
        // On main-window close, the current target is saved and the child windows are hidden
        // before the event loop ends.
        rememberTarget();
        for (QWidget* w : {static_cast<QWidget*>(m_status.data()), static_cast<QWidget*>(m_system.data()),
                           static_cast<QWidget*>(m_save.data()), static_cast<QWidget*>(m_input.data())})
            if (w)
                w->hide();
        // Quitting ends QApplication::exec() in run().
        QCoreApplication::quit();
    });
}

void EditorApp::rememberTarget()
{
    ConnectionSettings& conn = m_main->connection();
    // Empty connection-page fields fall back to the host and port the editor started with.
    const QString host = conn.host().isEmpty() ? m_host : conn.host();
    const QString port = conn.port().isEmpty() ? m_port : conn.port();
    QSettings s = Settings();
    s.setValue(QStringLiteral("tcp/host"), host);
    s.setValue(QStringLiteral("tcp/port"), port);
}

// The order here: panels, language, channel 0, then the transports and the connection page, and
// link discovery only last.
void EditorApp::startUp()
{
    m_panels->startUp();
    // The remembered language (mod.dat), unless the command line asks for one.
    ApplyStartupLanguage(*m_panels, m_options.language);
    m_main->navigation().selectChannel(0);
    // Listed serial ports are added, and noHid turns off USB HID. A given TCP target is tried
    // first; otherwise listed serial ports are tried first; otherwise the default order stands.
    TransportOptions t;
    t.tcpHost = m_host;
    t.tcpPort = m_port;
    t.extraSerialPorts = m_options.serialPorts;
    t.usbHid = !m_options.noHid;
    // The endpoint the user named is searched first.
    if (m_options.tcpGiven)
        t.preferredLink = LinkType::Tcp;
    else if (!m_options.serialPorts.isEmpty())
        t.preferredLink = LinkType::Serial;
    m_context->addStandardTransports(t);
    // The connection page shows the same target the transports were given.
    m_main->connection().setTcpTarget(m_host, m_port);
    m_main->connection().showSerialPorts();
    m_context->startDiscovery();
}

int EditorApp::run()
{
    m_main->show();
    startUp();
    if (m_options.startupTime) {
        // A zero timer fires on an early pass of the event loop after the main window was shown.
        // Closing the window then triggers the quit wired in wirePanels().
        QTimer::singleShot(0, this, [this] {
            PrintStartupTime(m_clock, "qd5-editor start-up to the shown main window");
            m_main->close();
        });
    }
    armScreenshots();
    const int rc = QApplication::exec();
    // A nonzero m_exitCode (3 when a screenshot cannot be saved) takes precedence over exec()'s
    // result.
    return m_exitCode != 0 ? m_exitCode : rc;
}

// A bare widget of the design size, timed to its first event-loop turn and then closed, as a
// start-up baseline.
int EditorApp::RunEmptyWindow(const QElapsedTimer& clock)
{
    QWidget w;
    w.resize(kDesignSize);
    w.show();
    QTimer::singleShot(0, &w, [&clock] {
        PrintStartupTime(clock, "empty window start-up to the shown window");
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

void EditorApp::armScreenshots()
{
    // Nothing is armed unless a screenshot file or directory was asked for.
    if (m_options.screenshot.isEmpty() && m_options.screenshotsDir.isEmpty())
        return;
    connect(m_context.get(), &EditorContext::linkPhaseChanged, this, [this](LinkPhase phase) {
        if (phase == LinkPhase::Online && !m_shotTaken)
            QTimer::singleShot(300, this, &EditorApp::onlineReached);  // let the refresh paint
    });
    // If the link never goes online, the shot is still taken after the timeout, with a message on
    // stderr.
    QTimer::singleShot(m_options.screenshotTimeoutMs, this, [this] {
        if (m_shotTaken)
            return;
        std::fprintf(stderr, "qd5-editor: the link did not go online within %d ms\n", m_options.screenshotTimeoutMs);
        onlineReached();
    });
}

void EditorApp::onlineReached()
{
    // Both the online path and the timeout lead here, so the flag makes sure the shots are taken
    // only once.
    if (m_shotTaken)
        return;
    m_shotTaken = true;
    if (!m_options.screenshotsDir.isEmpty()) {
        QDir().mkpath(m_options.screenshotsDir);
        walkScreenshots(0);
        return;
    }
    if (!grabTo(m_options.screenshot))
        m_exitCode = 3;
    // With screenshotKeep the window stays open, except when the grab failed.
    if (!m_options.screenshotKeep || m_exitCode != 0)
        m_main->close();
}

bool EditorApp::grabTo(const QString& file)
{
    // The grab covers the main window only. The absolute path is printed on success.
    const bool saved = m_main->grab().save(file);
    if (saved)
        std::printf("screenshot: %s\n", qPrintable(QFileInfo(file).absoluteFilePath()));
    else
        std::fprintf(stderr, "qd5-editor: cannot write %s\n", qPrintable(file));
    std::fflush(stdout);
    return saved;
}

// Each step selects a view, waits 150 ms for it to paint, grabs it and then schedules the next
// step. For example, step 3 writes "tab-03-mic-b.png", because the step number is padded to two
// digits.
void EditorApp::walkScreenshots(int step)
{
    // Steps 0..12: channel tabs; 13: the connection page; 14..16: panels.
    static const char* kTabNames[13] = {"music", "dynamic-eq", "mic-a", "mic-b", "effects", "main",
                                        "surround", "center", "sub", "hint", "rec", "aux-2", "aux-1"};
    const QDir dir(m_options.screenshotsDir);
    if (step <= 12) {
        m_main->navigation().selectChannel(step);
        QTimer::singleShot(150, this, [this, step, dir] {
            grabTo(dir.filePath(QStringLiteral("tab-%1-%2.png").arg(step, 2, 10, QLatin1Char('0'))
                                    .arg(QLatin1String(kTabNames[step]))));
            walkScreenshots(step + 1);
        });
        return;
    }
    if (step == 13) {
        // Step 13 grabs the connection page and moves straight on to 14.
        m_main->navigation().showSystemPage();
        QTimer::singleShot(150, this, [this, dir] {
            grabTo(dir.filePath(QStringLiteral("page-07-connection.png")));
            walkScreenshots(14);
        });
        return;
    }
    // Steps 14..16: the system, save and input panels, each on its own.
    if (step <= 16) {
        static const char* kPanelNames[3] = {"system", "save", "input"};
        // k is 0, 1 or 2 for the system, save and input panels. The pane button's handler opens
        // the panel, only the panel itself is grabbed, and it is hidden again so the next one is
        // shot on its own.
        const int k = step - 14;
        Navigation& nav = m_main->navigation();
        (k == 0 ? nav.PaneSysBtnClick() : k == 1 ? nav.PaneSaveBtnClick() : nav.PaneInputBtnClick());
        QWidget* panel = k == 0 ? static_cast<QWidget*>(m_system) : k == 1 ? static_cast<QWidget*>(m_save)
                                                                             : static_cast<QWidget*>(m_input);
        QTimer::singleShot(150, this, [this, step, k, dir, panel] {
            const QString file = dir.filePath(QStringLiteral("panel-%1.png").arg(QLatin1String(kPanelNames[k])));
            if (panel && panel->grab().save(file))
                std::printf("screenshot: %s\n", qPrintable(QFileInfo(file).absoluteFilePath()));
            if (panel)
                panel->hide();
            walkScreenshots(step + 1);
        });
        return;
    }
    // After step 16 the main window goes back to channel 0 and closes unless screenshotKeep is
    // set.
    m_main->navigation().selectChannel(0);
    if (!m_options.screenshotKeep)
        m_main->close();
}
