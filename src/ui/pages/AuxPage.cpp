// Page 6 "后置": the AUX tone control (module 21) in the page control
// AuxPageCtrol.  Page 0 "起始音量设置" holds the bass/mid/treble band columns
// of music and microphone, the hidden gain-step box, the hidden system
// switches (independent volume, independent left/right) and the hidden
// second music high-pass; page 1 "用户均衡限制" holds the gain limits of the
// six tone bands with their current gain, and the box's hint-mode recall
// group SysHintLoadGrop.

#include "ui/pages/Pages.h"

#include "graph/FilterTypes.h"
#include "ui/binding/ControlBinding.h"
#include "ui/binding/PageBuilder.h"
#include "ui/binding/Props.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// This module number goes to every AUX widget on both sub-pages.
constexpr int kAux = 21;
// Used only by the hidden second music high-pass; that row binds to this module, not to kAux.
constexpr int kMusic = 0;
constexpr int kSystem = 30;
constexpr int kHintModeSlot = 34;   // the box's current hint mode
// This many entries are listed, labelled "1-" to "22-".
constexpr int kDesignModeEntries = 22;
// This is the limit for the recall name box.
constexpr int kModeNameLength = 20;

// Each caption is a pair, given to the builder as Chinese and English text.
struct Text {
    const char* zh;
    const char* en;
};
// The index order gives the column order in ToneBands and the row order within each source in
// LimitGrid.
constexpr Text kTones[3] = {{"低音", "BASS"}, {"中音", "MID"}, {"高音", "TREBLE"}};
// The index is the source: 0 is music and 1 is the microphone.
constexpr Text kSources[2] = {{"音乐", "Music"}, {"话筒", "Mic"}};

// Gain limits of the six tone bands: the highest gain (kind 27) and the
// lowest (kind 28), music bands first.
struct Limit {
    const char* lift;
    const char* cut;
    int liftSlot;
};
// The order must match the band index used in LimitGrid, which is source * 3 + tone. The lift
// slots step by 2, so lift and cut never overlap.
constexpr Limit kLimits[6] = {
    {"AUXMUSBassMaxAddEdit", "AUXMUSBassMaxDecEdit", 31}, {"AUXMUSMidMaxAddEdit", "AUXMUSMidMaxDecEdit", 33},
    {"AUXMUSHighMaxAddEdit", "AUXMUSHighMaxDecEdit", 35}, {"AUXMICBassMaxAddEdit", "AUXMICBassMaxDecEdit", 37},
    {"AUXMICMidMaxAddEdit", "AUXMICMidMaxDecEdit", 39},   {"AUXMICHighMaxAddEdit", "AUXMICHighMaxDecEdit", 41},
};

// Conversion is from UTF-8 because the literals hold Chinese text.
QString U(const char* s) { return QString::fromUtf8(s); }

// The layout has equal margins on all four sides and a spacing of 4.
QBoxLayout* Column(QWidget* w, int margin = 6)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margin, margin, margin, margin);
    l->setSpacing(4);
    return l;
}

// One family's three band columns under their bass/mid/treble captions.
QWidget* ToneBands(PageBuilder& b, QWidget* parent, int source)
{
    QGroupBox* g = b.group(parent, U(kSources[source].zh), U(kSources[source].en));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    // Source 0 is music; any other value is the microphone family.
    const BandFamily family = source == 0 ? BandFamily::AuxMusic : BandFamily::AuxMic;
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = b.label(g, U(kTones[i].zh), U(kTones[i].en));
        caption->setAlignment(Qt::AlignHCenter);
        grid->addWidget(caption, 0, i);
        // The band index runs across both families. Microphone treble is 1 * 3 + 2 = 5.
        grid->addWidget(b.bandColumn(g, family, source * 3 + i), 1, i);
    }
    return g;
}

// A hidden two-button system switch with its caption.
QWidget* Switch(PageBuilder& b, QWidget* parent, const Text& caption, const char* name0, const Text& t0,
                const char* name1, const Text& t1)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    QLabel* label = b.label(w, U(caption.zh), U(caption.en));
    // The minimum width lines up the buttons of the stacked switches.
    label->setMinimumWidth(110);
    l->addWidget(label);
    // Address 0: BindControls gives the pair its fixed Tag.
    FlatButton* first = b.twoButtons(w, 0, QString::fromLatin1(name0), U(t0.zh), U(t0.en), QString::fromLatin1(name1),
                                     U(t1.zh), U(t1.en));
    // The volume switch lists Disable first, while the left/right switch lists Enable first.
    l->addWidget(first);
    // The second button is the first one's pair.
    if (auto* second = qobject_cast<QWidget*>(Props::Pair(first)))
        l->addWidget(second);
    l->addStretch(1);
    // The row is built, but hidden.
    w->hide();
    return w;
}

QWidget* HiddenSettings(PageBuilder& b, QWidget* parent)
{
    auto* w = new QWidget(parent);
    QBoxLayout* l = Column(w, 0);

    BoxSpec step;
    step.module = kAux;
    step.slot = 0;
    step.box = QStringLiteral("AUXGainBox");
    step.zh = QStringLiteral("增益步进");
    step.en = QStringLiteral("Gain step");
    // There are five steps from 0.2 to 1.0; index 0 is 0.2.
    step.items = {QStringLiteral("0.2"), QStringLiteral("0.4"), QStringLiteral("0.6"), QStringLiteral("0.8"),
                  QStringLiteral("1.0")};
    step.role = BoxRole::Send;
    QWidget* stepRow = b.box(w, step);
    // The gain-step row stays hidden like the rest of this block.
    stepRow->hide();
    l->addWidget(stepRow);

    l->addWidget(Switch(b, w, {"模式独立音量", "independent VOL"}, "SysVolRunBtn1", {"禁用", "Disable"},
                        "SysVolRunBtn2", {"启用", "Enable"}));
    l->addWidget(Switch(b, w, {"左右通道独立", "Independence LR"}, "SysLRBtn1", {"启用", "Enable"}, "SysLRBtn2",
                        {"禁用", "Disable"}));

    // The second music high-pass, music to the main outputs.
    BoxSpec type;
    // This row binds to the music module, even though it sits on the AUX page.
    type.module = kMusic;
    type.slot = 91;
    type.box = QStringLiteral("MusHP2TypeBox");
    type.zh = QStringLiteral("音乐到主输出高通类型");
    type.en = QStringLiteral("HP Type");
    type.items = CrossoverComboItems();
    type.role = BoxRole::Crossover;
    QWidget* typeRow = b.box(w, type);
    typeRow->hide();
    l->addWidget(typeRow);
    BarSpec freq;
    freq.module = kMusic;
    // The frequency bar's slot comes right after the type box's slot 91.
    freq.slot = 92;
    freq.bar = QStringLiteral("MusHP2FREBar");
    freq.pane = QStringLiteral("MusHP2FREPane");
    freq.zh = QStringLiteral("音乐到主输出高通频率");
    freq.en = QStringLiteral("HP Fre");
    // The bar's range runs up to 361.
    freq.max = 361;
    freq.kind = 6;
    QWidget* freqRow = b.bar(w, freq);
    freqRow->hide();
    l->addWidget(freqRow);
    return w;
}

QWidget* StartPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    QBoxLayout* outer = Column(page, 0);
    QGroupBox* g = b.group(page, QStringLiteral("起始音量设置"), QStringLiteral("Max volume Set"));
    QBoxLayout* l = Column(g);
    auto* bands = new QHBoxLayout;
    bands->setSpacing(10);
    bands->addWidget(ToneBands(b, g, 0));
    // Music sits to the left of the microphone, and the stretch keeps both to the left.
    bands->addWidget(ToneBands(b, g, 1));
    bands->addStretch(1);
    l->addLayout(bands);
    // The hidden block sits inside the same group, under the band columns.
    l->addWidget(HiddenSettings(b, g));
    l->addStretch(1);
    outer->addWidget(g);
    return page;
}

// Gain limits: rows bass/mid/treble of music then microphone; columns
// highest gain, current gain, lowest gain.
QWidget* LimitGrid(PageBuilder& b, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // The headers go in columns 2 to 4; columns 0 and 1 hold the source and tone labels.
    const Text heads[3] = {{"最大增益", "Max Lift"}, {"当前值", "Current"}, {"最大衰减", "Max Attenuation"}};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(b.label(w, U(heads[c].zh), U(heads[c].en)), 0, c + 2, Qt::AlignHCenter);
    for (int band = 0; band < 6; ++band) {
        const int source = band / 3;
        // Band 0 goes to row 1, band 2 to row 3, band 3 to row 5 and band 5 to row 7. Row 4 stays
        // empty and row 0 holds the headers.
        const int row = band + 1 + source;  // one spacer row between the two sources
        // The source label appears only beside the first band of each source.
        if (band % 3 == 0)
            grid->addWidget(b.label(w, U(kSources[source].zh), U(kSources[source].en)), row, 0);
        grid->addWidget(b.label(w, U(kTones[band % 3].zh), U(kTones[band % 3].en)), row, 1);
        const Limit& lim = kLimits[band];
        grid->addWidget(b.eqEdit(w, kAux, lim.liftSlot, QString::fromLatin1(lim.lift), 27), row, 2);
        // The current-gain edit is found by the band index alone, 0 to 5.
        grid->addWidget(b.auxCurrentGainEdit(w, band), row, 3);
        grid->addWidget(b.eqEdit(w, kAux, lim.liftSlot + 1, QString::fromLatin1(lim.cut), 28), row, 4);
    }
    // This gives the empty row 4 its height as the gap between the sources.
    grid->setRowMinimumHeight(4, 10);
    // Column 5 is empty and absorbs extra width, so the grid stays on the left.
    grid->setColumnStretch(5, 1);
    return w;
}

// The second list of the box's hint modes, for recalling only.
QWidget* HintModeRecall(PageBuilder& b, QWidget* parent)
{
    // The third argument gives the group its object name.
    QGroupBox* g = b.group(parent, QStringLiteral("调用模式"), QStringLiteral("Load Mode"),
                           QStringLiteral("SysHintLoadGrop"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    auto* list = new TypeBox(g);
    b.named(list, QStringLiteral("SysMode3Box"));
    // The list is one-based in its text; index 0 is "1-".
    for (int i = 1; i <= kDesignModeEntries; ++i)
        list->addItem(QStringLiteral("%1-").arg(i));
    grid->addWidget(list, 0, 0);
    auto* name = new QLineEdit(g);
    b.named(name, QStringLiteral("PresetMode3Edit"));
    name->setMaxLength(kModeNameLength);
    grid->addWidget(name, 1, 0);
    // The button sits in column 1 beside the list, with the name box under the list in row 1.
    grid->addWidget(b.button(g, QStringLiteral("SysLoad3ModeBtn"), QStringLiteral("调用设备模式"),
                             QStringLiteral("Load Mode")),
                    0, 1);
    grid->setColumnStretch(0, 1);
    return g;
}

QWidget* LimitPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    QBoxLayout* outer = Column(page, 0);
    QGroupBox* g = b.group(page, QStringLiteral("用户均衡限制"), QStringLiteral("User balance limit"));
    QBoxLayout* l = Column(g, 10);
    l->addWidget(LimitGrid(b, g));
    auto* modes = new QHBoxLayout;
    // A stretch factor of 0 plus the trailing stretch keeps the group at its natural width.
    modes->addWidget(HintModeRecall(b, g), 0);
    modes->addStretch(1);
    l->addLayout(modes);
    l->addStretch(1);
    outer->addWidget(g);
    return page;
}

} // namespace

QWidget* BuildAuxPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("AdvTabSheet7_sur"));
    QBoxLayout* l = Column(page, 4);
    auto* pages = new QStackedWidget(page);
    // The order of addWidget below sets the stacked indices: 0 is the start page and 1 is the
    // limit page.
    b.named(pages, QStringLiteral("AuxPageCtrol"));
    pages->addWidget(StartPage(b, pages));
    pages->addWidget(LimitPage(b, pages));
    l->addWidget(pages);
    return page;
}
