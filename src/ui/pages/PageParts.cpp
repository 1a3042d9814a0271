/*
 * Shared builders for the pages. They turn BarRow tables into BarSpecs and lay bar rows out so
 * that optional phase buttons line up. They also make the framed group boxes and the page columns.
 * Finally, they build a scrolled EQ band strip with two scroll buttons paired to it and an
 * optional column of row captions. Every control is made through the PageBuilder, whose binding
 * table and handlers the pages share.
 */
#include "ui/pages/PageParts.h"

#include "ui/binding/BandFamilies.h"
#include "ui/binding/ControlBinding.h"
#include "ui/edit/PanelHandlers.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayoutItem>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// The width of the blank space left in rows that have no phase button.
constexpr int kPhaseButtonWidth = 15;
} // namespace

// Replaces the last "Bar" in the name with "Pane". For example, "MicRmsLevelBar" gives
// "MicRmsLevelPane", and "BarBar" gives "BarPane". A name without "Bar" comes back unchanged.
QString PaneNameOf(const QString& barName)
{
    QString pane = barName;
    const int at = pane.lastIndexOf(QLatin1String("Bar"));
    if (at >= 0)
        pane.replace(at, 3, QStringLiteral("Pane"));
    return pane;
}

BarSpec BarSpecOf(int module, const BarRow& r, BarRole role)
{
    BarSpec s;
    s.module = module;
    s.slot = r.slot;
    s.bar = QString::fromLatin1(r.bar);
    // An explicit pane name wins over the derived one.
    s.pane = r.pane ? QString::fromLatin1(r.pane) : PaneNameOf(s.bar);
    s.zh = QString::fromUtf8(r.zh);
    s.en = QString::fromUtf8(r.en);
    s.max = r.max;
    s.kind = r.kind;
    s.role = role;
    // labelName is set only when the row names a caption label.
    if (r.label)
        s.labelName = QString::fromLatin1(r.label);
    return s;
}

// Adds one bar per row to the layout, with bars built at the given module and the default role.
void AddBarRows(PageBuilder& b, QWidget* parent, QBoxLayout* layout, int module, std::initializer_list<BarRow> rows)
{
    // Where some bars have a phase button, the others keep its place free so
    // that the panes line up.
    bool anyPhase = false;
    // One phase button in any row is enough to switch every row to the wrapped form below.
    for (const BarRow& r : rows)
        anyPhase = anyPhase || r.phase;
    for (const BarRow& r : rows) {
        const BarSpec s = BarSpecOf(module, r);
        if (!anyPhase) {
            layout->addWidget(b.bar(parent, s));
            continue;
        }
        auto* line = new QWidget(parent);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        // The bar gets stretch 1, so the phase button or the spacer stays at the right edge.
        l->addWidget(b.bar(line, s), 1);
        if (r.phase)
            l->addWidget(b.phaseButton(line, module, r.phaseSlot, QString::fromLatin1(r.phase)));
        else
            l->addSpacing(kPhaseButtonWidth);
        layout->addWidget(line);
    }
}

// Makes an untitled group with a vertical layout. The layout is returned through inner, which may
// be null.
QGroupBox* FrameGroup(QWidget* parent, QBoxLayout** inner)
{
    auto* g = new QGroupBox(parent);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(4);
    if (inner)
        *inner = l;
    return g;
}

QBoxLayout* PageColumn(QWidget* page)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(6);
    return l;
}

namespace {

// The captions "类型", "频率", "增益", "Q值" at the heights of the rows of the
// first band column, so that they line up with the strip beside them.
QWidget* ColumnCaptions(PageBuilder& b, QWidget* parent, QWidget* column, BandFamily family)
{
    // Looks up the family names. The type caption's control uses band number firstBand+1, while
    // the frequency, gain and Q controls use index 1. For example, a firstBand of 0 looks for
    // typeLabels[0] + "1".
    const BandFamilyNames& n = BandFamilyOf(family);
    const int first = n.firstBand + 1;
    struct Caption {
        QString control;
        const char* zh;
        const char* en;
    };
    const Caption captions[4] = {
        {QString::fromLatin1(n.typeLabels[0]) + QString::number(first), "类型", "Type"},
        {QString::fromLatin1(n.freEdit) + QString::number(1), "频率", "Freq"},
        {QString::fromLatin1(n.gainEdit) + QString::number(1), "增益", "Gain"},
        {QString::fromLatin1(n.qEdit) + QString::number(1), "Q值", "Q"},
    };
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    QLayout* rows = column->layout();
    l->setSpacing(rows->spacing());
    // Items that are not widgets (spacers, stretches, nested layouts) add nothing to the caption
    // column.
    for (int i = 0; i < rows->count(); ++i) {
        QWidget* w = rows->itemAt(i)->widget();
        if (!w)
            continue;
        const Caption* hit = nullptr;
        for (const Caption& c : captions)
            if (w->objectName() == c.control || w->findChild<QWidget*>(c.control, Qt::FindDirectChildrenOnly))
                hit = &c;
        const int height = w->sizeHint().height();
        auto* rowsBox = qobject_cast<QBoxLayout*>(rows);
        // The row's stretch is copied so that the caption column grows in step with the strip's
        // first column.
        const int stretch = rowsBox ? rowsBox->stretch(i) : 0;
        if (hit) {
            QLabel* label = b.label(box, QString::fromUtf8(hit->zh), QString::fromUtf8(hit->en));
            label->setFixedHeight(height);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->addWidget(label);
        } else if (stretch > 0) {
            l->addStretch(stretch);
        } else {
            l->addSpacing(height);
        }
    }
    // The caption column is fixed at 30 pixels wide.
    box->setFixedWidth(30);
    return box;
}

} // namespace

// Builds the strip of desc.bandCount bands, starting at the family's first band, inside a scroll
// area without scroll bars. The two buttons above the strip do the scrolling, and an optional
// caption column sits at its left.
QWidget* ScrolledBandStrip(PageBuilder& b, QWidget* parent, const StripSpec& desc)
{
    auto* w = new QWidget(parent);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);

    // The band strip in its scroll area; the buttons do the scrolling.
    auto* scroll = new QScrollArea(w);
    b.named(scroll, QString::fromLatin1(desc.scrollBox));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    QWidget* strip = b.bandStrip(scroll, desc.family, BandFamilyOf(desc.family).firstBand, desc.bandCount);
    strip->layout()->setSpacing(kScrolledStripSpacing);
    scroll->setWidget(strip);
    // The width fits visibleColumns columns and the gaps between them: N columns need N widths
    // plus N-1 spacings. The strip is therefore clipped beyond that point.
    scroll->setFixedWidth(desc.visibleColumns * (kBandColumnWidth + kScrolledStripSpacing) - kScrolledStripSpacing);

    // Scroll buttons: "EQ 1-10" pressed, the other one inactive and grey.
    auto* buttons = new QWidget(w);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(6);
    FlatButton* left = b.button(buttons, QString::fromLatin1(desc.leftButton), QString::fromLatin1(desc.leftCaption),
                                QString::fromLatin1(desc.leftCaption));
    FlatButton* right = b.button(buttons, QString::fromLatin1(desc.rightButton),
                                 QString::fromLatin1(desc.rightCaption), QString::fromLatin1(desc.rightCaption));
    for (FlatButton* button : {left, right}) {
        // Both captions are the same Latin text, so the buttons are marked as not bilingual.
        button->setProperty("bilingual", false);
        button->setFixedSize(90, 22);
        // Each button is paired with the scroll area, which ties both buttons to the area they
        // scroll.
        Props::SetPair(button, scroll);
    }
    left->setMarked(true);
    right->setInactive(true);
    // The right button starts grey, matching its inactive state, while the left button starts
    // marked.
    right->setCaptionColor(UiColors::TextInactive);
    QObject::connect(left, &FlatButton::clicked, &b.handlers(), &PanelHandlers::LeftAddBtnClick);
    QObject::connect(right, &FlatButton::clicked, &b.handlers(), &PanelHandlers::RightAddBtnClick);
    // The leading stretch pushes the two buttons to the right.
    bl->addStretch(1);
    bl->addWidget(left);
    bl->addWidget(right);
    outer->addWidget(buttons);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    // Captions are added only when requested and when the strip has at least one item. They follow
    // the strip's first item's widget.
    if (desc.columnCaptions && strip->layout()->count() > 0)
        body->addWidget(ColumnCaptions(b, w, strip->layout()->itemAt(0)->widget(), desc.family));
    body->addWidget(scroll);
    // The trailing stretch keeps the fixed-width scroll area at the left.
    body->addStretch(1);
    outer->addLayout(body, 1);
    return w;
}
