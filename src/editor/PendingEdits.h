#pragma once
// The pending list: changes for the box that have not reached it.
//
//   - a change of an origin that goes to the box (User, Undo, File, Import)
//     made while the link is not online (off line, searching, reading,
//     writing, waiting for a mode command) is kept here;
//   - when the link drops, the writes the box had not acknowledged
//     (ParameterWriter::unsentWrites) are kept too, unless a newer value of
//     that address is already here;
//   - one value per address, the newest wins; a value sent while online
//     replaces (removes) the pending one.
//
// The list keeps the PC's values itself: the next read overwrites the store
// with the box's values.  When a read of the box ends (the session goes
// online after ReadAll, ReloadAll, or ReloadHint for the hint modules), the
// entries the box already holds are dropped and, when any differs,
// reviewWanted() asks the windows to show them (differing()); they stay
// until the user sends or discards them.  After a download (DownloadAll,
// DownloadHint) the box holds the PC's store, and the entries that waited
// through it are written as they are.

#include "editor/ParameterEdit.h"
#include "link/LinkEvent.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class EditorContext;

class PendingEdits : public QObject {
    Q_OBJECT
public:
    struct Row {
        int address = 0;
        int box = 0;  // the value in the store (the box's after a read)
        int pc = 0;   // the value the PC wants
    };

    explicit PendingEdits(EditorContext& context, QObject* parent = nullptr);
    // The pending list of a context (a child of it), made on first use.
    static PendingEdits& of(EditorContext& context);

    int count() const { return int(m_values.size()); }
    bool contains(int address) const { return m_values.contains(address); }
    int value(int address) const { return m_values.value(address); }
    const QMap<int, int>& values() const { return m_values; }
    // "3 个修改未发送" / "3 unsent changes"; empty when nothing waits.
    QString countText(int languageFlag) const;
    static QString CountText(int count, int languageFlag);

    // The entries whose PC value differs from the store, ascending.
    QList<Row> differing() const;
    // Whether the review is due (a read ended with differing entries and the
    // user has not answered yet).
    bool reviewDue() const { return m_reviewDue; }

    // The user's word on the rows shown: the chosen ones go to the box as one
    // change of origin File (one undo step), every listed one leaves the list.
    void sendChosen(const QList<int>& chosen, const QList<int>& listed);
    // The user's word: the listed ones leave the list, nothing is sent.
    void discard(const QList<int>& listed);

    // Changes that reached the store outside applyEdit (a mode file loaded
    // off line).
    void noteStoreChanges(const QList<ParameterChange>& changes);

signals:
    void countChanged(int count);
    // A read ended and some entries differ from the box: show the review.
    void reviewWanted();

private:
    void onEdited(const QList<ParameterChange>& changes, EditOrigin origin);
    void onLinkEvent(LinkEvent event);
    void keep(int address, int value, bool newest);
    void drop(const QList<int>& addresses);
    void readEnded(bool hintOnly);
    void writeEnded();

    EditorContext& m_context;
    QMap<int, int> m_values;
    enum class Transfer { None, Read, HintRead, Write } m_transfer = Transfer::None;
    bool m_reviewDue = false;
};
