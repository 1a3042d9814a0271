/*
 * Assembles the frameless main window from the shared channel panels. The navigation object comes
 * first, then the upper band, the scrolling page stack with the lock screen over it, the graph
 * column, and the application-wide key and frame event filters. layoutAreas places every area from
 * ComputeShellLayout on each resize, using a compact flag taken from the primary screen's height.
 * Editor-context signals are wired to refreshes and to showing the window. Edits that did not come
 * from a control queue their template modules in m_modulesToShow, and those modules are refreshed
 * together on the next event-loop pass. Closing tells the context once and emits closed.
 */
#include "ui/shell/MainWindow.h"

#include "editor/EditorContext.h"
#include "common/Language.h"
#include "graph/EqGraphRenderer.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/link/ConnectionSettings.h"
#include "ui/graph/GraphArea.h"
#include "ui/shell/KeyShortcuts.h"
#include "ui/link/LinkBox.h"
#include "ui/shell/LockScreen.h"
#include "ui/shell/Navigation.h"
#include "ui/widgets/PaintedPicture.h"
#include "ui/edit/SystemControls.h"
#include "ui/shell/TitleStrip.h"
#include "ui/shell/UpperBand.h"
#include "ui/shell/WindowFrame.h"
#include "ui/access/AccessibleNames.h"
#include "ui/access/ShortcutTips.h"
#include "ui/access/TabOrder.h"
#include "ui/eq/EqActions.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

MainWindow::MainWindow(EditorContext& context, ChannelPanels& panels, const std::vector<PageFactory>& pages,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_context(context), m_panels(panels)
{
    PageBuilder& b = panels.builder();
    b.named(this, QStringLiteral("TForm1"));
    setWindowTitle(kApplicationTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiColors::Window);
    setPalette(pal);

    m_navigation = new Navigation(panels, this);
    buildHiddenHelpers();

    m_title = new TitleStrip(panels, this);

    // Upper band.
    m_band = b.group(this, QString(), QString(), QStringLiteral("AdvGroupBox14"));
    // BuildFunctionTabs and BuildChannelBar both take the navigation object, which is why it is
    // created before them.
    m_functionTabs = BuildFunctionTabs(panels, *m_navigation, m_band);
    m_channelBar = BuildChannelBar(panels, *m_navigation, m_band);
    m_linkBox = new LinkBox(panels, m_band);
    m_pictureBox = b.group(this, QString(), QString(), QStringLiteral("AdvGroupBox13"));
    auto* pictureLayout = new QVBoxLayout(m_pictureBox);
    pictureLayout->setContentsMargins(4, 4, 4, 4);
    pictureLayout->addWidget(b.named(new PaintedPicture(PaintedPicture::Kind::Band, m_pictureBox),
                                     QStringLiteral("Image2")));
    m_volumes = BuildMasterVolumes(panels, this);

    // Page area with the lock screen over it.
    m_main = b.group(this, QString(), QString(), QStringLiteral("MainGroupBox"));
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    // Below its natural size the page area scrolls; the title strip, the
    // upper band and the graph stay where they are.
    m_pageScroll = new QScrollArea(m_main);
    m_pageScroll->setObjectName(QStringLiteral("PageScrollArea"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setWidgetResizable(true);
    m_pageScroll->viewport()->setAutoFillBackground(false);
    m_pages = new QStackedWidget(m_pageScroll);
    b.named(m_pages, QStringLiteral("FormPageItem"));
    for (PageFactory make : pages) {
        // A null factory, or one that returns null, still gets an empty page. That way each
        // factory's index stays the index of its page in the stack.
        QWidget* page = make ? make(b, m_pages) : nullptr;
        m_pages->addWidget(page ? page : new QWidget(m_pages));
    }
    m_pageScroll->setWidget(m_pages);
    // Tab walks each band as type, frequency, gain, Q, band after band.
    SetBandTabOrder(panels.table());
    mainLayout->addWidget(m_pageScroll);
    // It is created after the scroll area, so it is a later child of m_main and is stacked above
    // it. layoutAreas gives it m_main's whole rect.
    m_lock = new LockScreen(panels, m_main);

    m_graphArea = new GraphArea(panels, this);

    m_shortcuts = new KeyShortcuts(panels, this, this);
    m_shortcuts->setGraph(m_graphArea->graph());
    // Both filters see every event in the application, not only this window's; KeyShortcuts
    // narrows its own work to this window. The frame is given a lambda so it always reads the
    // current maximised state.
    qApp->installEventFilter(m_shortcuts);
    m_frame = new WindowFrame(this, [this] { return m_maximised; }, this);
    qApp->installEventFilter(m_frame);

    // The hint selector buttons come with the hint page.
    for (FlatButton* hb : panels.table().hintSelector)
        if (hb)
            connect(hb, &FlatButton::clicked, m_navigation, &Navigation::HintMusBtnClick);
    m_connection = new ConnectionSettings(context, panels, this);
    new SystemControls(panels, *m_navigation, this);

    connectMenus();
    connectContext();

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The compact flag and the minimum size are set before resize, because InitialShellSize takes
    // m_compact. Without a primary screen, the design height decides.
    applyScreenHeight(screen ? screen->geometry().height() : kDesignSize.height());
    resize(InitialShellSize(screen ? screen->availableGeometry().size() : QSize(), m_compact));
}

MainWindow::~MainWindow()
{
    // The filters are removed here, before the child objects are destroyed, so the application
    // stops passing events to them during teardown. The panels also drop the graph, which belongs
    // to the graph area child.
    qApp->removeEventFilter(m_shortcuts);
    qApp->removeEventFilter(m_frame);
    m_panels.setGraph(nullptr);
}

GraphImage* MainWindow::graph() const { return m_graphArea->graph(); }

void MainWindow::buildHiddenHelpers()
{
    PageBuilder& b = m_panels.builder();
    auto* example = new QLineEdit(this);
    b.named(example, QStringLiteral("Example"));
    example->hide();
    m_panels.table().placeholder = example;
    // The focus holder after a channel change: present (a hidden widget
    // cannot hold the focus) but out of sight and taking no text.
    auto* holder = new QLineEdit(this);
    b.named(holder, QStringLiteral("Examplexx"));
    // Read-only, 1 x 1 and lowered under its siblings, so it can hold the focus without being
    // seen. KeyShortcuts lets letters through while it or Example has the focus.
    holder->setReadOnly(true);
    holder->setFrame(false);
    holder->setGeometry(0, 0, 1, 1);
    holder->lower();
    auto* exampleBtn = new FlatButton(QString(), this);
    b.named(exampleBtn, QStringLiteral("ExampleBtn"));
    exampleBtn->hide();
}

void MainWindow::connectMenus()
{
    TitleStrip* t = m_title;
    connect(t->minimiseButton, &FlatButton::clicked, this, &MainWindow::RzBmpButton2Click);
    connect(t->maximiseButton, &FlatButton::clicked, this, &MainWindow::RzBmpButton1Click);
    connect(t->restoreButton, &FlatButton::clicked, this, &MainWindow::RzBmpButton1Click);
    connect(t->closeButton, &FlatButton::clicked, this, &MainWindow::RzBmpButton3Click);
    connect(t->chinese, &QAction::triggered, m_navigation, &Navigation::ChBtnClick);
    connect(t->english, &QAction::triggered, m_navigation, &Navigation::ChBtnClick);
    // Link and unlink go straight to the session, not through the navigation object.
    connect(t->link, &QAction::triggered, this, [this] { m_context.session().LinkBtnClick(LinkButton::Link); });
    connect(t->unlink, &QAction::triggered, this, [this] { m_context.session().LinkBtnClick(LinkButton::UnLink); });
    connect(t->connection, &QAction::triggered, m_navigation, &Navigation::showSystemPage);
    connect(t->exit, &QAction::triggered, this, &MainWindow::RzBmpButton3Click);
    connect(t->volumePanel, &QAction::triggered, m_navigation, &Navigation::PaneSysBtnClick);
    connect(t->systemPanel, &QAction::triggered, m_navigation, &Navigation::PaneSaveBtnClick);
    // The auxiliary item selects channel tab 11 through the same path as a channel button.
    connect(t->auxiliary, &QAction::triggered, this, [this] { m_navigation->selectChannel(11); });
    connect(t->help, &QAction::triggered, this, &MainWindow::MenuItem7Click);
    connect(m_linkBox, &LinkBox::commandEntryToggleRequested, this, &MainWindow::toggleCommandEntry);
    // EQ import, export and copy between channels.
    t->deviceMenu()->addActions(CreateEqActions(m_context, this));
    // Every bound control and picture button named for screen readers, in
    // the language and for the channel on screen.
    new AccessibleNames(m_panels, this);
    new ShortcutTips(m_panels, this);
}

void MainWindow::connectContext()
{
    EditorContext& c = m_context;
    ViewRefresh& refresh = m_panels.refresh();
    connect(&c, &EditorContext::refreshAllRequested, this, [&refresh] { refresh.RefreshControls(kAllModules); });
    connect(&c, &EditorContext::selectPanelAgainRequested, this, [&refresh] { refresh.reselectAndRefresh(); });
    connect(&c, &EditorContext::showMainWindowRequested, this, [this] {
        // A minimised window is restored first, since show() alone leaves it minimised.
        if (isMinimized())
            showNormal();
        show();
        raise();
    });
    connect(&c, &EditorContext::lockScreenCheckRequested, this, [&refresh] { refresh.checkLockScreen(); });
    connect(&c, &EditorContext::commandEntryHideRequested, this, [this] {
        m_title->commandLabel->hide();
        m_title->commandEdit->hide();
    });
    connect(&c, &EditorContext::languageChanged, m_title, &TitleStrip::translate);
    // Changes that did not come from a control on screen (undo and redo, a
    // mode file, an import, a review or a compare the user sent) are shown:
    // the template modules they touched are shown again once per pass.
    connect(&c, &EditorContext::parametersEdited, this,
            [this, &refresh](const QList<ParameterChange>& changes, EditOrigin origin) {
                if (origin == EditOrigin::User || origin == EditOrigin::Refresh)
                    return;
                // A non-empty set means a timer from an earlier signal in this pass is still
                // pending, so new modules join it instead of starting another. E.g. an undo and a
                // mode file in one pass, touching modules 3 and 5, give one timer that refreshes
                // both.
                const bool armed = !m_modulesToShow.isEmpty();
                for (const ParameterChange& ch : changes) {
                    int shown[4];
                    // One changed address can map to several shown addresses, n of them written
                    // into the four-slot buffer. Each is turned into its template module, and the
                    // set drops duplicates.
                    const int n = ShownAddressesOf(m_context.selection(), ch.address, shown);
                    for (int i = 0; i < n; ++i)
                        m_modulesToShow.insert(ModuleOfAddress(shown[i]));
                }
                if (armed || m_modulesToShow.isEmpty())
                    return;
                QTimer::singleShot(0, this, [this, &refresh] {
                    // The set is emptied before the refreshes run, so any change signalled while
                    // they run starts a new pass.
                    const QSet<int> modules = std::exchange(m_modulesToShow, {});
                    for (int module : modules)
                        refresh.RefreshControls(module);
                });
            });
}

void MainWindow::toggleCommandEntry()
{
    // The label's visibility decides the state; label and edit change together here.
    if (!m_title->commandLabel->isHidden()) {
        m_title->commandLabel->hide();
        m_title->commandEdit->hide();
        return;
    }
    m_title->commandLabel->show();
    m_title->commandEdit->show();
    m_title->commandEdit->clear();
    // Opening the entry also hides the hint tab button and label. Closing it does not bring them
    // back.
    for (QWidget* w : {m_panels.table().hint.tabButton, m_panels.table().hint.tabLabel})
        if (w)
            w->hide();
}

void MainWindow::applyScreenHeight(int screenHeight)
{
    // The compact flag follows the height passed in. The minimum size is bounded by the primary
    // screen's available area, whatever height was given.
    m_compact = IsCompactScreen(screenHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setMinimumSize(MinimumShellSize(screen ? screen->availableGeometry().size() : QSize(), m_compact));
    layoutAreas();
}

void MainWindow::layoutAreas()
{
    const ShellLayout l = ComputeShellLayout(size(), m_compact);
    m_title->setGeometry(l.title);
    m_band->setGeometry(l.upperBand);
    m_functionTabs->setGeometry(l.functionTabs);
    m_channelBar->setGeometry(l.channelBar);
    m_linkBox->setGeometry(l.linkBox);
    m_main->setGeometry(l.mainArea);
    // The lock screen covers the main area's whole client rect, in m_main's own coordinates.
    m_lock->setGeometry(m_main->rect());
    m_graphArea->setGeometry(l.graphColumn);
    m_graphArea->setGraphRect(l.graph);
    m_pictureBox->setGeometry(l.pictureBox);
    m_pictureBox->setVisible(l.pictureShown);
    m_volumes->setGeometry(l.volumeBox);
    // Raised last, so the picture box and volume box stay above any area that overlaps them.
    m_pictureBox->raise();
    m_volumes->raise();
}

void MainWindow::resizeEvent(QResizeEvent*)
{
    layoutAreas();
}

void MainWindow::RzBmpButton1Click()
{
    if (m_maximised) {
        m_maximised = false;
        setGeometry(m_normalGeometry);
        m_title->setMaximised(false);
        return;
    }
    // Saved before the geometry changes, so a later restore returns to the size and place from
    // before maximising.
    m_normalGeometry = geometry();
    m_maximised = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect full = screen->geometry();
        // The height is MaximisedHeight of the full and available screen heights, raised to the
        // window minimum so setGeometry never asks for less than the window allows. With no
        // screen, only the flag and the title strip change.
        const int h = MaximisedHeight(full.height(), screen->availableGeometry().height());
        setGeometry(full.x(), full.y(), full.width(), std::max(h, minimumHeight()));
    }
    m_title->setMaximised(true);
}

void MainWindow::RzBmpButton2Click() { showMinimized(); }

void MainWindow::RzBmpButton3Click() { close(); }

QString MainWindow::HelpFileName(int languageFlag)
{
    // Any flag other than LanguageEnglish picks the Chinese file name.
    return languageFlag == LanguageEnglish ? QStringLiteral("qd5_help_en.pdf") : QStringLiteral("qd5_help.pdf");
}

QString MainWindow::HelpFile(int languageFlag)
{
    // Beside the program (build tree), else in the documentation folder it
    // was installed to; the guide of the other language when this one is
    // missing.
    QStringList places{QCoreApplication::applicationDirPath()};
#ifdef QD5_INSTALL_DOCDIR
    places << QStringLiteral(QD5_INSTALL_DOCDIR);
#endif
    return FindHelpFile(places, languageFlag);
}

QString MainWindow::FindHelpFile(const QStringList& places, int languageFlag)
{
    // All places are tried for the requested language before any for the other one. E.g. for
    // English with places {app, doc}, the order is app/qd5_help_en.pdf, doc/qd5_help_en.pdf,
    // app/qd5_help.pdf, then doc/qd5_help.pdf. The first that exists wins; otherwise the result is
    // an empty string.
    const int other = languageFlag == LanguageEnglish ? LanguageChinese : LanguageEnglish;
    for (const int language : {languageFlag, other})
        for (const QString& dir : places) {
            const QString path = dir + QLatin1Char('/') + HelpFileName(language);
            if (QFileInfo::exists(path))
                return path;
        }
    return QString();
}

void MainWindow::MenuItem7Click()
{
    // Nothing is reported when the guide is missing.
    const QString path = HelpFile(m_context.languageFlag());
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindow::placeOnScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Uses the frame size, so the centring counts any window decoration.
    if (s)
        move(CentredTopLeft(s->availableGeometry(), frameGeometry().size()));
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Only the first show places the window; later shows keep it wherever it was moved.
    if (!m_placed) {
        m_placed = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; a connected box is told that the PC leaves.
    if (!m_closing) {
        // m_closing makes closeProgram run only once, even if close events arrive again. closed is
        // still emitted for each one.
        m_closing = true;
        m_context.closeProgram();
    }
    event->accept();
    emit closed();
}
