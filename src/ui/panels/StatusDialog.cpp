/*
 * Builds the floating status dialog and keeps it up to date: a link label and link-type label on
 * top, an LED-style progress bar, a reason line that stays hidden until one is set, and a fixed
 * advice line. The constructor fills the controls from a default-constructed StatusDialogValues.
 * Later, showValues() copies each new set of values in and shows or hides the window,
 * setLanguage() swaps the advice and the title, and setReason() lets the height grow to fit the
 * reason. Closing only hides the dialog, and the first show centres it on its screen once.
 */
#include "ui/panels/StatusDialog.h"

#include "common/BilingualTexts.h"
#include "common/Language.h"
#include "ui/panels/FloatingPanel.h"
#include "ui/widgets/Palette.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

// Both the window background and the progress bar's Window role use this colour, so the percentage
// plate blends into the dialog.
const QColor kSlate {0x32, 0x3A, 0x47};
const QColor kProgressOrange {255, 140, 0};
const QString kWarnChinese = Texts::StatusWait.chinese();
const QString kWarnEnglish = Texts::StatusWait.english();

// A label whose WindowText is white so it reads on the slate background; the object name is taken
// as Latin-1.
QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// The progress as a row of LED segments: lit orange up to the value, dark
// after it.  The percentage sits on a plate of the dialog's own slate in the
// middle of the bar, so that it reads the same over lit and dark segments.
class LedProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The segments are drawn inside this rectangle, inset one pixel on each side, so a
        // one-pixel ring of the Base fill stays round them.
        const QRect r = rect().adjusted(1, 1, -1, -1);
        p.fillRect(rect(), palette().color(QPalette::Base));
        constexpr int kSegment = 6;
        constexpr int kGap = 2;
        const int span = maximum() - minimum();
        // The lit width is the value's share of the inner width. For example, with value 50 of
        // 0..100 and r.width() 198, lit is 99. The qint64 product keeps wide bars from
        // overflowing, and an empty range lights nothing.
        const int lit = span > 0 ? int((r.width() * qint64(value() - minimum())) / span) : 0;
        // Segments are 6 pixels wide with a 2-pixel gap, and only whole segments are drawn. With
        // r.left() 1 and r.width() 198, x runs 1, 9, …, 193 (193+6 = 199 = r.right()+1), which
        // gives 25 segments.
        for (int x = r.left(); x + kSegment <= r.right() + 1; x += kSegment + kGap) {
            // A segment lights only when its whole width fits within lit. With lit 99 that means
            // x+6 <= 100, so the 12 segments from x = 1 to 89 are lit.
            const bool on = x + kSegment <= r.left() + lit;
            p.fillRect(QRect(x, r.top() + 1, kSegment, r.height() - 2),
                       on ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base).lighter(160));
        }
        // text() is the bar's formatted percentage; when it is empty, no plate is drawn.
        const QString label = text();
        if (label.isEmpty())
            return;
        const QFontMetrics fm(font());
        // The plate is 10 pixels wider than the text, about 5 on each side, and is centred
        // horizontally over the full rect.
        const int plateWidth = fm.horizontalAdvance(label) + 10;
        const QRect plate(rect().center().x() - plateWidth / 2 + 1, r.top(), plateWidth, r.height());
        p.fillRect(plate, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(plate, Qt::AlignCenter, label);
    }
};

} // namespace

// The flags give a title bar with a system menu and a close button only, and keep the dialog above
// other windows.
StatusDialog::StatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(Texts::StatusCaption.chinese());
    // The dialog is non-modal, so the main window stays usable while it floats.
    setModal(false);
    FloatingPanel::ApplyWindowColors(this, kSlate);

    // A default-constructed set of values supplies the initial texts and progress.
    const StatusDialogValues design;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(10);
    auto* top = new QHBoxLayout;
    m_link = WhiteLabel(this, "LinkLabel", design.linkLabel);
    m_linkType = WhiteLabel(this, "ComLabel", design.linkTypeLabel);
    // Wide enough for "Network" and the longer serial port names.
    m_linkType->setMinimumWidth(120);
    m_linkType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_link, 1);
    top->addWidget(m_linkType);
    l->addLayout(top);

    m_progress = new LedProgressBar(this);
    m_progress->setObjectName(QStringLiteral("RzProgressStatus1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(design.progress);
    m_progress->setFixedHeight(18);
    // These are the palette roles LedProgressBar paints with: Highlight for lit segments, Base for
    // the background and unlit segments, Window for the plate and Text for the percentage.
    QPalette p = m_progress->palette();
    p.setColor(QPalette::Highlight, kProgressOrange);
    p.setColor(QPalette::Window, kSlate);
    p.setColor(QPalette::Base, UiColors::Field);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::HighlightedText, Qt::white);
    m_progress->setPalette(p);
    l->addWidget(m_progress);

    m_reason = WhiteLabel(this, "ReasonLabel", QString());
    m_reason->setWordWrap(true);
    m_reason->hide();
    l->addWidget(m_reason);

    m_warn = WhiteLabel(this, "WarnLabel", kWarnChinese);
    l->addWidget(m_warn);
    // The width stays fixed; only setReason() changes the height later.
    setFixedSize(380, 130);
}

void StatusDialog::showValues(const StatusDialogValues& values)
{
    m_link->setText(values.linkLabel);
    m_linkType->setText(values.linkTypeLabel);
    // The progress is clamped to the bar's 0..100 range, so 130 shows as 100 and -5 as 0.
    m_progress->setValue(qBound(0, values.progress, 100));
    if (values.visible) {
        // Always on top: raised when it comes up, not at every tick.
        if (!isVisible()) {
            show();
            raise();
        }
    } else {
        hide();
    }
}

void StatusDialog::setLanguage(int languageFlag)
{
    m_warn->setText(Pick(languageFlag, kWarnChinese, kWarnEnglish));
    setWindowTitle(Texts::StatusCaption.pick(languageFlag));
}

void StatusDialog::setReason(const QString& reason)
{
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    m_reason->setAccessibleDescription(reason);
    // Room for the reason's lines, the fixed height again without it.
    setFixedHeight(std::max(130, layout()->totalHeightForWidth(width())));
}

// Ignoring the event stops the close, and the dialog just hides. The owner can bring it back
// through showValues().
void StatusDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void StatusDialog::showEvent(QShowEvent* event)
{
    // Only the first show centres the dialog. Later shows leave it wherever it was moved.
    if (!m_placed) {
        m_placed = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
