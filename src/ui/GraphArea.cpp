/*
 * Builds the column beside the pages: a graph panel with the GraphImage and an EQ label, a hidden
 * spectrum group, and the EQ reset and bypass group. The GraphImage is handed to ChannelPanels so
 * its redraw calls reach it. setGraphRect places the graph panel and then lays out the bypass and
 * spectrum groups below it by hand. The bypass button is registered as the primary control of
 * seven module/slot pairs, so one button serves them all.
 */
#include "ui/GraphArea.h"

#include "ui/ChannelPanels.h"
#include "ui/GraphImage.h"
#include "ui/Props.h"
#include "ui/widgets/FlatButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The modules whose EQ bypass is the slot before their first EQ slot; the
// bypass button stands for all of them (the view refresh re-tags it).
constexpr int kBypassAddresses[][2] = {{0, 8}, {0, 9}, {3, 14}, {5, 13}, {7, 10}, {8, 20}, {20, 16}};

} // namespace

GraphArea::GraphArea(ChannelPanels& panels, QWidget* parent) : QWidget(parent)
{
    PageBuilder& b = panels.builder();
    ControlBindingTable& table = panels.table();
    b.named(this, QStringLiteral("AdvPanel1"));

    m_graphPanel = b.named(new QWidget(this), QStringLiteral("AdvPanel2"));
    auto* graphLayout = new QVBoxLayout(m_graphPanel);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    m_graph = new GraphImage(panels.context(), m_graphPanel);
    b.named(m_graph, QStringLiteral("Image1"));
    graphLayout->addWidget(m_graph);
    // The label's parent is the graph itself, and it is moved to 40,10, so it floats over the
    // graph's corner instead of taking a place in graphLayout.
    QLabel* eqLabel = b.label(m_graph, QStringLiteral("EQ"), QStringLiteral("EQ"), QStringLiteral("EQlabel"));
    eqLabel->move(40, 10);
    // From here on, ChannelPanels::redrawAll and redrawBand draw into this graph.
    panels.setGraph(m_graph);

    // Spectrum buttons (their work comes with the spectrum analyser).
    m_spectrum = b.group(this, QStringLiteral("频谱"), QStringLiteral("Spectrum"), QStringLiteral("PinPuGroupBox"));
    auto* spectrumLayout = new QHBoxLayout(m_spectrum);
    spectrumLayout->addWidget(b.button(m_spectrum, QStringLiteral("PinPuStartBtn"), QStringLiteral("频谱"),
                                       QStringLiteral("Spectrum")));
    spectrumLayout->addWidget(b.button(m_spectrum, QStringLiteral("PinPuPauseBtn"), QStringLiteral("暂停"),
                                       QStringLiteral("Pause")));
    // The group is built but starts hidden.
    m_spectrum->hide();

    // EQ reset and bypass.
    m_bypass = b.group(this, QString(), QString(), QStringLiteral("EQPassGrop"));
    auto* bypassLayout = new QHBoxLayout(m_bypass);
    FlatButton* reset = b.button(m_bypass, QStringLiteral("EQResetBtn"), QStringLiteral("EQ重置"),
                                 QStringLiteral("EQ Reset"));
    reset->setMinimumWidth(90);
    QObject::connect(reset, &FlatButton::clicked, &panels.handlers(), &PanelHandlers::EQResetBtnClick);
    // The StateButton is made directly rather than through b.button, so its object name and its
    // english and bilingual properties are set by hand.
    auto* allpass = new StateButton(QStringLiteral("EQ 直通"), m_bypass);
    b.named(allpass, QStringLiteral("MusEQAllpassBtn"));
    allpass->setProperty("english", QStringLiteral("EQ Bypass"));
    allpass->setProperty("bilingual", true);
    allpass->setMinimumWidth(90);
    // Each pair is a module and a slot; all seven point at the same button.
    for (const auto& a : kBypassAddresses)
        table.setPrimary(a[0], a[1], allpass);
    QObject::connect(allpass, &StateButton::clicked, &panels.handlers(), &PanelHandlers::MusEQAllpassBtnClick);
    QLabel* passLabel = b.label(m_bypass, QStringLiteral("EQ Bypass"), QStringLiteral("EQ Bypass"),
                                QStringLiteral("EQPassLabel"));
    // The warning label gets red text, RGB 230,60,40, and starts hidden.
    QPalette warn = passLabel->palette();
    warn.setColor(QPalette::WindowText, QColor(230, 60, 40));
    passLabel->setPalette(warn);
    passLabel->hide();
    bypassLayout->addWidget(reset);
    bypassLayout->addWidget(allpass);
    bypassLayout->addWidget(passLabel);
    bypassLayout->addStretch(1);
}

void GraphArea::setGraphRect(const QRect& r)
{
    m_graphPanel->setGeometry(r);
    // The bypass group sits 8 pixels below the graph, 44 high and at most 420 wide, and the
    // spectrum group sits 50 below that top. For r at 10,10 with size 600x300, bottom is 309, so
    // bypass gets 10,317,420,44 and spectrum gets 10,367,260,44.
    const int top = r.bottom() + 8;
    m_bypass->setGeometry(r.left(), top, std::min(r.width(), 420), 44);
    m_spectrum->setGeometry(r.left(), top + 50, std::min(r.width(), 260), 44);
}
