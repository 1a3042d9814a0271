// Page 0 "音乐": the music input (module 0): input source buttons, input
// gain, pitch shift, the two crossovers and the 15 EQ bands in a scrolled
// strip.  The EQ bypass (slot 9), the link (8), the modes (85, 86), the
// output links (89, 90) and the second high-pass (91, 92) live elsewhere.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include "common/BilingualTexts.h"
#include "model/ValueScales.h"

#include "ui/binding/ControlBinding.h"
#include "ui/edit/PanelHandlers.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>

namespace {

// The module number used by every control on this page.
constexpr int kMusic = 0;

// The loop below reads indices 0 to 5, so this table must have at least six entries.
constexpr const auto& kInputButtons = Texts::InputSourceButtons;

// Builds the input frame: six fixed-size source buttons named InputBtn1 to InputBtn6. A hidden
// combo box at slot 88 holds the chosen source.
QWidget* InputGroup(PageBuilder& b, QWidget* page)
{
    QGroupBox* g = b.group(page, QStringLiteral("输入模式"), QStringLiteral("Input"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(6);
    ControlBindingTable& t = b.table();
    // For example, i = 0 gives "InputBtn1" with Tag 0, stored at inputButtons[0].
    for (int i = 0; i < 6; ++i) {
        FlatButton* button = b.button(g, QStringLiteral("InputBtn%1").arg(i + 1), QString::fromUtf8(kInputButtons[i].zh),
                                      QString::fromUtf8(kInputButtons[i].en));
        Props::SetTag(button, i);
        button->setFixedSize(64, 24);
        t.inputButtons[size_t(i)] = button;
        // All six buttons go to the same handler slot; only their Tag tells them apart.
        QObject::connect(button, &FlatButton::clicked, &b.handlers(), &PanelHandlers::InputBtn1Click);
        l->addWidget(button);
    }
    l->addStretch(1);

    // The source itself is held by a hidden combo box.
    BoxSpec s;
    s.module = kMusic;
    s.slot = 88;
    s.box = QStringLiteral("SysInputBox");
    // Items follow the order of kInputSourceNames, so a combo index equals a source index.
    for (const BilingualName& source : kInputSourceNames)
        s.items << QString::fromUtf8(source.chinese);
    s.role = BoxRole::Send;
    QWidget* hidden = b.box(g, s);
    // The table's inputBox, when it is set, is hidden along with the widget returned by box(), so
    // neither appears.
    if (t.inputBox)
        t.inputBox->hide();
    hidden->hide();
    // The hidden box still lives in the group, but a layout gives no space to hidden widgets.
    l->addWidget(hidden);
    return g;
}

// Builds the level frame: the gain bar at slot 0, the pitch switch at slot 2, and the pitch bar at
// slot 3.
QWidget* LevelGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    AddBarRows(b, g, l, kMusic,
               {{0, "MusGain1Bar", "输入增益", "Input Gain", 40, 22, -1, nullptr, "MusGain1Edit"}});
    BoxSpec pitch;
    pitch.module = kMusic;
    pitch.slot = 2;
    pitch.box = QStringLiteral("MusPitchSW");
    pitch.button = QStringLiteral("MusPitchSWBtn");
    pitch.zh = QStringLiteral("变调启动");
    pitch.en = QStringLiteral("Tone Enable");
    pitch.items = {QStringLiteral("OFF"), QStringLiteral("ON")};
    pitch.role = BoxRole::Send;
    l->addWidget(b.box(g, pitch));
    AddBarRows(b, g, l, kMusic, {{3, "MusPitchBar", "变调", "Tone Control", 14, 21}});
    l->addStretch(1);
    return g;
}

// Stacks the high-pass crossover (slot 4) above the low-pass crossover (slot 6).
QWidget* CrossoverGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    l->addWidget(b.crossover(g, kMusic, 4, true, QStringLiteral("MusHPTypeBox"), QStringLiteral("MusHPTypeBoxBtn"),
                             QStringLiteral("MusHPFREBar"), QStringLiteral("MusHPFREPane")));
    l->addWidget(b.crossover(g, kMusic, 6, false, QStringLiteral("MusLPTypeBox"), QStringLiteral("MusLPTypeBoxBtn"),
                             QStringLiteral("MusLPFREBar"), QStringLiteral("MusLPFREPane")));
    l->addStretch(1);
    return g;
}

} // namespace

// Shows the input row first, then the level and crossover frames as equal halves. Below them is a
// strip of 15 EQ bands with 10 visible at a time and the caption column turned on.
QWidget* BuildMusicPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("MusicPage"));
    QBoxLayout* l = PageColumn(page);
    l->addWidget(InputGroup(b, page));
    auto* settings = new QHBoxLayout;
    settings->setSpacing(6);
    settings->addWidget(LevelGroup(b, page), 1);
    settings->addWidget(CrossoverGroup(b, page), 1);
    l->addLayout(settings);
    l->addWidget(ScrolledBandStrip(b, page,
                                   {BandFamily::Music, 15, "MusScrollBox", "LeftAddBtn", "EQ 1-10", "RightAddBtn",
                                    "EQ 11-15", 10, true}),
                 1);
    return page;
}
