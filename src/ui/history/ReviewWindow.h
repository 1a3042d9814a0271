#pragma once
// "未发送的修改" / "Unsent changes": the pending changes whose value differs
// from the box after a read, one row each (name, value in the box, value in
// the PC, a tick, ticked), with "发送所选" / "Send chosen" and "放弃" /
// "Discard".  Closing the window answers nothing: the rows stay pending.

#include <QDialog>
#include <QList>

class EditorContext;
class QLabel;
class QPushButton;
class QTreeWidget;

class ReviewWindow : public QDialog {
    Q_OBJECT
public:
    ReviewWindow(EditorContext& context, QWidget* parent = nullptr);

    // Fills the rows from the pending list (every row ticked).
    void refill();
    void translate(int languageFlag);

    // The addresses of the rows, and of the ticked ones.
    QList<int> listed() const;
    QList<int> ticked() const;
    void setTicked(int address, bool on);

    QTreeWidget* list() const { return m_list; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* discardButton() const { return m_discard; }

    void sendChosen();
    void discardAll();

private:
    EditorContext& m_context;
    QLabel* m_intro = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_discard = nullptr;
};
