/*
 * Builds the link group box and keeps it in step with the link session: the two pictures, the bold
 * link label, the link button pair and an orange count of unsent changes. The constructor names
 * its children through the page builder and connects the session's indication and phase signals
 * and the language signal to updateIndication. It connects the pending-edit count and the language
 * signal to updatePendingCount. It then runs both once, so the first state shows before any signal
 * arrives. resizeEvent lays the children out by hand.
 */
#include "ui/link/LinkBox.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "editor/PendingEdits.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/widgets/PaintedPicture.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"

#include <QLabel>

#include <algorithm>

LinkBox::LinkBox(ChannelPanels& panels, QWidget* parent) : QGroupBox(parent), m_context(panels.context())
{
    PageBuilder& b = panels.builder();
    b.named(this, QStringLiteral("AdvGroupBox1"));
    m_unlinked = new PaintedPicture(PaintedPicture::Kind::Unlinked, this);
    b.named(m_unlinked, QStringLiteral("Image_Unlink"));
    m_linked = new PaintedPicture(PaintedPicture::Kind::Linked, this);
    b.named(m_linked, QStringLiteral("Image_PCLink"));
    // The box starts with the unconnected look; updateIndication at the end of the constructor
    // sets the real visibility.
    m_linked->hide();
    connect(m_linked, &PaintedPicture::doubleClicked, this, &LinkBox::commandEntryToggleRequested);

    m_label = new QLabel(this);
    b.named(m_label, QStringLiteral("LinkLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);

    // These design captions are overwritten by updateIndication according to the phase.
    m_linkBtn = b.button(this, QStringLiteral("LinkBtn"), QStringLiteral("联机"), QStringLiteral("link"));
    m_unlinkBtn = b.button(this, QStringLiteral("UnLinkBtn"), QStringLiteral("断开"), QStringLiteral("Unlink"));
    m_unlinkBtn->hide();
    connect(m_linkBtn, &FlatButton::clicked, this, &LinkBox::LinkBtnClick);
    connect(m_unlinkBtn, &FlatButton::clicked, this, &LinkBox::UnLinkBtnClick);

    connect(&m_context, &EditorContext::linkIndicationChanged, this, &LinkBox::updateIndication);
    connect(&m_context, &EditorContext::linkPhaseChanged, this, &LinkBox::updateIndication);
    connect(&m_context, &EditorContext::languageChanged, this, &LinkBox::updateIndication);

    m_pending = new QLabel(this);
    m_pending->setObjectName(QStringLiteral("PendingLabel"));
    m_pending->setAlignment(Qt::AlignCenter);
    QPalette pendingPalette = m_pending->palette();
    pendingPalette.setColor(QPalette::WindowText, QColor(243, 152, 0));
    m_pending->setPalette(pendingPalette);
    // The label stays hidden while the count text is empty.
    m_pending->hide();
    connect(&PendingEdits::of(m_context), &PendingEdits::countChanged, this, &LinkBox::updatePendingCount);
    connect(&m_context, &EditorContext::languageChanged, this, &LinkBox::updatePendingCount);
    updateIndication();
    updatePendingCount();
}

void LinkBox::updatePendingCount()
{
    const QString text = PendingEdits::of(m_context).countText(m_context.languageFlag());
    m_pending->setText(text);
    m_pending->setAccessibleName(text);
    m_pending->setVisible(!text.isEmpty());
}

void LinkBox::resizeEvent(QResizeEvent*)
{
    const int w = width();
    // For a height of 150, the picture is 66 high, the label sits at y 76, the buttons at 102 and
    // the pending line at 129. Heights under 114 keep the picture at 30, and the rows below it
    // then run past the bottom.
    const int pictureHeight = std::max(30, height() - 84);
    m_unlinked->setGeometry(8, 8, w - 16, pictureHeight);
    m_linked->setGeometry(8, 8, w - 16, pictureHeight);
    m_label->setGeometry(4, 10 + pictureHeight, w - 8, 20);
    // Both buttons share one centred spot, 90 wide (x 55 for a width of 200), since only LinkBtn
    // is shown.
    m_linkBtn->setGeometry((w - 90) / 2, 36 + pictureHeight, 90, 26);
    m_unlinkBtn->setGeometry((w - 90) / 2, 36 + pictureHeight, 90, 26);
    m_pending->setGeometry(4, 63 + pictureHeight, w - 8, 18);
}

void LinkBox::updateIndication()
{
    const LinkIndication& ind = m_context.session().indication();
    const int lang = m_context.languageFlag();
    m_label->setText(ind.caption(lang));
    Props::SetHint(m_label, ind.hint(lang));
    // The tooltip also says why the link is off line, when it is known.
    const QString reason = ind.reason(lang);
    // The tooltip joins hint and reason with a newline; the accessible description gets the reason
    // alone, which is empty when no reason is known.
    m_label->setToolTip(reason.isEmpty() ? ind.hint(lang) : ind.hint(lang) + u'\n' + reason);
    m_label->setAccessibleDescription(reason);
    // Colour and pictures follow established(), while the button follows the phase, so during a
    // search the button reads Unlink but the label stays silver.
    const bool connected = m_context.session().established();
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, connected ? connectedColor() : unconnectedColor());
    m_label->setPalette(pal);
    m_linked->setVisible(connected);
    m_unlinked->setVisible(!connected);

    // Link button pair (group 20).
    const bool onLink = onLinkButton();
    m_linkBtn->setMarked(onLink);
    m_unlinkBtn->setMarked(!onLink);
    const BilingualText& text = onLink ? Texts::LinkButtonUnlink : Texts::LinkButtonLink;
    m_linkBtn->setText(text.pick(lang));
    // The Hint holds the other language, as on the other switchable captions.
    Props::SetHint(m_linkBtn, text.other(lang));
    // "断开" in orange; "联机" in the plain caption colour (black on the
    // original light button, the light text colour on our dark face).
    if (onLink)
        m_linkBtn->setCaptionColor(QColor(243, 152, 0));
    else
        m_linkBtn->resetCaptionColor();
}

bool LinkBox::onLinkButton() const { return m_context.session().phase() != LinkPhase::Offline; }

void LinkBox::LinkBtnClick()
{
    // The one visible button toggles: not off line means unlink, otherwise link.
    m_context.session().LinkBtnClick(onLinkButton() ? LinkButton::UnLink : LinkButton::Link);
}

// The hidden partner only ever unlinks.
void LinkBox::UnLinkBtnClick() { m_context.session().LinkBtnClick(LinkButton::UnLink); }
