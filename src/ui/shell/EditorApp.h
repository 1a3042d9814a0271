#pragma once
// The editor program put together: the dialog service, the editor context,
// the channel panels and the windows in their order (TForm1 main window,
// TForm2 status dialog, TForm4 system panel, TForm5 save panel, TForm6
// input panel), the start-up sequence when the main window is shown, the
// remembered network address, and the screenshot and timing options.

#include "ui/shell/EditorOptions.h"
#include "ui/link/QtDialogService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>

class ChannelPanels;
class EditorContext;
class InputPanel;
class LinkWindows;
class MainWindow;
class SavePanel;
class StatusDialog;
class SystemPanel;

class EditorApp : public QObject {
    Q_OBJECT
public:
    // `clock` runs from the start of main().
    EditorApp(const EditorOptions& options, const QElapsedTimer& clock);
    ~EditorApp() override;

    // Shows the main window, runs the start-up sequence and the event loop.
    int run();

    // --startup-time-empty: an empty window started the same way.
    static int RunEmptyWindow(const QElapsedTimer& clock);

    // Program dir + "/Mode" when the program dir is writable, else the
    // application data folder + "/Mode".
    static QString DefaultModeDirectory();

private:
    void createWindows();
    void wirePanels();
    void startUp();
    void rememberTarget();
    void armScreenshots();
    bool grabTo(const QString& file);
    void walkScreenshots(int step);
    void onlineReached();

    EditorOptions m_options;
    const QElapsedTimer& m_clock;
    QtDialogService m_dialogs;
    std::unique_ptr<EditorContext> m_context;
    std::unique_ptr<ChannelPanels> m_panels;
    std::unique_ptr<MainWindow> m_main;
    QPointer<StatusDialog> m_status;
    QPointer<SystemPanel> m_system;
    QPointer<SavePanel> m_save;
    QPointer<InputPanel> m_input;
    std::unique_ptr<LinkWindows> m_linkWindows;
    QString m_host;
    QString m_port;
    bool m_shotTaken = false;
    int m_exitCode = 0;  // non-zero when a screenshot could not be written
};
