#pragma once
// The link box of the upper band (AdvGroupBox1): the link pictures
// (Image_Unlink, and Image_PCLink over it while the link is online), the
// link label (LinkLabel: one language as caption, the other in the Hint,
// silver or lime; its tooltip adds why the link is off line) and the link button pair (LinkBtn, UnLinkBtn).  All of it
// follows the session's indication.
//
// LinkBtn is the one button shown: while the session stands on LinkBtn
// (searching, reading, online) it reads "断开" / "Unlink" in orange and a
// click disconnects (as UnLinkBtn); otherwise it reads "联机" / "link" and
// a click starts a search.  UnLinkBtn is its hidden partner of the pair.

#include <QGroupBox>

class ChannelPanels;
class EditorContext;
class FlatButton;
class PaintedPicture;
class QLabel;

class LinkBox : public QGroupBox {
    Q_OBJECT
public:
    LinkBox(ChannelPanels& panels, QWidget* parent = nullptr);

    // The texts and looks from the session's indication (LinkLabelWindow,
    // Image_PCLink, the link button pair).
    void updateIndication();

signals:
    // Double click on the connected picture: toggle the command entry.
    void commandEntryToggleRequested();

private slots:
    void LinkBtnClick();
    void UnLinkBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    EditorContext& m_context;
    PaintedPicture* m_unlinked = nullptr;
    PaintedPicture* m_linked = nullptr;
    QLabel* m_label = nullptr;
    FlatButton* m_linkBtn = nullptr;
    FlatButton* m_unlinkBtn = nullptr;
};
