// Page 2 "效果": the page control EffPageControl with the echo (page 0,
// template module 5, standing for echo A or B) and the reverb (page 1,
// module 7).  Each page: levels with phase buttons, times, the two
// crossovers and 7 EQ bands.  The EQ bypass slots (5:13, 7:10) live beside
// the EQ graph.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QStackedWidget>

namespace {

// These module numbers pass through EffectPage to every bar, crossover and band strip of the page.
constexpr int kEcho = 5;
constexpr int kReverb = 7;

// typeSlot is the type box's slot and highPass selects high-pass or low-pass. The pane name is
// derived from the bar name by PaneNameOf.
struct CrossoverNames {
    int typeSlot;
    bool highPass;
    const char* box;
    const char* button;
    const char* bar;
};

// The levels frame and the filter frame share the top row 3 : 2. The band strip goes below with
// stretch 1 and takes the remaining height.
QWidget* EffectPage(PageBuilder& b, QWidget* parent, int module, std::initializer_list<BarRow> bars,
                    const CrossoverNames (&crossovers)[2], BandFamily family)
{
    auto* page = new QWidget(parent);
    QBoxLayout* l = PageColumn(page);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    QBoxLayout* left = nullptr;
    QGroupBox* levels = FrameGroup(page, &left);
    AddBarRows(b, levels, left, module, bars);
    left->addStretch(1);
    top->addWidget(levels, 3);
    QBoxLayout* right = nullptr;
    QGroupBox* filters = FrameGroup(page, &right);
    // Array order is layout order, so the high-pass appears above the low-pass.
    for (const CrossoverNames& c : crossovers) {
        const QString bar = QString::fromLatin1(c.bar);
        right->addWidget(b.crossover(filters, module, c.typeSlot, c.highPass, QString::fromLatin1(c.box),
                                     QString::fromLatin1(c.button), bar, PaneNameOf(bar)));
    }
    right->addStretch(1);
    top->addWidget(filters, 2);
    l->addLayout(top);
    l->addWidget(b.bandStrip(page, family, 0, 7), 1);
    return page;
}

QWidget* EchoPage(PageBuilder& b, QWidget* parent)
{
    // The arrays are static so they match the reference-to-array parameter of exactly two entries.
    // The echo's type slots are 9 and 11.
    static const CrossoverNames crossovers[2] = {
        {9, true, "EchoHPTypeBox", "EchoHPTypeBoxBtn", "EchoHPFreBar"},
        {11, false, "EchoLPTypeBox", "EchoLPTypeBoxBtn", "EchoLPFreBar"},
    };
    // The rows appear in list order, not slot order; slot 5 comes before slot 4. Only the two
    // level rows add a trailing value and a phase button name.
    return EffectPage(b, parent, kEcho,
                      {
                          {0, "EchoEffLevelBar", "回声电平", "Echo Effect", 200, 9, 1, "EchoEffPhaseBtn"},
                          {2, "EchoDirectLevelBar", "回声直达", "Echo Direct ", 200, 9, 3, "EchoDirectPhaseBtn"},
                          {5, "EchoTimeBar", "回声延时", "Echo Delay", 250, 11},
                          {4, "EchoPreDelayBar", "回声预延时", "Echo Pre-Delay", 250, 26},
                          {6, "EchoRepeatBar", "回声重复比例", "Echo Repeat", 90, 8},
                          {8, "EchoRTimeBar", "右通道延时", "Right Delay", 100, 10},
                          {7, "EchoRPreDelayBar", "右通道预延时", "Right Pre-delay", 50, 8},
                      },
                      crossovers, BandFamily::Echo);
}

QWidget* ReverbPage(PageBuilder& b, QWidget* parent)
{
    // The reverb's type slots are 6 and 8.
    static const CrossoverNames crossovers[2] = {
        {6, true, "RvbHPTypeBox", "RvbHPTypeBoxBtn", "RvbHPFreBar"},
        {8, false, "RvbLPTypeBox", "RvbLPTypeBoxBtn", "RvbLPFreBar"},
    };
    // The reverb has four rows and no right-channel rows.
    return EffectPage(b, parent, kReverb,
                      {
                          {0, "RvbEffLevelBar", "混响电平", "Rvb Effect", 200, 9, 1, "RvbEffPhaseBtn"},
                          {2, "RvbDirectLevelBar", "混响直达", "Rvb Direct ", 200, 9, 3, "RvbDirectPhaseBtn"},
                          {4, "RvbPreDelayBar", "混响预延时", "Rvb PreDelay", 100, 11},
                          {5, "RvbTimeBar", "混响时间", "Rvb Time", 80, 12},
                      },
                      crossovers, BandFamily::Reverb);
}

} // namespace

QWidget* BuildEffectsPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("EffectsPage"));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QStackedWidget(page);
    // The echo page is index 0 and the reverb page is index 1, in the order they are added below.
    b.named(pages, QStringLiteral("EffPageControl"));
    pages->addWidget(EchoPage(b, pages));    // 0: echo A / B
    pages->addWidget(ReverbPage(b, pages));  // 1: reverb
    l->addWidget(pages);
    return page;
}
