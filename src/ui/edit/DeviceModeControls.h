#pragma once
// The box's own mode slots in the windows: three lists of mode names with
// their name fields and buttons, found by name.
//
//   SysModeBox  / PresetModeEdit  / SysLoadModeBtn  / SysSaveModeBtn    full modes (save panel)
//   SysMode2Box / PresetMode2Edit / SysLoad2ModeBtn / SysSave2ModeBtn   hint modes (hint page)
//   SysMode3Box / PresetMode3Edit / SysLoad3ModeBtn                     hint modes, recall only (AUX page)
//
// Choosing an entry puts its name into the name field and enables the save
// button next to it.  Recall and save ask first, then hand the command to
// the link.  While the box is not online a recall or save changes nothing
// and says so: a save could never be confirmed, and the list would show a
// name the box never got.  A confirmed save refills the lists of its family
// from the names, keeping the selection.

#include "link/ModeCommands.h"

#include <QObject>

class ChannelPanels;
class EditorContext;
class QComboBox;
class QLineEdit;
class QWidget;

class DeviceModeControls : public QObject {
    Q_OBJECT
public:
    explicit DeviceModeControls(ChannelPanels& panels, QObject* parent = nullptr);

    // SysModeBoxChange, SysMode2BoxChange, SysMode3BoxChange (by list index 0..2).
    void listChanged(int list);
    // SysLoadModeBtnClick / SysLoad2ModeBtnClick for the recall buttons.
    void recallClicked(int list);
    // The save buttons (lists 0 and 1).
    void saveClicked(int list);
    // A confirmed save: refill the family's lists, keeping the selection.
    void rebuildLists(bool hint);

private:
    struct Controls {
        QComboBox* list = nullptr;
        QLineEdit* name = nullptr;
        QWidget* recall = nullptr;
        QWidget* save = nullptr;
        ModeFamily family = ModeFamily::Full;
    };
    bool refuseOffline();
    static void fill(QComboBox* box, const QStringList& entries, int selected);

    EditorContext& m_context;
    Controls m_lists[3];
};
