#pragma once
// The save panel TForm5 ("保存面板" / "Save Panel"): the box's full modes
// (list bound to the current mode, name box, recall and save buttons) and
// the PC file manager of the ".Nddt" mode files (two-column list, name box,
// load and save buttons, delete in the list's context menu).  The controls
// are named and laid out here; the main window connects them.

#include "ui/panels/FloatingPanel.h"

class ChannelPanels;
class FlatButton;
class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;
class TypeBox;

class SavePanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit SavePanel(ChannelPanels& panels, QWidget* parent = nullptr);

    // The box's modes.
    TypeBox* modeBox() const { return m_modeBox; }            // SysModeBox
    QLineEdit* modeName() const { return m_modeName; }        // PresetModeEdit
    FlatButton* loadModeButton() const { return m_loadMode; } // SysLoadModeBtn
    FlatButton* saveModeButton() const { return m_saveMode; } // SysSaveModeBtn
    // The PC file manager.
    QTreeWidget* fileList() const { return m_fileList; }      // ValueListEditor1
    QLineEdit* fileName() const { return m_fileName; }        // FileEdit
    FlatButton* loadFileButton() const { return m_loadFile; } // RzBmpButton119
    FlatButton* saveFileButton() const { return m_saveFile; } // RzBmpButton120
    QMenu* deleteMenu() const { return m_deleteMenu; }        // DeletePopupMenu
    QAction* deleteAction() const { return m_delete; }        // MenuItem1

private:
    QWidget* deviceModes();
    QWidget* fileManager();

    ChannelPanels& m_panels;
    TypeBox* m_modeBox = nullptr;
    QLineEdit* m_modeName = nullptr;
    FlatButton* m_loadMode = nullptr;
    FlatButton* m_saveMode = nullptr;
    QTreeWidget* m_fileList = nullptr;
    QLineEdit* m_fileName = nullptr;
    FlatButton* m_loadFile = nullptr;
    FlatButton* m_saveFile = nullptr;
    QMenu* m_deleteMenu = nullptr;
    QAction* m_delete = nullptr;
};
