#pragma once
// The main window TForm1: a borderless window with its own title strip,
// the upper band (picture, function tabs, channel bar, link box, master
// volumes), the page area FormPageItem with the lock screen over it, and
// the graph column.  Every named control is registered in the binding
// table.  The navigation handlers live in Navigation, the shortcuts in
// KeyShortcuts, moving and resizing in WindowFrame.
//
// Minimum and first size: the design client size 1258 x 863 (compact: 805
// high), bounded by the available screen area so that the window always
// fits; below its natural size the page area scrolls (PageScrollArea) and
// a larger window gives its room to the graph.

#include "ui/shell/FrameGeometry.h"

#include <QRect>
#include <QStringList>
#include <QSet>
#include <QWidget>

#include <vector>

class ChannelPanels;
class ConnectionSettings;
class EditorContext;
class GraphArea;
class GraphImage;
class KeyShortcuts;
class LinkBox;
class LockScreen;
class Navigation;
class PageBuilder;
class QGroupBox;
class QScrollArea;
class QStackedWidget;
class TitleStrip;
class WindowFrame;

using PageFactory = QWidget* (*)(PageBuilder&, QWidget*);

// The nine pages of FormPageItem, by index.
std::vector<PageFactory> StandardPages();

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // With the standard pages.
    MainWindow(EditorContext& context, ChannelPanels& panels);
    MainWindow(EditorContext& context, ChannelPanels& panels, const std::vector<PageFactory>& pages,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Navigation& navigation() { return *m_navigation; }
    KeyShortcuts& shortcuts() { return *m_shortcuts; }
    GraphImage* graph() const;
    TitleStrip* titleStrip() const { return m_title; }
    LinkBox* linkBox() const { return m_linkBox; }
    LockScreen* lockScreen() const { return m_lock; }
    QStackedWidget* pages() const { return m_pages; }
    QScrollArea* pageScroll() const { return m_pageScroll; }
    ConnectionSettings& connection() { return *m_connection; }
    WindowFrame* frame() const { return m_frame; }

    // The compact layout for screens lower than 780 pixels.
    void applyScreenHeight(int screenHeight);
    bool compact() const { return m_compact; }

    bool shellMaximised() const { return m_maximised; }

    // Centres the window on its screen, inside the usable area.
    void placeOnScreen();
    // The guide in the language given (1 Chinese, 0 English), found beside
    // the program or in the installed documentation; empty when missing.
    static QString HelpFile(int languageFlag);
    static QString FindHelpFile(const QStringList& places, int languageFlag);
    static QString HelpFileName(int languageFlag);

public slots:
    void RzBmpButton1Click();  // maximise / restore (also MaxFormBtn)
    void RzBmpButton2Click();  // minimise
    void RzBmpButton3Click();  // close
    void MenuItem7Click();     // help
    void toggleCommandEntry();

signals:
    // The window was closed: the program ends.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildHiddenHelpers();
    void connectContext();
    void connectMenus();
    void layoutAreas();

    EditorContext& m_context;
    ChannelPanels& m_panels;
    Navigation* m_navigation = nullptr;
    KeyShortcuts* m_shortcuts = nullptr;
    WindowFrame* m_frame = nullptr;
    TitleStrip* m_title = nullptr;
    QGroupBox* m_band = nullptr;
    QGroupBox* m_pictureBox = nullptr;
    QStackedWidget* m_functionTabs = nullptr;
    QGroupBox* m_channelBar = nullptr;
    LinkBox* m_linkBox = nullptr;
    QGroupBox* m_volumes = nullptr;
    QGroupBox* m_main = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_pageScroll = nullptr;
    LockScreen* m_lock = nullptr;
    GraphArea* m_graphArea = nullptr;
    ConnectionSettings* m_connection = nullptr;
    bool m_compact = false;
    // Template modules whose controls show again at the next event-loop
    // pass: a change that did not come from a control (undo, a file, an
    // import, a review) touched them.
    QSet<int> m_modulesToShow;
    bool m_maximised = false;
    bool m_closing = false;
    bool m_placed = false;
    QRect m_normalGeometry;
};
