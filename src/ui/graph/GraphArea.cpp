/*
 * Builds the column beside the pages and wires it together: each widget gets its name through the
 * page builder, marker signals and mouse events on the image feed the point editing, and the axis
 * labels sit around the plot panel. setGraphRect places the spectrum group, the plot panel and the
 * bypass group from one rectangle, then the axis labels, which follow the image geometry; each
 * resize of the image places them again and redraws the graph. The first show runs startUp from
 * the event loop, which starts the capture and the timer, and tick runs the spectrum's analysis
 * and drawing on the AUX module only.
 */
#include "ui/graph/GraphArea.h"

#include "graph/EqGraphRenderer.h"

#include "common/BilingualTexts.h"
#include "common/Language.h"
#include "editor/EditorContext.h"
#include "graph/GraphGeometry.h"
#include "model/ModuleLayout.h"
#include "ui/access/ShortcutTips.h"
#include "ui/graph/AudioCapture.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphKeyboard.h"
#include "ui/graph/GraphMarker.h"
#include "ui/graph/GraphPointEditing.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The modules whose EQ bypass is the slot before their first EQ slot; the
// bypass button stands for all of them (the view refresh re-tags it).
constexpr int kBypassAddresses[][2] = {{0, 8}, {0, 9}, {3, 14}, {5, 13}, {7, 10}, {8, 20}, {20, 16}};

// Offsets of the plot panel inside the rectangle given to setGraphRect: the kPlotTop strip above
// it holds the spectrum group, and the margins leave room for the level labels on the left and the
// frequency labels below.
constexpr int kPlotLeft = 48;   // AdvPanel2 inside the graph rectangle
constexpr int kPlotTop = 35;
constexpr int kPlotRightMargin = 14;
constexpr int kPlotBottomMargin = 18;
constexpr int kAuxModule = 21;

// Paired index by index with the texts below; both must keep the length of m_frequencyLabels,
// which placeAxisLabels walks with the same count.
constexpr int kAxisFrequencies[10] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
const char* const kAxisFrequencyTexts[10] = {"20Hz",  "50Hz", "100Hz", "200Hz", "500Hz",
                                             "1KHz", "2KHz", "5KHz",  "10KHz", "20KHz"};

// One fixed-size white axis label in a 10-pixel font; it is transparent for painting and for mouse
// events, so it never hides the plot or catches clicks meant for it.
QLabel* AxisLabel(QWidget* parent, const QString& name, const QString& text, Qt::Alignment align, QSize size)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFixedSize(size);
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

GraphArea::GraphArea(ChannelPanels& panels, QWidget* parent) : QWidget(parent), m_panels(panels)
{
    PageBuilder& b = panels.builder();
    ControlBindingTable& table = panels.table();
    b.named(this, QStringLiteral("AdvPanel1"));

    m_graphPanel = b.named(new QWidget(this), QStringLiteral("AdvPanel2"));
    auto* graphLayout = new QVBoxLayout(m_graphPanel);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    m_graph = new GraphImage(panels, m_graphPanel);
    b.named(m_graph, QStringLiteral("Image1"));
    graphLayout->addWidget(m_graph);
    // All 22 marker slots are named here; the count has to match the markers the image creates
    // (kGraphEntryCount), as marker() does no range check.
    for (int slot = 0; slot < 22; ++slot)
        b.named(m_graph->marker(slot), MarkerName(slot));
    b.named(m_graph->eqLabel(), QStringLiteral("EQlabel"));
    // The panels reach the image through this pointer; the destructor clears it again, so they
    // never keep a pointer to a destroyed image.
    panels.setGraph(m_graph);

    m_editing = new GraphPointEditing(panels, *m_graph, this);
    // Presses, moves and releases of every marker go to the point editing, which does the dragging
    // and committing.
    for (int slot = 0; slot < 22; ++slot) {
        GraphMarker* m = m_graph->marker(slot);
        connect(m, &GraphMarker::pressed, m_editing, &GraphPointEditing::markerPressed);
        connect(m, &GraphMarker::moved, m_editing, &GraphPointEditing::markerMoved);
        connect(m, &GraphMarker::released, m_editing, &GraphPointEditing::markerReleased);
    }
    m_keyboard = new GraphKeyboard(panels, *m_graph, *m_editing, this);
    // Mouse moves and releases on the image and on EQlabel pass through eventFilter on their way
    // to the point editing.
    m_graph->installEventFilter(this);
    m_graph->eqLabel()->installEventFilter(this);
    connect(m_graph, &GraphImage::resized, this, &GraphArea::graphResized);

    // Eleven level labels from -24 dB up in 6 dB steps (i = 0 gives -24 dB, i = 6 gives 12 dB, i =
    // 10 gives 36 dB); only the first seven start visible, and placeAxisLabels moves only those
    // seven.
    for (int i = 0; i < 11; ++i) {
        m_levelLabels[size_t(i)] = AxisLabel(this, QStringLiteral("EQLabelY%1").arg(i),
                                             QStringLiteral("%1dB - ").arg(-24 + 6 * i), Qt::AlignRight, {40, 13});
        m_levelLabels[size_t(i)]->setVisible(i <= 6);
    }
    // The frequency labels go on numbering after the level labels, from EQLabelX11 to EQLabelX20.
    for (int j = 0; j < 10; ++j)
        m_frequencyLabels[size_t(j)] = AxisLabel(this, QStringLiteral("EQLabelX%1").arg(j + 11),
                                                 QString::fromLatin1(kAxisFrequencyTexts[j]), Qt::AlignHCenter,
                                                 {36, 13});

    // Spectrum buttons.
    m_spectrum = b.group(this, QString(), QString(), QStringLiteral("PinPuGroupBox"));
    auto* spectrumLayout = new QHBoxLayout(m_spectrum);
    spectrumLayout->setContentsMargins(4, 2, 4, 2);
    m_spectrumButton = new StateButton(QStringLiteral("频谱"), m_spectrum);
    m_floorButton = new StateButton(QStringLiteral("低触发"), m_spectrum);
    // Both buttons start in state 0, off; their clicks toggle the state in the handlers below.
    const std::pair<StateButton*, const char*> buttons[] = {{m_spectrumButton, "PinPPBtn"}, {m_floorButton, "PinDCFBtn"}};
    for (const auto& [button, name] : buttons) {
        b.named(button, QString::fromLatin1(name));
        button->setState(0);
        button->setMinimumWidth(80);
        spectrumLayout->addWidget(button);
    }
    m_spectrumButton->setProperty("english", QStringLiteral("Spectrum"));
    m_floorButton->setProperty("english", QStringLiteral("Low trigger"));
    spectrumLayout->addStretch(1);
    connect(m_spectrumButton, &StateButton::clicked, this, &GraphArea::PinPPBtnClick);
    // The P key pauses the spectrum: its button says so.
    auto spectrumTip = [this] {
        SetShortcutTip(m_spectrumButton, KeyTexts::SpectrumPause.pick(m_panels.context().languageFlag()));
    };
    // The tip is set once now and again on each language change, so it always uses the current
    // language flag.
    spectrumTip();
    connect(&panels.context(), &EditorContext::languageChanged, this, spectrumTip);
    connect(m_floorButton, &StateButton::clicked, this, &GraphArea::PinDCFBtnClick);
    m_spectrum->hide();

    // EQ reset and bypass.
    m_bypass = b.group(this, QString(), QString(), QStringLiteral("EQPassGrop"));
    auto* bypassLayout = new QHBoxLayout(m_bypass);
    FlatButton* reset = b.button(m_bypass, QStringLiteral("EQResetBtn"), QStringLiteral("EQ重置"),
                                 QStringLiteral("EQ Reset"));
    reset->setMinimumWidth(90);
    QObject::connect(reset, &FlatButton::clicked, &panels.handlers(), &PanelHandlers::EQResetBtnClick);
    auto* allpass = new StateButton(QStringLiteral("EQ 直通"), m_bypass);
    b.named(allpass, QStringLiteral("MusEQAllpassBtn"));
    allpass->setProperty("english", QStringLiteral("EQ Bypass"));
    allpass->setProperty("bilingual", true);
    allpass->setMinimumWidth(90);
    // The single bypass button is the primary control of every listed address, so the binding
    // table reaches it from any of these modules.
    for (const auto& a : kBypassAddresses)
        table.setPrimary(a[0], a[1], allpass);
    QObject::connect(allpass, &StateButton::clicked, &panels.handlers(), &PanelHandlers::MusEQAllpassBtnClick);
    QLabel* passLabel = b.label(m_bypass, QStringLiteral("EQ Bypass"), QStringLiteral("EQ Bypass"),
                                QStringLiteral("EQPassLabel"));
    // The label is drawn in red and starts hidden; its filter lets a release on it reach
    // labelReleased.
    QPalette warn = passLabel->palette();
    warn.setColor(QPalette::WindowText, QColor(230, 60, 40));
    passLabel->setPalette(warn);
    passLabel->hide();
    passLabel->installEventFilter(this);
    bypassLayout->addWidget(reset);
    bypassLayout->addWidget(allpass);
    bypassLayout->addWidget(passLabel);
    bypassLayout->addStretch(1);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Each timeout calls tick, which spreads the analysis and the drawing of one spectrum frame
    // over several ticks.
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &GraphArea::tick);
    m_capture = new AudioCapture(this);
    // Every recorded block goes to the image, which keeps it only when the spectrum is on, not
    // frozen and no marker is dragged.
    connect(m_capture, &AudioCapture::blockRecorded, m_graph, &GraphImage::recordBlock);
}

GraphArea::~GraphArea() { m_panels.setGraph(nullptr); }

void GraphArea::setGraphRect(const QRect& r)
{
    // The spectrum group fills the top strip from the plot's left edge, at most 260 pixels wide
    // and kPlotTop - 2 high.
    m_spectrum->setGeometry(r.left() + kPlotLeft, r.top(), std::min(r.width() - kPlotLeft, 260), kPlotTop - 2);
    // The panel is never smaller than 40 by 40: a rectangle of 80 by 60 would leave 18 by 7 after
    // the offsets, so both sides are raised to 40.
    m_graphPanel->setGeometry(r.left() + kPlotLeft, r.top() + kPlotTop,
                              std::max(40, r.width() - kPlotLeft - kPlotRightMargin),
                              std::max(40, r.height() - kPlotTop - kPlotBottomMargin));
    // The bypass group sits 8 pixels below the rectangle's bottom edge, 44 high and at most 420
    // wide.
    const int top = r.bottom() + 8;
    m_bypass->setGeometry(r.left(), top, std::min(r.width(), 420), 44);
    placeAxisLabels();
}

void GraphArea::placeAxisLabels()
{
    // The panel's layout has no margins, so image coordinates from the geometry plus the panel's
    // position give this widget's coordinates.
    const GraphGeometry& g = m_graph->geometry();
    const QPoint plot = m_graphPanel->pos();
    // Each level label ends 2 pixels left of the plot and is centred on its gain's y by taking off
    // half its 13-pixel height.
    for (int i = 0; i <= 6; ++i)
        m_levelLabels[size_t(i)]->move(plot.x() - 40 - 2, RoundEven(g.GainToY(-24 + 6 * i)) + plot.y() - 13 / 2);
    // Each frequency label is centred on its frequency's x (half its 36-pixel width) and placed
    // g.H below the plot's top, under the image.
    for (int j = 0; j < 10; ++j)
        m_frequencyLabels[size_t(j)]->move(RoundEven(g.FrequencyToX(kAxisFrequencies[j])) + plot.x() - 36 / 2,
                                           plot.y() + g.H);
    // A narrow or low plot shows fewer labels rather than labels running
    // into each other; at the design size all show.
    const auto levels = AxisLevelLabelsShown(g.H);
    // Both loops stop at the shorter of the result and the label array, so a result of another
    // length never indexes past the labels.
    for (size_t i = 0; i < levels.size() && i < m_levelLabels.size(); ++i)
        m_levelLabels[i]->setVisible(levels[i]);
    const auto frequencies = AxisFrequencyLabelsShown(g.W);
    for (size_t j = 0; j < frequencies.size() && j < m_frequencyLabels.size(); ++j)
        m_frequencyLabels[j]->setVisible(frequencies[j]);
}

void GraphArea::graphResized()
{
    // The drag steps depend on the new image size, so they are computed before anything is
    // redrawn.
    m_editing->computeDragParameters();
    placeAxisLabels();
    const int module = m_panels.context().selection().PanelModule;
    // The first call uses selector 100 for the whole graph; the second draws the band chosen on
    // the panel's kind, which shows its label. Kinds outside 0..8 have no entry in SelectedBand
    // and skip it.
    m_graph->RedrawEqGraph(100, module);
    const int kind = PanelKindOf(module);
    if (kind >= 0 && kind < 9)
        m_graph->RedrawEqGraph(m_panels.context().viewState().SelectedBand[size_t(kind)], module);
}

void GraphArea::startUp(bool runTimer, bool startCapture)
{
    // m_started is set before anything else, so the deferred call from showEvent finds it set and
    // does nothing.
    m_started = true;
    m_editing->setWindowReady(true);
    // When startCapture is false the device flag keeps its value (true in a new SpectrumState).
    if (startCapture)
        m_graph->spectrum().deviceAvailable = m_capture->start();
    if (runTimer)
        m_timer->start();
}

void GraphArea::showEvent(QShowEvent*)
{
    // Start-up waits for the event loop; the lambda checks m_started again because startUp may
    // have been called in the meantime, or several shows may have queued several calls.
    if (!m_started)
        QTimer::singleShot(0, this, [this] {
            if (!m_started)
                startUp();
        });
}

void GraphArea::tick()
{
    SpectrumState& s = m_graph->spectrum();
    // Ticks count only while the spectrum is on and the panel shows kAuxModule; otherwise the
    // count stays where it is.
    if (!s.on || m_panels.context().selection().PanelModule != kAuxModule)
        return;
    ++s.ticks;
    // The count runs 1..11: the analysis runs on tick 5, and on tick 11 the frame is drawn and the
    // count restarts, so one frame takes 11 ticks, about 110 ms at the 10 ms interval.
    if (s.ticks == 5)
        m_graph->analyzer().analyse();
    if (s.ticks > 10) {
        s.ticks = 0;
        m_graph->drawSpectrumFrame();
    }
}

void GraphArea::PinPPBtnClick()
{
    EditorContext& ctx = m_panels.context();
    // The button is toggled before the device check, so its state changes even when no device is
    // found.
    const int state = m_panels.refresh().toggleState(m_spectrumButton);
    SpectrumState& s = m_graph->spectrum();
    // With no device the spectrum is switched off and the graph redrawn whole, so no bars remain.
    if (!s.deviceAvailable) {
        ShowBilingualMessage(ctx.dialogs(), ctx.languageFlag(), QStringLiteral("没检测到音频设备"),
                             QStringLiteral("Audio device is not detected"));
        s.on = false;
        m_graph->RedrawEqGraph(100, ctx.selection().PanelModule);
        return;
    }
    // Turning on also clears the pause; turning off redraws the whole graph, leaving no bars.
    if (state == 1) {
        s.on = true;
        s.frozen = false;
    } else {
        s.on = false;
        m_graph->RedrawEqGraph(100, ctx.selection().PanelModule);
    }
}

void GraphArea::PinDCFBtnClick()
{
    // The low floor follows the button: state 1 turns it on, any other state turns it off.
    m_graph->spectrum().lowFloor = m_panels.refresh().toggleState(m_floorButton) == 1;
}

bool GraphArea::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only mouse moves and releases are handled; every other event goes straight to the base
    // filter.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // The static cast is only reached for the two mouse event types checked above.
    auto* me = static_cast<QMouseEvent*>(event);
    if (watched == m_graph) {
        if (type == QEvent::MouseMove)
            m_editing->imageMoved(me->buttons(), me->position().toPoint());
        else
            m_editing->imageReleased(me->button());
    } else if (type == QEvent::MouseButtonRelease) {
        // Moves on the labels are ignored; only a release there counts.
        m_editing->labelReleased();  // EQlabel, EQPassLabel
    }
    // The event is always passed on to the base filter and its result returned, so the point
    // editing only observes these events.
    return QWidget::eventFilter(watched, event);
}
