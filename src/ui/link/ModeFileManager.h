#pragma once
// One PC file manager of mode files: the two-column list (row number from
// "0", mode name), the name box, the load and save buttons and the delete
// command of the list's context menu, over the mode library of one kind.
//
//   kind 0 ".Nddt"  save panel: ValueListEditor1, FileEdit, MenuItem1, and
//                   the load/save pairs of the save panel and of page 7
//   kind 1 ".EQdt"  hint page:  ValueListEditor2, FileEdit2, MenuItem2,
//                   HintLoadPCBtn / HintSavetoPCBtn
//
// The list's tooltip names the folder the files are in.  Characters typed
// into the list are dropped (it cannot be edited by typing; the arrow keys
// still move through it).  A delete that leaves the file in place says so.
//
// Whole-device files also have "比较" / "Compare" in the list's menu: the
// compare window with the row's file against the box.  Loading a file is
// one step of the edit history (and, off line, its values wait in the
// pending list for the box).

#include "storage/ModeFile.h"

#include <QList>
#include <QObject>
#include <QPointer>

class EditorContext;
class QAbstractButton;
class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class ModeFileManager : public QObject {
    Q_OBJECT
public:
    ModeFileManager(EditorContext& context, ModeFileKind kind, QTreeWidget* list, QLineEdit* name,
                    QAction* remove, QObject* parent = nullptr);

    void addLoadButton(QAbstractButton* button);
    void addSaveButton(QAbstractButton* button);

    // ListModeFiles: reads the folder again, refills the list and puts the
    // current row's name into the name box.
    void refill();

    // The handlers.
    void rowClicked(QTreeWidgetItem* item);
    void saveClicked();   // RzBmpButton120Click / HintSavetoPCBtn
    void loadClicked();   // RzBmpButton119Click / HintLoadPCBtn
    void deleteClicked(); // MenuItem1Click / MenuItem2Click
    void compareClicked(); // CompareFileItem: the chosen file against the box

    QAction* compareAction() const { return m_compare; }

    QTreeWidget* list() const;
    QLineEdit* nameBox() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentName() const;

    EditorContext& m_context;
    ModeFileKind m_kind;
    QPointer<QTreeWidget> m_list;
    QPointer<QLineEdit> m_name;
    QAction* m_compare = nullptr;
};
