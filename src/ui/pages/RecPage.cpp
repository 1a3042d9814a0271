// Page 5 "超低音": the recording output (module 20): mix levels with their
// phase buttons, the two mute indicators (shown, not clicked), the two
// crossovers (without drop-down buttons) and 3 EQ bands.  The EQ bypass
// (slot 16) lives beside the EQ graph.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include "ui/widgets/FlatButton.h"

#include <QBoxLayout>
#include <QGroupBox>

namespace {

// Template module of every bar, crossover, indicator and band strip on this page. The slot numbers
// below are counted within it.
constexpr int kRec = 20;

QWidget* MixGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    // Each level bar has its phase button in the next slot: 0/1, 2/3, 4/5 and 8/9. All four bars
    // run 0..200 with kind 9. No row names a pane, so each pane is named after its bar with the
    // last "Bar" turned to "Pane", for example RECMusLevelBar becomes RECMusLevelPane.
    AddBarRows(b, g, l, kRec,
               {
                   {0, "RECMusLevelBar", "音乐电平", "Music Level", 200, 9, 1, "RECMusPhaseBtn"},
                   {2, "RECMicLevelBar", "麦克风电平", "Mic Level", 200, 9, 3, "RECMicPhaseBtn"},
                   {4, "RECEchoALevelBar", "回声电平", "Echo Level", 200, 9, 5, "RECEchoAPhaseBtn"},
                   {8, "RECRvbLevelBar", "混响电平", "Rvb Level", 200, 9, 9, "RECRvbPhaseBtn"},
               });
    // The stretch keeps the four rows at the top when the row beside this group makes it taller.
    l->addStretch(1);
    return g;
}

QWidget* FilterGroup(PageBuilder& b, QWidget* page)
{
    QBoxLayout* l = nullptr;
    QGroupBox* g = FrameGroup(page, &l);
    // The high-pass crossover sits at slot 12 and the low-pass one at slot 14. The two calls
    // differ only in the slot, the bool flag and the names.
    l->addWidget(b.crossover(g, kRec, 12, true, QStringLiteral("RECHPTypeBox"), QString(), QStringLiteral("RECHPFreBar"),
                             QStringLiteral("RECHPFrePane")));
    l->addWidget(b.crossover(g, kRec, 14, false, QStringLiteral("RECLPTypeBox"), QString(),
                             QStringLiteral("RECLPFreBar"), QStringLiteral("RECLPFrePane")));
    auto* mutes = new QHBoxLayout;
    mutes->setSpacing(6);
    // The casts give the braced list one element type so the range-for can take it. Each mute
    // indicator then gets the same 72x22 size and goes in one row.
    for (FlatButton* m : {static_cast<FlatButton*>(b.indicator(g, kRec, 10, QStringLiteral("RECLmuteBtn"),
                                                               QStringLiteral("左静音"), QStringLiteral("L Mute"))),
                          static_cast<FlatButton*>(b.indicator(g, kRec, 11, QStringLiteral("RECRmuteBtn"),
                                                               QStringLiteral("右静音"), QStringLiteral("R Mute")))}) {
        m->setFixedSize(72, 22);
        mutes->addWidget(m);
    }
    mutes->addStretch(1);
    l->addLayout(mutes);
    // The stretch keeps the crossovers and mutes at the top of the frame.
    l->addStretch(1);
    return g;
}

} // namespace

QWidget* BuildRecPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("RecPage"));
    QBoxLayout* l = PageColumn(page);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // Both groups take stretch 1, so they split the row's width equally.
    top->addWidget(MixGroup(b, page), 1);
    top->addWidget(FilterGroup(b, page), 1);
    l->addLayout(top);
    // The band strip takes stretch 1, so any extra page height goes to the EQ bands, not to the
    // groups above them.
    l->addWidget(b.bandStrip(page, BandFamily::Rec, 0, 3), 1);
    return page;
}
