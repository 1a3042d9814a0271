/*
 * Creates the widgets of the channel pages from small specs and wires each one into the shared
 * binding machinery. Every control passes through named(), which sets its objectName and adds it
 * to the ControlBindingTable. A control that stands for a parameter is then recorded in the table
 * as the primary, pane or choice control of its (module, slot), and Bind gives it a BoundControl
 * binding. Its signals go to fixed PanelHandlers slots chosen by the spec's role, so pages only
 * place the returned widgets. The composite builders (crossover, bandColumn, dynamicEqSection)
 * reuse box, bar and eqEdit, so a control gets the same table entries and connections however it
 * is built.
 */
#include "ui/binding/PageBuilder.h"

#include "graph/FilterTypes.h"
#include "model/ModuleLayout.h"
#include "model/ParameterStore.h"
#include "ui/binding/BandFamilies.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ControlBinding.h"
#include "ui/edit/PanelHandlers.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Appends the decimal number to an ASCII base name, e.g. numbered("DEQRmsLevelBar", 2) gives
// "DEQRmsLevelBar2"; every numbered object name in the builder is formed this way.
QString numbered(const char* base, int n) { return QString::fromLatin1(base) + QString::number(n); }

// Attaches the binding of a control bound at (module, slot).
void Bind(QObject* o, int module, int slot, ValueKind kind, ControlRole role, int index = 0)
{
    // AddressOf turns (module, slot) into the single address the binding stores; index tells apart
    // the cells of one choice (type labels, trigger buttons) and stays 0 for a single control.
    BoundControl::attach(o, {AddressOf(module, slot), kind, role, index});
}

// Only the three volume roles map to their own binding roles, so Value and OutputLevel bars are
// both bound as plain ControlRole::Value.
ControlRole RoleOfBar(BarRole role)
{
    switch (role) {
    case BarRole::MasterVolume: return ControlRole::VolumeNormal;
    case BarRole::StartVolume: return ControlRole::VolumeStart;
    case BarRole::MaxVolume: return ControlRole::VolumeMax;
    default: return ControlRole::Value;
    }
}

// A crossover box gets LowPassType or HighPassType from its lowPass flag, a link box gets LinkBox,
// and Send and Lock boxes fall back to ControlRole::Value.
ControlRole RoleOfBox(const BoxSpec& desc)
{
    switch (desc.role) {
    case BoxRole::Crossover:
        return desc.lowPass ? ControlRole::LowPassType : ControlRole::HighPassType;
    case BoxRole::Link: return ControlRole::LinkBox;
    default: return ControlRole::Value;
    }
}

// The layout is installed directly on w with no margins and 3-pixel spacing; bandColumn and
// bandStrip change the spacing afterwards for tighter or looser packing.
QBoxLayout* row(QWidget* w, QBoxLayout::Direction d = QBoxLayout::LeftToRight)
{
    auto* l = new QBoxLayout(d, w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    return l;
}

} // namespace

PageBuilder::PageBuilder(ControlBindingTable& table, PanelHandlers& handlers)
    : m_table(table), m_handlers(handlers)
{
}

// A null widget or an empty name is passed through untouched, so an optional caption built without
// a name keeps its default objectName and stays out of the table; the widget is returned so calls
// can be chained.
QWidget* PageBuilder::named(QWidget* w, const QString& name)
{
    if (w && !name.isEmpty()) {
        w->setObjectName(name);
        m_table.add(w);
    }
    return w;
}

// The Chinese text becomes the visible caption and the English one is stored as the Hint; the
// bilingual property flags the widget as carrying both texts, and group() and button() follow the
// same pattern.
QLabel* PageBuilder::label(QWidget* parent, const QString& zh, const QString& en, const QString& name)
{
    auto* l = new QLabel(zh, parent);
    Props::SetHint(l, en);
    l->setProperty("bilingual", true);
    named(l, name);
    return l;
}

QGroupBox* PageBuilder::group(QWidget* parent, const QString& zh, const QString& en, const QString& name)
{
    auto* g = new QGroupBox(zh, parent);
    Props::SetHint(g, en);
    g->setProperty("bilingual", true);
    named(g, name);
    return g;
}

// Unlike label() and group(), the object name comes before the texts, and no handler is connected
// here; callers connect the button themselves.
FlatButton* PageBuilder::button(QWidget* parent, const QString& name, const QString& zh, const QString& en)
{
    auto* b = new FlatButton(zh, parent);
    Props::SetHint(b, en);
    b->setProperty("bilingual", true);
    named(b, name);
    return b;
}

// Builds the row in one container named after the bar plus "Row". The bar becomes the primary
// control of (module, slot) and the pane is registered as its pane, both bound with the same value
// kind. The role then decides which PanelHandlers slot receives valueChanged.
QWidget* PageBuilder::bar(QWidget* parent, const BarSpec& desc)
{
    auto* w = new QWidget(parent);
    named(w, desc.bar + QStringLiteral("Row"));  // the whole row, shown and hidden as one
    const bool vertical = desc.orientation == Qt::Vertical;
    QBoxLayout* l = row(w, vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // A caption is made when either text is present. Horizontal rows give it a minimum width of 86
    // so bars in stacked rows start at the same x; vertical rows center it above the bar.
    if (!desc.zh.isEmpty() || !desc.en.isEmpty()) {
        QLabel* caption = label(w, desc.zh, desc.en, desc.labelName);
        if (!vertical)
            caption->setMinimumWidth(86);
        else
            caption->setAlignment(Qt::AlignHCenter);
        l->addWidget(caption, 0, vertical ? Qt::AlignHCenter : Qt::Alignment());
    }
    // The bar takes the spec's range; a default spec has min and max both 0, so callers set max.
    auto* b = new ParamBar(desc.orientation, desc.min, desc.max, w);
    named(b, desc.bar);
    // Stretch factor 1 lets the bar take the row's spare length while the caption and pane keep
    // their own size.
    l->addWidget(b, 1, vertical ? Qt::AlignHCenter : Qt::Alignment());
    m_table.setPrimary(desc.module, desc.slot, b);
    // ValueKind(desc.kind) converts the plain int of the spec; RoleOfBar decides whether the
    // binding gets a volume role.
    Bind(b, desc.module, desc.slot, ValueKind(desc.kind), RoleOfBar(desc.role));
    // An empty pane name means no value pane: nothing is created, bound or stored in the table.
    if (!desc.pane.isEmpty()) {
        auto* p = new ValuePane(w);
        named(p, desc.pane);
        Bind(p, desc.module, desc.slot, ValueKind(desc.kind), ControlRole::ValuePane);
        m_table.setPane(desc.module, desc.slot, p);
        l->addWidget(p, 0, vertical ? Qt::AlignHCenter : Qt::Alignment());
    }
    // StartVolume and MaxVolume run the same handler, and every Value bar, whatever its module,
    // shares MicHPFreBarChange.
    switch (desc.role) {
    case BarRole::Value:
        QObject::connect(b, &ParamBar::valueChanged, &m_handlers, &PanelHandlers::MicHPFreBarChange);
        break;
    case BarRole::OutputLevel:
        QObject::connect(b, &ParamBar::valueChanged, &m_handlers, &PanelHandlers::MainLevelBarChange);
        break;
    case BarRole::MasterVolume:
        QObject::connect(b, &ParamBar::valueChanged, &m_handlers, &PanelHandlers::SysMusNormalVolBarChange);
        break;
    case BarRole::StartVolume:
    case BarRole::MaxVolume:
        QObject::connect(b, &ParamBar::valueChanged, &m_handlers, &PanelHandlers::SysMusMaxVolBarChange);
        break;
    }
    return w;
}

// Builds a caption, combo box and optional drop-down button in one row. The box becomes the
// primary control of (module, slot), bound with KindNone and the role from RoleOfBox. Unlike
// bar(), the container gets no name.
QWidget* PageBuilder::box(QWidget* parent, const BoxSpec& desc)
{
    auto* w = new QWidget(parent);
    QBoxLayout* l = row(w);
    if (!desc.zh.isEmpty() || !desc.en.isEmpty()) {
        QLabel* caption = label(w, desc.zh, desc.en, desc.labelName);
        caption->setMinimumWidth(86);
        l->addWidget(caption);
    }
    auto* b = new TypeBox(w);
    named(b, desc.box);
    // Items come straight from the spec; an empty list leaves the box empty.
    b->addItems(desc.items);
    l->addWidget(b, 1);
    m_table.setPrimary(desc.module, desc.slot, b);
    Bind(b, desc.module, desc.slot, KindNone, RoleOfBox(desc));
    // The drop-down button is made only when the spec names it; it stores the combo box as its
    // Pair, so the shared click handler can find the box it belongs to.
    if (!desc.button.isEmpty()) {
        auto* drop = new FlatButton(QStringLiteral("▾"), w);
        named(drop, desc.button);
        drop->setFixedSize(18, 20);
        Props::SetPair(drop, b);
        // Every drop-down button, whatever the box role, is connected to MainHPTypeBoxBtnClick.
        QObject::connect(drop, &FlatButton::clicked, &m_handlers, &PanelHandlers::MainHPTypeBoxBtnClick);
        l->addWidget(drop);
    }
    switch (desc.role) {
    case BoxRole::Crossover:
        QObject::connect(b, &TypeBox::activated, &m_handlers, &PanelHandlers::MainHPTypeBoxChange);
        break;
    case BoxRole::Link:
        QObject::connect(b, &TypeBox::activated, &m_handlers, &PanelHandlers::MainLRLinkBoxChange);
        break;
    case BoxRole::Send:
        QObject::connect(b, &TypeBox::activated, &m_handlers, &PanelHandlers::SysInputBoxChange);
        break;
    case BoxRole::Lock:
        QObject::connect(b, &TypeBox::activated, &m_handlers, &PanelHandlers::SysLockBoxChange);
        break;
    }
    return w;
}

// Stacks a type box over a frequency bar for one filter. The frequency always uses the slot right
// after the type, e.g. typeSlot 4 puts the bar at slot 5. Captions and the lowPass flag follow
// highPass, and the bar keeps the default Value role, so it runs the shared value handler.
QWidget* PageBuilder::crossover(QWidget* parent, int module, int typeSlot, bool highPass, const QString& typeBox,
                                const QString& typeButton, const QString& freqBar, const QString& freqPane,
                                int freqMax)
{
    auto* w = new QWidget(parent);
    QBoxLayout* l = row(w, QBoxLayout::TopToBottom);
    BoxSpec b;
    b.module = module;
    b.slot = typeSlot;
    b.box = typeBox;
    b.button = typeButton;
    b.zh = highPass ? QStringLiteral("高通类型") : QStringLiteral("低通类型");
    b.en = highPass ? QStringLiteral("HP Type") : QStringLiteral("LP Type");
    b.items = CrossoverComboItems();
    b.lowPass = !highPass;
    b.role = BoxRole::Crossover;
    l->addWidget(box(w, b));
    BarSpec f;
    f.module = module;
    f.slot = typeSlot + 1;
    f.bar = freqBar;
    f.pane = freqPane;
    f.zh = highPass ? QStringLiteral("高通频率") : QStringLiteral("低通频率");
    f.en = highPass ? QStringLiteral("HPF") : QStringLiteral("LPF");
    // The frequency range is 0..freqMax, which is 360 unless the caller passes another maximum.
    f.min = 0;
    f.max = freqMax;
    f.kind = 6;
    l->addWidget(bar(w, f));
    return w;
}

// A blank 15x18 state button with a Φ tooltip, primary at (module, slot) and bound as PhaseButton;
// all phase buttons share EchoEffPhaseBtnClick.
StateButton* PageBuilder::phaseButton(QWidget* parent, int module, int slot, const QString& name)
{
    auto* b = new StateButton(QString(), parent);
    named(b, name);
    b->setFixedSize(15, 18);
    b->setToolTip(QStringLiteral("Φ"));
    m_table.setPrimary(module, slot, b);
    Bind(b, module, slot, KindNone, ControlRole::PhaseButton);
    QObject::connect(b, &StateButton::clicked, &m_handlers, &PanelHandlers::EchoEffPhaseBtnClick);
    return b;
}

// Only shows a state: it is bound as StateIndicator and connected to no handler. It starts in
// state 1 and keeps its English caption in the "english" property rather than in the Hint.
StateButton* PageBuilder::indicator(QWidget* parent, int module, int slot, const QString& name, const QString& zh,
                                    const QString& en)
{
    auto* b = new StateButton(zh, parent, 0);
    b->setState(1);
    b->setProperty("english", en);
    named(b, name);
    m_table.setPrimary(module, slot, b);
    Bind(b, module, slot, KindNone, ControlRole::StateIndicator);
    return b;
}

// Makes two FlatButtons that form one choice at a single address, with choice indexes 0 and 1 in
// their bindings. Both share SysMusInputLevelClick, and each holds the other as its Pair.
FlatButton* PageBuilder::twoButtons(QWidget* parent, int address, const QString& name0, const QString& zh0,
                                    const QString& en0, const QString& name1, const QString& zh1,
                                    const QString& en1)
{
    FlatButton* first = nullptr;
    const QString names[2] = {name0, name1};
    const QString zh[2] = {zh0, zh1};
    const QString en[2] = {en0, en1};
    FlatButton* pair[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* b = new FlatButton(zh[i], parent);
        b->setProperty("english", en[i]);
        named(b, names[i]);
        // An address of 0 is bound as -1 and no Tag is set, leaving the address to be filled in
        // later; a nonzero address is both bound and stored as the Tag.
        BoundControl::attach(b, {address ? address : -1, KindNone, ControlRole::ChoiceButton, i});
        if (address)
            Props::SetTag(b, address);
        QObject::connect(b, &FlatButton::clicked, &m_handlers, &PanelHandlers::SysMusInputLevelClick);
        pair[i] = b;
        if (i == 0)
            first = b;
    }
    // The Pair links are set after the loop because the second button does not exist while the
    // first is being built.
    Props::SetPair(pair[0], pair[1]);
    Props::SetPair(pair[1], pair[0]);
    return first;
}

// All five EqEdit signals go to one set of slots, so every EQ edit, whatever its band or module,
// runs the same handlers.
void PageBuilder::connectEdit(EqEdit* e)
{
    QObject::connect(e, &EqEdit::clicked, &m_handlers, &PanelHandlers::MusFreEdit1Click);
    QObject::connect(e, &EqEdit::arrowKey, &m_handlers, &PanelHandlers::MusFreEdit1KeyDown);
    QObject::connect(e, &EqEdit::typed, &m_handlers, &PanelHandlers::MusFreEdit1KeyPress);
    QObject::connect(e, &EqEdit::enterPressed, &m_handlers, &PanelHandlers::MusFreEdit1Enter);
    QObject::connect(e, &EqEdit::left, &m_handlers, &PanelHandlers::MusFreEdit1Exit);
}

// The edit becomes the primary control of (module, slot) with the given kind; bandColumn passes 2,
// 3 and 4 for its frequency, gain and Q edits.
EqEdit* PageBuilder::eqEdit(QWidget* parent, int module, int slot, const QString& name, int kind)
{
    auto* e = new EqEdit(parent);
    named(e, name);
    m_table.setPrimary(module, slot, e);
    Bind(e, module, slot, ValueKind(kind), ControlRole::Value);
    connectEdit(e);
    return e;
}

// Builds one vertical band column. Boxes and edits are numbered by editNo, counted from the
// family's first band; labels, bars and spin buttons by moduleNo, counted from band 0 of the
// module. E.g. with firstBand 5, band 6 gives editNo 2 and moduleNo 7.
QWidget* PageBuilder::bandColumn(QWidget* parent, BandFamily family, int band)
{
    const BandFamilyNames& n = BandFamilyOf(family);
    const int m = n.module;
    const int editNo = band - n.firstBand + 1;  // number within the family
    const int moduleNo = band + 1;              // number within the module
    auto* col = new QWidget(parent);
    // The column name is built from the module and moduleNo, so it is unique per band of a module,
    // not per family.
    col->setObjectName(QStringLiteral("BandColumn%1_%2").arg(m).arg(moduleNo));
    QBoxLayout* l = row(col, QBoxLayout::TopToBottom);
    l->setSpacing(2);

    // Point label.
    auto* point = new ChoiceLabel(QStringLiteral("EQ%1").arg(moduleNo), col);
    named(point, numbered(n.pointLabel, moduleNo));
    point->setFace(QColor(40, 164, 226));
    QObject::connect(point, &ChoiceLabel::clicked, &m_handlers, &PanelHandlers::MusEQPointLabel1Click);
    // Point labels are also kept in fixed arrays of the table: reverb labels indexed by band
    // alone, other families by panelKind * kPointLabelsPerKind + band, and only for bands below
    // kPointLabelsPerKind; later bands get a label that is not stored there.
    if (family == BandFamily::Reverb)
        m_table.rvbPointLabels[size_t(band)] = point;
    else if (band < kPointLabelsPerKind)
        m_table.pointLabels[size_t(n.panelKind * kPointLabelsPerKind + band)] = point;
    l->addWidget(point);

    // Type: hidden box and the four labels.
    const int typeSlot = EqSlotOf(m, band, EqFieldType);
    // The band type is held by a hidden combo box bound as BandTypeBox with KindItem; the visible
    // choice is made of the four labels below, each holding this box as its Pair.
    auto* modeBox = new TypeBox(col);
    named(modeBox, numbered(n.modeBox, editNo));
    // The item list depends on the box's object name, so named() has to run before addItems.
    modeBox->addItems(BandTypeComboItems(modeBox->objectName().toStdString()));
    modeBox->hide();
    QObject::connect(modeBox, &TypeBox::activated, &m_handlers, &PanelHandlers::MusModeBox1Change);
    m_table.setPrimary(m, typeSlot, modeBox);
    Bind(modeBox, m, typeSlot, KindItem, ControlRole::BandTypeBox);
    auto* types = new QWidget(col);
    auto* grid = new QGridLayout(types);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    static const char* kTypeTexts[4] = {"BP", "P", "LS", "HS"};
    // The four labels fill a 2x2 grid (row i / 2, column i % 2): BP and P on the first row, LS and
    // HS on the second. Each is registered and bound as choice i of the type slot.
    for (int i = 0; i < 4; ++i) {
        auto* t = new ChoiceLabel(QString::fromLatin1(kTypeTexts[i]), types);
        named(t, numbered(n.typeLabels[size_t(i)], moduleNo));
        Props::SetPair(t, modeBox);
        QObject::connect(t, &ChoiceLabel::clicked, &m_handlers, &PanelHandlers::MusPEQtn1Click);
        m_table.setChoice(m, typeSlot, i, t);
        Bind(t, m, typeSlot, KindNone, ControlRole::BandTypeCell, i);
        grid->addWidget(t, i / 2, i % 2);
    }
    l->addWidget(types);

    // Adds step buttons for a slot only when the family gives a base name; a null name means the
    // family has none. They are stored as choice 0 of the slot and share the up/down handlers.
    auto addSpin = [&](const char* base, int slot) {
        if (!base)
            return;
        auto* spin = new SpinButtons(Qt::Horizontal, col);
        named(spin, numbered(base, moduleNo));
        QObject::connect(spin, &SpinButtons::up, &m_handlers, &PanelHandlers::MusFreUpDownBtn1UpRightClick);
        QObject::connect(spin, &SpinButtons::down, &m_handlers, &PanelHandlers::MusFreUpDownBtn1DownLeftClick);
        m_table.setChoice(m, slot, 0, spin);
        Bind(spin, m, slot, KindNone, ControlRole::StepButtons);
        l->addWidget(spin, 0, Qt::AlignHCenter);
    };

    // Frequency.
    const int freqSlot = EqSlotOf(m, band, EqFieldFreq);
    l->addWidget(eqEdit(col, m, freqSlot, numbered(n.freEdit, editNo), 2));
    addSpin(n.freSpin, freqSlot);

    // Gain: bar and edit.
    const int gainSlot = EqSlotOf(m, band, EqFieldGain);
    // The vertical 0..180 gain bar is stored as choice 0 of the gain slot, not as primary; the
    // gain edit added below is the slot's primary control.
    auto* gainBar = new ParamBar(Qt::Vertical, 0, 180, col);
    named(gainBar, numbered(n.gainBar, moduleNo));
    gainBar->setMinimumHeight(90);
    QObject::connect(gainBar, &ParamBar::valueChanged, &m_handlers, &PanelHandlers::MusEQGainBar1Change);
    m_table.setChoice(m, gainSlot, 0, gainBar);
    Bind(gainBar, m, gainSlot, KindEqGain, ControlRole::BandGainBar);
    // Stretch 1 lets the gain bar take the column's spare height, never less than its minimum
    // height of 90.
    l->addWidget(gainBar, 1, Qt::AlignHCenter);
    l->addWidget(eqEdit(col, m, gainSlot, numbered(n.gainEdit, editNo), 3));

    // Q: one edit bound to both Q fields.
    const int qSlot = EqSlotOf(m, band, EqFieldQ);
    const int shelfSlot = EqSlotOf(m, band, EqFieldShelfQ);
    // The Q edit is made primary of the Q slot first and then of the shelf-Q slot, bound there
    // with KindEqQ, so one edit serves both Q fields.
    EqEdit* q = eqEdit(col, m, qSlot, numbered(n.qEdit, editNo), 4);
    m_table.setPrimary(m, shelfSlot, q);
    Bind(q, m, shelfSlot, KindEqQ, ControlRole::Value);  // the last place it is bound, like its Tag
    l->addWidget(q);
    // The Q and shelf-Q slots may each have their own step buttons, present only if the family
    // names them.
    addSpin(n.qSpin, qSlot);
    addSpin(n.shelfQSpin, shelfSlot);
    // The fixed width of 62 keeps all columns of a strip the same width.
    col->setFixedWidth(62);
    return col;
}

// A trailing stretch keeps the columns packed to the left; a count of 0 gives an empty strip.
QWidget* PageBuilder::bandStrip(QWidget* parent, BandFamily family, int first, int count)
{
    auto* strip = new QWidget(parent);
    QBoxLayout* l = row(strip);
    l->setSpacing(4);
    for (int b = first; b < first + count; ++b)
        l->addWidget(bandColumn(strip, family, b));
    l->addStretch(1);
    return strip;
}

// Sections are 1-based, and each uses module 2 slots from base up to base + 9: section 1 starts at
// 1, section 2 at 11, section 3 at 21. The trigger sits at base, the four bars at base + 6..base +
// 9, and the band column is band k - 1 of the DynamicEq family.
QWidget* PageBuilder::dynamicEqSection(QWidget* parent, int section)
{
    const int k = section;
    const int base = 10 * (k - 1) + 1;
    QGroupBox* g = group(parent, QStringLiteral("动态均衡 %1").arg(k), QStringLiteral("DEQ %1").arg(k),
                         QStringLiteral("DEQGroupBox%1").arg(k));
    auto* outer = new QHBoxLayout(g);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* left = new QWidget(g);
    QBoxLayout* l = row(left, QBoxLayout::TopToBottom);

    // Trigger: hidden box and three buttons.
    auto* trig = new TypeBox(left);
    // Like the band type, the trigger is a hidden KindItem box driven by visible buttons. Each
    // button carries its index as Tag and the box as Pair, and is registered as choice i of the
    // trigger slot.
    named(trig, QStringLiteral("DEQTypeBox%1").arg(k));
    trig->addItems({QStringLiteral("Off"), QStringLiteral("Below"), QStringLiteral("Above")});
    trig->hide();
    QObject::connect(trig, &TypeBox::activated, &m_handlers, &PanelHandlers::MusModeBox1Change);
    m_table.setPrimary(2, base, trig);
    Bind(trig, 2, base, KindItem, ControlRole::TriggerBox);
    auto* buttons = new QWidget(left);
    QBoxLayout* bl = row(buttons);
    const char* names[3] = {"DEQTYpeOffBtn", "DEQTYpeBelowBtn", "DEQTYpeAboveBtn"};
    const char* zh[3] = {"关闭", "低启动", "高启动"};
    const char* en[3] = {"Off", "Below", "Above"};
    for (int i = 0; i < 3; ++i) {
        FlatButton* b = button(buttons, numbered(names[i], k), QString::fromUtf8(zh[i]), QString::fromLatin1(en[i]));
        Props::SetTag(b, i);
        Props::SetPair(b, trig);
        QObject::connect(b, &FlatButton::clicked, &m_handlers, &PanelHandlers::DEQTYpeOffBtn1Click);
        m_table.setChoice(2, base, i, b);
        Bind(b, 2, base, KindNone, ControlRole::TriggerButton, i);
        bl->addWidget(b);
    }
    l->addWidget(buttons);

    struct Row {
        int offset;
        const char* bar;
        const char* pane;
        const char* zh;
        const char* en;
        int max;
        int kind;
    };
    // Each row gives the slot offset from base, the name bases, the captions, the bar maximum (the
    // minimum stays 0) and the value kind. E.g. in section 2 the release row becomes
    // DEQRmsReleaseBar2 at slot 11 + 8 = 19.
    static const Row rows[4] = {
        {6, "DEQRmsLevelBar", "DEQRmsLevelPane", "启动电平", "Limit Level", 60, 20},
        {7, "DEQRmsAttackBar", "DEQRmsAttackPane", "启动时间", "Attack Time", 19, 17},
        {8, "DEQRmsReleaseBar", "DEQRmsReleasePane", "释放时间", "Release Time", 7, 16},
        {9, "DEQRmsRatioBar", "DEQRmsRatioPane", "压缩比例", "Ratio", 40, 15},
    };
    for (const Row& r : rows) {
        BarSpec s;
        s.module = 2;
        s.slot = base + r.offset;
        s.bar = numbered(r.bar, k);
        s.pane = numbered(r.pane, k);
        s.zh = QString::fromUtf8(r.zh);
        s.en = QString::fromLatin1(r.en);
        s.max = r.max;
        s.kind = r.kind;
        // The rows go through bar() with the default Value role, so they get panes, table entries
        // and the shared value handler like any other bar.
        l->addWidget(bar(left, s));
    }
    l->addStretch(1);
    outer->addWidget(left, 1);
    outer->addWidget(bandColumn(g, BandFamily::DynamicEq, k - 1));
    return g;
}

// Bands 0..2 belong to the AUX music family and later bands to the AUX mic family, and the edit
// number counts from that family's first band. The edit is registered as the pane of module 21's
// gain slot, not as its primary control, and gets the common EQ edit handlers.
EqEdit* PageBuilder::auxCurrentGainEdit(QWidget* parent, int band)
{
    const BandFamilyNames& n = BandFamilyOf(band < 3 ? BandFamily::AuxMusic : BandFamily::AuxMic);
    const int editNo = band - n.firstBand + 1;
    auto* e = new EqEdit(parent);
    named(e, numbered(n.valueGainEdit, editNo));
    m_table.setPane(21, EqSlotOf(21, band, EqFieldGain), e);
    Bind(e, 21, EqSlotOf(21, band, EqFieldGain), KindEqGain, ControlRole::Value);
    connectEdit(e);
    return e;
}
