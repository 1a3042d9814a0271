// Page 3 "主输出": the output channels, shown through the template module 8
// (main, surround, centre and sub outputs all use it).  Mix levels with
// their phase buttons, left and right delay, output levels with mute
// buttons, limiter, crossovers, the left/right link box and the ten EQ
// bands in a scrolled strip.  The right-channel delay and level are bound
// at modules 10 and 14; the view refresh re-tags them for the group shown.

#include "ui/pages/Pages.h"
#include "ui/pages/PageParts.h"
#include "ui/pages/StripFit.h"

#include "ui/binding/ControlBinding.h"
#include "ui/binding/PageBuilder.h"
#include "ui/edit/PanelHandlers.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kOut = 8;           // template module of the outputs
constexpr int kMainRight = 10;    // right-channel delay and level: main pair
constexpr int kSurRight = 14;     // ... and surround pair
constexpr int kBandCount = 10;
constexpr int kVisibleColumns = 7;
constexpr int kColumnWidth = 62;
constexpr int kColumnSpacing = 4;

using Row = BarRow;  // every bar row names its pane; some name their caption label

// Mix levels.
constexpr Row kDryMix[2] = {
    {0, "MainMusLevelBar", "音乐电平", "Music Level", 200, 8, 1, "MainMusPhaseBtn", "MainMusLevelPane", nullptr},
    {2, "MainMicLevelBar", "麦克风电平", "Mic Level", 200, 8, 3, "MainMicPhaseBtn", "MainMicLevelPane", nullptr},
};
constexpr Row kEffectMix[2] = {
    {4, "MainEchoALevelBar", "回声电平", "Echo Level", 200, 8, 5, "MainEchoAPhaseBtn", "MainEchoALevelPane", nullptr},
    {8, "MainRvbLevelBar", "混响电平", "Rvb Level", 200, 8, 9, "MainRvbPhaseBtn", "MainRvbLevelPane", nullptr},
};
constexpr Row kLimiter[4] = {
    {12, "MainRmsLevelBar", "压限启动电平", "Limit Level", 34, 14, -1, nullptr, "MainRmsLevelPane", nullptr},
    {13, "MainRmsAttackBar", "压限启动时间", "Attack Time", 19, 17, -1, nullptr, "MainRmsAttackPane", nullptr},
    {14, "MainRmsReleaseBar", "压限释放时间", "Release Time", 7, 16, -1, nullptr, "MainRmsReleasePane", nullptr},
    {15, "MainRmsRatioBar", "压缩比例", "Ratio", 40, 15, -1, nullptr, "MainRmsRatioPane", nullptr},
};


// A bar row, with its phase button at the end when it has one.
QWidget* AddRow(PageBuilder& b, QWidget* parent, QBoxLayout* l, const Row& r, BarRole role = BarRole::Value,
                int module = kOut)
{
    QWidget* w = b.bar(parent, BarSpecOf(module, r, role));
    if (r.phase)
        static_cast<QBoxLayout*>(w->layout())->addWidget(b.phaseButton(w, kOut, r.phaseSlot, QString::fromLatin1(r.phase)));
    l->addWidget(w);
    return w;
}

QGroupBox* Group(PageBuilder& b, QWidget* parent, const char* zh, const char* en, const char* name, QBoxLayout** inner)
{
    QGroupBox* g = b.group(parent, QString::fromUtf8(zh), QString::fromUtf8(en), QString::fromLatin1(name));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(3);
    *inner = l;
    return g;
}

// Binds the right-channel bar and pane of `slot`, built at the main pair, a
// second time at the surround pair.
void BindAlsoAtSurround(PageBuilder& b, int slot)
{
    ControlBindingTable& t = b.table();
    const BindingEntry main = t.entry(kMainRight, slot);
    t.setPrimary(kSurRight, slot, main.primary);
    t.setPane(kSurRight, slot, main.pane);
}

// An output level bar with its mute button: the button remembers the level
// (its Tag) and finds the bar through its Pair.
void AddLevel(PageBuilder& b, QWidget* parent, QBoxLayout* l, const Row& r, int module, const char* mute)
{
    QWidget* w = AddRow(b, parent, l, r, BarRole::OutputLevel, module);
    QWidget* bar = b.table().entry(module, r.slot).primary;
    FlatButton* m = b.button(w, QString::fromLatin1(mute), QStringLiteral("静音"), QStringLiteral("Mute"));
    m->setFixedSize(44, 20);
    Props::SetTag(m, 0);
    Props::SetPair(m, bar);
    Props::SetPair(bar, m);
    QObject::connect(m, &FlatButton::clicked, &b.handlers(), &PanelHandlers::OutMuteBtnClick);
    static_cast<QBoxLayout*>(w->layout())->addWidget(m);
}

QWidget* MixAndCrossovers(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = Group(b, page, "分频", "Crossover", "OutLHPGroup", &l);
    for (const Row& r : kDryMix)
        AddRow(b, g, l, r);
    l->addWidget(b.crossover(g, kOut, 16, true, QStringLiteral("MainHPTypeBox"), QStringLiteral("MainHPTypeBoxBtn"),
                             QStringLiteral("MainMusHPFreBar"), QStringLiteral("MainMusHPFrePane")));
    l->addWidget(b.crossover(g, kOut, 18, false, QStringLiteral("MainLPTypeBox"), QStringLiteral("MainLPTypeBoxBtn"),
                             QStringLiteral("MainMusLPFreBar"), QStringLiteral("MainMusLPFrePane")));
    l->addStretch(1);
    return g;
}

QWidget* EffectsAndDelays(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = Group(b, page, "效果与延时", "Effect and Delay", "OutEffGroup", &l);
    for (const Row& r : kEffectMix)
        AddRow(b, g, l, r);
    AddRow(b, g, l, {10, "MainLdelayBar", "左通道延时 ", "Left Delay", 500, 18, -1, nullptr, "MainLdelayPane", "OutLDelayLabel"});
    AddRow(b, g, l, {10, "MainRdelayBar", "右通道延时 ", "Right Delay", 500, 18, -1, nullptr, "MainRdelayPane", nullptr},
           BarRole::Value, kMainRight);
    BindAlsoAtSurround(b, 10);
    l->addStretch(1);
    return g;
}

QWidget* Levels(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = Group(b, page, "输出音量", "Out Level", "OutLevelGroupBox", &l);
    AddLevel(b, g, l, {11, "MainLevelBar", "输出音量", "Out Level", 80, 9, -1, nullptr, "MainLevelPane", "MainVolLabel"},
             kOut, "OutMuteBtn");

    QBoxLayout* rl = nullptr;
    QGroupBox* right = Group(b, g, "", "", "OutRLevelGroupBox", &rl);
    rl->setContentsMargins(0, 2, 0, 2);
    AddLevel(b, right, rl,
             {11, "MainRLevelBar", "输出音量", "Out Level", 80, 9, -1, nullptr, "MainRLevelPane", "MainRVolLabel"},
             kMainRight, "OutRMuteBtn");
    BindAlsoAtSurround(b, 11);
    l->addWidget(right);

    // Left/right link of the main (slot 89) or surround (slot 90) pair.
    BoxSpec link;
    link.module = 0;
    link.slot = 89;
    link.box = QStringLiteral("MainLRLinkBox");
    link.button = QStringLiteral("MainLRLinkBoxBtn");
    link.zh = QStringLiteral("左右声道同步");
    link.en = QStringLiteral("L/R SYNC");
    link.items = {QStringLiteral("OFF"), QStringLiteral("ON")};
    link.role = BoxRole::Link;
    l->addWidget(b.box(g, link));
    b.table().setPrimary(0, 90, b.table().channel.linkBox);
    l->addStretch(1);
    return g;
}

QWidget* Limiter(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = Group(b, page, "压限器", "Limiter", "OutLimiteGroup", &l);
    for (const Row& r : kLimiter)
        AddRow(b, g, l, r);
    l->addStretch(1);
    return g;
}

// The ten bands in a scroll box that shows all of them where the group has
// room, else seven columns with the two buttons that scroll it to either end.
QWidget* Bands(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = Group(b, page, "均衡", "EQ", "AdvGroupBox2", &l);
    l->setContentsMargins(3, 6, 3, 6);  // room for all ten columns on the page
    auto* scroll = new QScrollArea(g);
    b.named(scroll, QStringLiteral("MainScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(false);
    QWidget* strip = b.bandStrip(scroll, BandFamily::Main, 0, kBandCount);
    strip->adjustSize();
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->height() + scroll->horizontalScrollBar()->sizeHint().height());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    FlatButton* left = b.button(g, QStringLiteral("LeftAddBtn3"), QStringLiteral("EQ 1-7"), QStringLiteral("EQ 1-7"));
    FlatButton* right = b.button(g, QStringLiteral("RightAddBtn3"), QStringLiteral("EQ 8-10"), QStringLiteral("EQ 8-10"));
    for (FlatButton* button : {left, right}) {
        button->setFixedSize(90, 22);
        Props::SetPair(button, scroll);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    left->setMarked(true);
    right->setInactive(true);
    QObject::connect(left, &FlatButton::clicked, &b.handlers(), &PanelHandlers::LeftAddBtnClick);
    QObject::connect(right, &FlatButton::clicked, &b.handlers(), &PanelHandlers::RightAddBtnClick);
    l->addLayout(buttons);
    l->addWidget(scroll, 0, Qt::AlignLeft);
    // Where the group has room for all ten bands they all show and the
    // scroll buttons go; else seven columns and the buttons.
    new StripFit(g, scroll, strip, kVisibleColumns * kColumnWidth + (kVisibleColumns - 1) * kColumnSpacing, left,
                 right);
    return g;
}

} // namespace

QWidget* BuildOutputPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("AdvTabSheet4_Main"));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(MixAndCrossovers(b, page));
    leftColumn->addWidget(EffectsAndDelays(b, page));
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(Levels(b, page));
    rightColumn->addWidget(Limiter(b, page));
    rightColumn->addStretch(1);
    top->addLayout(leftColumn, 1);
    top->addLayout(rightColumn, 1);
    l->addLayout(top);
    l->addWidget(Bands(b, page));
    l->addStretch(1);
    return page;
}
