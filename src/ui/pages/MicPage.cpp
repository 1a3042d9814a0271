// Page 1 "话筒": the microphone template (module 3, standing for MIC A or
// MIC B): input gain, feedback suppression, noise gate, the limiter, the
// microphone link box, the two crossovers and the 20 EQ bands in a scrolled
// strip.  The EQ bypass (slot 14) lives beside the EQ graph.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include <QBoxLayout>
#include <QGroupBox>

namespace {

// The module number passed to every bar, box and crossover on this page.
constexpr int kMic = 3;

// Builds the input frame: three bar rows at slots 0 to 2, then the MIC link box at slot 13. A
// stretch below them keeps them at the top.
QWidget* InputGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    // No row names a phase button, so AddBarRows adds the bars directly with no spacers. Each pane
    // name comes from the bar name, for example "MicInputGainBar" gives "MicInputGainPane".
    AddBarRows(b, g, l, kMic,
               {
                   {0, "MicInputGainBar", "输入增益", "Input Gain", 40, 22},
                   {1, "MicFBEBar", "啸叫抑制", "Feedback", 4, 23},
                   {2, "MicNoiseLevelBar", "噪声门", "Noise Gate", 60, 24},
               });
    // The link box at slot 13 offers OFF and ON, and it is built with the Link role.
    BoxSpec link;
    link.module = kMic;
    link.slot = 13;
    link.box = QStringLiteral("MicLinkBox");
    link.button = QStringLiteral("MicLinkBoxBtn");
    link.zh = QStringLiteral("MIC同步");
    link.en = QStringLiteral("MIC SYNC");
    link.items = {QStringLiteral("OFF"), QStringLiteral("ON")};
    link.role = BoxRole::Link;
    l->addWidget(b.box(g, link));
    l->addStretch(1);
    return g;
}

// Builds the limiter frame from four bar rows at slots 5 to 8, with a stretch below them.
QWidget* LimiterGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    AddBarRows(b, g, l, kMic,
               {
                   {5, "MicRmsLevelBar", "压限启动电平", "Limit Level", 34, 25},
                   {6, "MicRmsAttackBar", "压限启动时间", "Attack Time", 19, 17},
                   {7, "MicRmsReleaseBar", "压限释放时间", "Release Time", 7, 16},
                   {8, "MicRmsRatioBar", "压缩比例", "Ratio", 40, 15},
               });
    l->addStretch(1);
    return g;
}

// Puts the high-pass crossover (slot 9) and the low-pass crossover (slot 11) side by side with
// equal stretch.
QWidget* CrossoverRow(PageBuilder& b, QWidget* page)
{
    auto* g = new QGroupBox(page);
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(12);
    l->addWidget(b.crossover(g, kMic, 9, true, QStringLiteral("MicHPTypeBox"), QStringLiteral("MicHPTypeBoxBtn"),
                             QStringLiteral("MicHPFreBar"), QStringLiteral("MicHPFrePane")),
                 1);
    l->addWidget(b.crossover(g, kMic, 11, false, QStringLiteral("MicLPTypeBox"), QStringLiteral("MicLPTypeBoxBtn"),
                             QStringLiteral("MicLPFreBar"), QStringLiteral("MicLPFrePane")),
                 1);
    return g;
}

} // namespace

// Stacks the input and limiter frames as equal halves, then the crossover row, then a strip of 20
// EQ bands. Ten bands are visible at a time, the scroll buttons reach the rest, and there is no
// caption column.
QWidget* BuildMicPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("MicPage"));
    QBoxLayout* l = PageColumn(page);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(InputGroup(b, page), 1);
    top->addWidget(LimiterGroup(b, page), 1);
    l->addLayout(top);
    l->addWidget(CrossoverRow(b, page));
    l->addWidget(ScrolledBandStrip(b, page,
                                   {BandFamily::Mic, 20, "MicScrollBox", "LeftAddBtn2", "EQ 1-10", "RightAddBtn2",
                                    "EQ 11-20", 10, false}),
                 1);
    return page;
}
