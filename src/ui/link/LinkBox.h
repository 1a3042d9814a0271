#pragma once
// The link box of the upper band (AdvGroupBox1): the link pictures
// (Image_Unlink, and Image_PCLink over it while the link is online), the
// link label (LinkLabel: one language as caption, the other in the Hint;
// its tooltip adds why the link is off line) and the link button pair
// (LinkBtn, UnLinkBtn).  The texts are the session's; the look is derived
// here from the link's phase: the label is lime and the connected picture
// shows while the link is established (the box's image read, through mode
// commands and downloads), silver otherwise; LinkBtn is the pressed one of
// the pair whenever the link is not off line.
//
// LinkBtn is the one button shown: while it is the pressed one (searching,
// reading, online) it reads "断开" / "Unlink" in orange and a click
// disconnects (as UnLinkBtn); otherwise it reads "联机" / "link" and a click
// starts a search.  UnLinkBtn is its hidden partner of the pair.

#include <QColor>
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

    // The texts from the session's indication (LinkLabelWindow), the looks
    // from its phase (Image_PCLink, the label colour, the button pair).
    void updateIndication();
    // How many changes wait to be sent (made off line or never acknowledged).
    void updatePendingCount();

    // Link label font colours.
    static QColor connectedColor() { return QColor(0, 255, 0); }     // lime
    static QColor unconnectedColor() { return QColor(192, 192, 192); } // silver

signals:
    // Double click on the connected picture: toggle the command entry.
    void commandEntryToggleRequested();

private slots:
    void LinkBtnClick();
    void UnLinkBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // LinkBtn is the pressed one of the pair: the link is not off line.
    bool onLinkButton() const;

    EditorContext& m_context;
    PaintedPicture* m_unlinked = nullptr;
    PaintedPicture* m_linked = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_pending = nullptr;  // "3 个修改未发送" / "3 unsent changes"; hidden when none
    FlatButton* m_linkBtn = nullptr;
    FlatButton* m_unlinkBtn = nullptr;
};
