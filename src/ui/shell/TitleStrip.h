#pragma once
// The title strip of the borderless main window: the logo (LogImage3), the
// model caption (RzLabel9), the hidden command entry (SysLogoLabel,
// SysLogoEdit), the menu buttons (AdvGroupBox31: RzToolButton1..4) with
// their pop-up menus, the Edit menu (undo and redo, EditMenuBtn), and the
// window buttons (RzBmpButton2 minimise, RzBmpButton1 maximise, MaxFormBtn
// restore, RzBmpButton3 close).  The strip keeps the windows' side of the
// edit history (HistoryUi): its undo and redo keys work anywhere in the
// window, and "与设备比较…" / "Compare with box…" in the device menu opens
// the compare window.

#include <QWidget>

class ChannelPanels;
class FlatButton;
class HistoryUi;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;

class TitleStrip : public QWidget {
    Q_OBJECT
public:
    TitleStrip(ChannelPanels& panels, QWidget* parent = nullptr);

    // Menus (popped up at the cursor by their buttons).
    QMenu* languageMenu() const { return m_language; }   // YuYOutPopupMenu
    QMenu* deviceMenu() const { return m_device; }       // SheBPopupMenu
    QMenu* controlMenu() const { return m_control; }     // CTRLBOutPopupMenu
    QMenu* auxMenu() const { return m_aux; }             // AuxPopupMenu
    QMenu* editMenu() const { return m_edit; }           // EditPopupMenu
    HistoryUi& history() const { return *m_history; }

    QAction* chinese = nullptr;     // ChBtn, Tag 1
    QAction* english = nullptr;     // EnBtn, Tag 0
    QAction* link = nullptr;        // MenuItem3
    QAction* unlink = nullptr;      // MenuItem4
    QAction* connection = nullptr;  // connection settings (page 7)
    QAction* compare = nullptr;     // CompareItem: compare with box
    QAction* undo = nullptr;        // UndoItem (Ctrl+Z)
    QAction* redo = nullptr;        // RedoItem (Ctrl+Y, Ctrl+Shift+Z)
    QAction* exit = nullptr;        // MenuItem6
    QAction* volumePanel = nullptr; // VolPanelBtn
    QAction* systemPanel = nullptr; // SysPanelBtn
    QAction* auxiliary = nullptr;   // MenuItem8
    QAction* help = nullptr;        // MenuItem7

    FlatButton* minimiseButton = nullptr;  // RzBmpButton2
    FlatButton* maximiseButton = nullptr;  // RzBmpButton1
    FlatButton* restoreButton = nullptr;   // MaxFormBtn
    FlatButton* closeButton = nullptr;     // RzBmpButton3
    QLabel* commandLabel = nullptr;        // SysLogoLabel
    QLineEdit* commandEdit = nullptr;      // SysLogoEdit

    // Shows the maximise or the restore button.
    void setMaximised(bool on);
    // Bilingual texts of the menu items for the language in force.
    void translate(int languageFlag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMenu* menu(const QString& name);
    QAction* item(QMenu* m, const QString& name, const QString& zh, const QString& en);

    ChannelPanels& m_panels;
    QWidget* m_logo = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* m_menuButtons = nullptr;
    QMenu* m_language = nullptr;
    QMenu* m_device = nullptr;
    QMenu* m_control = nullptr;
    QMenu* m_aux = nullptr;
    QMenu* m_edit = nullptr;
    FlatButton* m_editButton = nullptr;
    HistoryUi* m_history = nullptr;
};
