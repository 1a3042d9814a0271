// The channel bar (AdvGroupBox3): the 13 channel buttons and the three pane
// buttons of the floating panels.  Each button carries its name and a small
// picture on its face; the caption labels stay as the named holders of the
// names, without a height of their own.

#include "ui/binding/ChannelPanels.h"
#include "ui/widgets/PaintedPicture.h"
#include "ui/shell/Navigation.h"
#include "ui/binding/Props.h"
#include "ui/shell/UpperBand.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QGroupBox>
#include <QLabel>
#include <QGridLayout>
#include <QPainter>

namespace {

struct ChannelButton {
    const char* button;
    const char* label;       // caption label text (nullptr: none)
    const char* labelName;
    const char* caption;     // button caption
    bool visible;
    Glyph glyph;
};

constexpr QSize kButtonSize {56, 42};
constexpr QSize kButtonLeast {42, 36};

// A channel or pane button: its picture over its name (the caption where
// it has one, else the name of its label).
class NamedButton : public FlatButton {
public:
    NamedButton(const QString& caption, const QString& name, Glyph glyph, QWidget* parent)
        : FlatButton(caption, parent), m_name(name), m_glyph(glyph)
    {
        setMinimumSize(kButtonLeast);
        setMaximumSize(kButtonSize);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return kButtonSize; }
    QSize minimumSizeHint() const override { return kButtonLeast; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isMarked();
        QColor face = on ? UiColors::ButtonMarked : UiColors::ButtonFace;
        if (isDown())
            face = face.darker(130);
        else if (underMouse() && isEnabled())
            face = face.lighter(115);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient shade(r.topLeft(), r.bottomLeft());
        shade.setColorAt(0, face.lighter(118));
        shade.setColorAt(1, face.darker(112));
        p.setPen(on ? UiColors::Accent : QColor(90, 92, 100));
        p.setBrush(shade);
        p.drawRoundedRect(r, 4, 4);
        QColor ink = on ? UiColors::Accent : UiColors::Text;
        if (!isEnabled())
            ink = ink.darker(160);
        const double h = height();
        PaintGlyph(p, QRectF(0, 3, width(), h * 0.42), m_glyph, ink);
        QFont f = font();
        f.setPixelSize(10);
        f.setBold(on);
        p.setFont(f);
        p.setPen(ink);
        const QString name = text().isEmpty() ? m_name : text();
        const QRectF textRect(1, h * 0.48, width() - 2, h * 0.52 - 2);
        p.drawText(textRect, Qt::AlignCenter,
                   QFontMetrics(f).elidedText(name, Qt::ElideRight, int(textRect.width())));
    }

private:
    QString m_name;
    Glyph m_glyph;
};

// By PanelTab.
// clang-format off
const ChannelButton kChannels[13] = {
    {"FormMusTabBtn",  "MUSIC",  "FormMusTabLabel",  "", true,  Glyph::Music},
    {"FormDYNBtn",     "DEQ",    "FormDYNLabel",     "", false, Glyph::DynamicEq},
    {"FormMICATabBtn", "MIC",    "FormMICATabLabel", "", true,  Glyph::Mic},
    {"FormMICBTabBtn", "MIC2",   "FormMICBTabLabel", "", false, Glyph::Mic},
    {"FormEFFTabBtn",  "EFFECT", "FormEFFTabLabel",  "", true,  Glyph::Effect},
    {"FormMAINTabBtn", "MAIN",   "FormMAINTabLabel", "", true,  Glyph::Speaker},
    {"FormSURTabBtn",  "SUR",    "FormSURTabLabel",  "", false, Glyph::Speaker},
    {"FormCENTabBtn",  "C/S",    "FormCENTabLabel",  "", true,  Glyph::Speaker},
    {"FormSUBTabBtn",  "SUB",    "FormSUBTabLabel",  "", true,  Glyph::Sub},
    {"FormHintTabBtn", "Hint",   "FormHintTabLabel", "", false, Glyph::Hint},
    {"FormRECTabBtn",  "REC",    "FormRECTabLabel",  "", false, Glyph::Rec},
    {"FormAUXTabBtn",  nullptr,  nullptr,            "高低音", false, Glyph::Aux},
    {"HintAuxBtn",     "AUX",    "HintAuxLabel",     "", false, Glyph::Aux},
};
// clang-format on

} // namespace

QGroupBox* BuildChannelBar(ChannelPanels& panels, Navigation& nav, QWidget* parent)
{
    PageBuilder& b = panels.builder();
    ControlBindingTable& t = panels.table();
    QGroupBox* bar = b.group(parent, QString(), QString(), QStringLiteral("AdvGroupBox3"));
    // Labels in row 1 (no height) over their buttons in row 2; a hidden
    // button and its hidden label leave no gap (the command line and the
    // system panel show and hide them one by one).
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    for (int tab = 0; tab < 13; ++tab) {
        const ChannelButton& c = kChannels[tab];
        QLabel* label = nullptr;
        if (c.label)
            label = b.label(bar, QString::fromLatin1(c.label), QString::fromLatin1(c.label),
                            QString::fromLatin1(c.labelName));
        const QString caption = QString::fromUtf8(c.caption);
        auto* button = new NamedButton(caption, c.label ? QString::fromLatin1(c.label) : caption, c.glyph, bar);
        Props::SetHint(button, tab == 11 ? QStringLiteral("Bass/Treble") : caption);
        button->setProperty("bilingual", true);
        b.named(button, QString::fromLatin1(c.button));
        Props::SetTag(button, tab);
        t.tabButtons[size_t(tab)] = button;
        QObject::connect(button, &FlatButton::clicked, &nav, &Navigation::FormMusTabBtnClick);
        button->setVisible(c.visible);
        if (label) {
            label->setFixedSize(0, 0);
            label->setVisible(c.visible);
            grid->addWidget(label, 1, tab, Qt::AlignHCenter);
        }
        grid->addWidget(button, 2, tab);
    }
    grid->setColumnStretch(13, 1);
    grid->setRowStretch(0, 1);  // rows 1 and 2 in the middle
    grid->setRowStretch(3, 1);

    struct PaneDef {
        const char* name;
        const char* caption;
        void (Navigation::*handler)();
        Glyph glyph;
    };
    const PaneDef panes[3] = {{"PaneSysBtn", "SYS", &Navigation::PaneSysBtnClick, Glyph::System},
                              {"PaneSaveBtn", "SAVE", &Navigation::PaneSaveBtnClick, Glyph::Save},
                              {"PaneInputBtn", "INPUT", &Navigation::PaneInputBtnClick, Glyph::Input}};
    for (const PaneDef& p : panes) {
        // The caption stays the button's text (the language switch and the
        // tests read it); the face paints it under the picture.
        auto* pane = new NamedButton(QString::fromLatin1(p.caption), QString::fromLatin1(p.caption), p.glyph, bar);
        Props::SetHint(pane, QString::fromLatin1(p.caption));
        pane->setProperty("bilingual", true);
        b.named(pane, QString::fromLatin1(p.name));
        QObject::connect(pane, &FlatButton::clicked, &nav, p.handler);
        grid->addWidget(pane, 2, 14 + int(&p - panes));
    }
    grid->setHorizontalSpacing(4);
    return bar;
}
