/*
 * Gives accessible names and tooltips in the current language to the bound parameter controls, the
 * picture and glyph buttons and the graph markers. Each parameter is named after the device
 * address of the channel on screen. The constructor connects each signal and button that may
 * change the language or channel to schedule, which merges them into one zero-delay check. apply
 * runs only when fingerprint (language, active modules, scene, panel and registration count)
 * differs from the one last applied, and then renames the three groups in turn. Value texts are
 * installed as callbacks that map and read their values at the moment they are asked.
 */
#include "ui/access/AccessibleNames.h"

#include "editor/EditorContext.h"
#include "model/ChannelSelection.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/graph/GraphMarker.h"
#include "ui/binding/Props.h"
#include "common/BilingualTexts.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

namespace {

const QString kSeparator = QStringLiteral(" · ");

void SetName(QWidget* w, const QString& name)
{
    // Empty texts are skipped and an unchanged text is not written again, so repeated applies
    // leave untouched any widget whose text has not changed.
    if (w && !name.isEmpty() && w->accessibleName() != name)
        w->setAccessibleName(name);
}

void SetTip(QWidget* w, const QString& tip)
{
    if (w && !tip.isEmpty() && w->toolTip() != tip)
        w->setToolTip(tip);
}

QString Fill(const BilingualText& text, int lang, const QString& a, const QString& b = QString())
{
    // QString::arg fills the lowest-numbered marker first, so a fills %1 and b fills %2. The
    // default b is null, so texts with one marker get only one arg.
    QString s = text.pick(lang).arg(a);
    return b.isNull() ? s : s.arg(b);
}

// The parameter name without its last part: "Music · EQ3 · Freq" -> "Music · EQ3".
QString WithoutField(const QString& name)
{
    const int cut = name.lastIndexOf(kSeparator);
    // A name without the separator, or with it only at position 0, is returned whole.
    return cut > 0 ? name.left(cut) : name;
}

} // namespace

AccessibleNames::AccessibleNames(ChannelPanels& panels, QObject* parent) : QObject(parent), m_panels(panels)
{
    EditorContext& ctx = panels.context();
    connect(&ctx, &EditorContext::languageChanged, this, &AccessibleNames::schedule);
    connect(&ctx, &EditorContext::refreshAllRequested, this, &AccessibleNames::schedule);
    connect(&ctx, &EditorContext::selectPanelAgainRequested, this, &AccessibleNames::schedule);
    connect(&ctx, &EditorContext::parametersEdited, this, &AccessibleNames::schedule);

    // Every button that changes the channel shown.
    const ControlBindingTable& t = panels.table();
    // Null entries of the selector lists are skipped.
    auto watch = [this](FlatButton* b) {
        if (b)
            connect(b, &FlatButton::clicked, this, &AccessibleNames::schedule);
    };
    for (FlatButton* b : t.tabButtons)
        watch(b);
    for (FlatButton* b : t.effectSelector)
        watch(b);
    for (FlatButton* b : t.musicPageSelector)
        watch(b);
    for (FlatButton* b : t.cenSurSelector)
        watch(b);
    for (FlatButton* b : t.mainSelector)
        watch(b);
    for (FlatButton* b : t.micSelector)
        watch(b);
    for (FlatButton* b : t.hintSelector)
        watch(b);
    for (FlatButton* b : t.linkButtons)
        watch(b);
    if (QStackedWidget* pages = t.pages)
        connect(pages, &QStackedWidget::currentChanged, this, &AccessibleNames::schedule);
    // Names are set once at construction, before any signal arrives.
    apply();
}

QString AccessibleNames::fingerprint() const
{
    EditorContext& ctx = m_panels.context();
    const ChannelSelection& s = ctx.selection();
    // registeredCount is part of the fingerprint, so controls registered later also trigger a
    // rename.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(ctx.languageFlag())
        .arg(s.ActiveMicModule)
        .arg(s.ActiveEffectModule)
        .arg(s.ActiveOutputModule)
        .arg(s.ActiveHintModule)
        .arg(s.OutputScene)
        .arg(s.PanelAddress)
        .arg(s.PanelTab)
        .arg(m_panels.table().registeredCount());
}

void AccessibleNames::schedule()
{
    // Any number of signals in one pass of the event loop yields a single check.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The zero timer runs only after the handlers of the current event have finished.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        // An unchanged fingerprint means the names already fit, so the walk is skipped.
        if (fingerprint() != m_applied)
            apply();
    });
}

void AccessibleNames::apply()
{
    ++m_applies;
    m_applied = fingerprint();
    nameBindings();
    namePictureButtons();
    nameMarkers();
}

void AccessibleNames::nameBindings()
{
    EditorContext& ctx = m_panels.context();
    const ControlBindingTable& table = m_panels.table();
    const int lang = ctx.languageFlag();
    const ChannelSelection& sel = ctx.selection();

    for (int m = 0; m < kBindingModules; ++m)
        for (int s = 0; s < kBindingSlots; ++s) {
            // Template addresses are module * 256 + slot, so module 2, slot 5 gives 517.
            const int templateAddress = m * 256 + s;
            const BindingEntry* e = table.find(templateAddress);
            if (!e)
                continue;
            // Names come from the active channel's device address, so one template control reads
            // the name of whichever channel is shown.
            const int device = MapToActiveChannel(sel, templateAddress);
            const QString name = ParameterName(device, lang);
            if (name.isEmpty())
                continue;

            // A bar reads the text of its pane, else its own value's text.
            auto giveBar = [&](QWidget* w) {
                auto* bar = qobject_cast<ParamBar*>(w);
                if (!bar)
                    return;
                QPointer<QWidget> pane = e->pane;
                const int address = templateAddress;
                // The callback keeps the template address and maps it only when called, and it
                // reads the pane through a QPointer. As a result it follows later channel changes,
                // and falls back to the value text once the pane is gone or empty.
                bar->setValueText([this, pane, address](int position) {
                    if (pane)
                        if (auto* label = qobject_cast<QLabel*>(pane.data()); label && !label->text().isEmpty())
                            return label->text();
                    EditorContext& c = m_panels.context();
                    return ParameterValueText(MapToActiveChannel(c.selection(), address), position, c.languageFlag());
                });
            };

            for (QWidget* w : {e->primary, e->pane}) {
                if (!w || w == table.placeholder)
                    continue;
                // A control the panel selection moves to another address
                // (the EQ bypass button) reads the one its Tag holds now.
                const int tag = Props::Tag(w);
                // A widget whose Tag now holds another address registered to it is skipped here;
                // it is named during that address's pass.
                if (tag != templateAddress && (table.primary(tag) == w || table.pane(tag) == w))
                    continue;
                SetName(w, name);
                giveBar(w);
                // State buttons also get a tip saying that a click switches them.
                if (qobject_cast<StateButton*>(w))
                    SetTip(w, Fill(AccessTexts::Toggle, lang, name));
            }
            for (QWidget* w : e->choices) {
                if (!w || w == table.placeholder)
                    continue;
                if (auto* label = qobject_cast<ChoiceLabel*>(w)) {
                    label->setChoice(true);
                    // The choice text is the parameter's value at the label's own index.
                    const QString choice = ParameterValueText(device, BoundControl::of(label).index, lang);
                    const QString text = Fill(AccessTexts::Choice, lang, name, choice);
                    SetName(label, text);
                    SetTip(label, text);
                } else if (auto* spin = qobject_cast<SpinButtons*>(w)) {
                    SetName(spin, name);
                    const QString up = Fill(AccessTexts::StepUp, lang, name);
                    const QString down = Fill(AccessTexts::StepDown, lang, name);
                    SetName(spin->upButton(), up);
                    SetTip(spin->upButton(), up);
                    SetName(spin->downButton(), down);
                    SetTip(spin->downButton(), down);
                } else if (auto* button = qobject_cast<FlatButton*>(w)) {
                    // A trigger button: the parameter and its caption.
                    const QString text = Fill(AccessTexts::Choice, lang, name, button->text());
                    SetName(button, text);
                    SetTip(button, text);
                } else {
                    SetName(w, name);
                    giveBar(w);
                }
            }
        }

    // The drop-down buttons beside combo boxes, and the state buttons the
    // table knows only by their Tag.
    for (QWidget* w : table.registry()) {
        auto* button = qobject_cast<FlatButton*>(w);
        if (!button)
            continue;
        // This pass runs after the bindings are named, because a drop-down button takes its paired
        // box's accessible name. An unnamed box falls back to the name of its Tag's address, and a
        // button with no name found is left as it is.
        if (QObject* pair = Props::Pair(button); pair && pair->isWidgetType()) {
            auto* box = static_cast<QWidget*>(pair);
            QString name = box->accessibleName();
            if (name.isEmpty())
                name = ParameterName(MapToActiveChannel(sel, Props::Tag(box)), lang);
            if (name.isEmpty())
                continue;
            const QString text = Fill(AccessTexts::OpenList, lang, name);
            SetName(button, text);
            SetTip(button, text);
        }
    }
}

void AccessibleNames::namePictureButtons()
{
    const ControlBindingTable& table = m_panels.table();
    const int lang = m_panels.context().languageFlag();
    for (size_t tab = 0; tab < table.tabButtons.size(); ++tab) {
        FlatButton* b = table.tabButtons[tab];
        if (!b)
            continue;
        const QString name = AccessTexts::ChannelButtons[tab].pick(lang);
        SetName(b, name);
        SetTip(b, name);
    }
    // The hidden edit that takes the focus after a channel change: a reader
    // announces the channel there.
    const int tab = m_panels.context().selection().PanelTab;
    // PanelTab is range-checked before it indexes the 13 channel texts.
    if (tab >= 0 && tab < int(AccessTexts::ChannelButtons.size()))
        for (QWidget* sink : {static_cast<QWidget*>(table.placeholder), table.view.focusSink})
            SetName(sink, AccessTexts::ChannelButtons[size_t(tab)].pick(lang));
    // The pictures and glyph buttons of the window frame: their faces say
    // nothing to a screen reader, so they are named here.
    using View = ControlBindingTable::WindowControls;
    struct Named {
        QWidget* View::*control;
        const BilingualText* text;
        bool tip;
    };
    // Each entry pairs a pointer to a window control with its text. Every entry but the logo also
    // gets a tooltip.
    static const Named kNamed[] = {
        {&View::minimise, &AccessTexts::Minimise, true},
        {&View::maximise, &AccessTexts::Maximise, true},
        {&View::restore, &AccessTexts::Restore, true},
        {&View::close, &AccessTexts::Close, true},
        {&View::linkedPicture, &AccessTexts::Linked, true},
        {&View::unlinkedPicture, &AccessTexts::Unlinked, true},
        {&View::logo, &AccessTexts::Logo, false},
    };
    for (const Named& n : kNamed) {
        QWidget* w = table.view.*n.control;
        if (!w)
            continue;
        const QString text = n.text->pick(lang);
        SetName(w, text);
        if (n.tip)
            SetTip(w, text);
    }
}

void AccessibleNames::nameMarkers()
{
    EditorContext& ctx = m_panels.context();
    const ControlBindingTable& table = m_panels.table();
    const int lang = ctx.languageFlag();
    const ChannelSelection& sel = ctx.selection();
    const int module = sel.PanelAddress / 256;
    const int bands = EqBandCountOf(module);
    // Slots 0 to 19 are EQ points, 20 is the high-pass marker and 21 the low-pass marker.
    for (int slot = 0; slot < 22; ++slot) {
        auto* marker = qobject_cast<GraphMarker*>(table.view.graphPoints[size_t(slot)]);
        if (!marker)
            continue;
        // The addresses the point stands for (template addresses).
        QList<int> fields;
        // An EQ point stands for the frequency, gain and Q of its band, and only for bands the
        // module has.
        if (slot < 20 && slot < bands) {
            for (int f : {EqFieldFreq, EqFieldGain, EqFieldQ})
                fields << module * 256 + EqSlotOf(module, slot, f);
        } else if (slot >= 20 && IsModule(module)) {
            const CrossoverSlots x = CrossoverSlotsOf(module);
            // A crossover point stands for its frequency, the slot after its type, and only when
            // that crossover band exists.
            if ((slot == 20 ? x.highPassBand : x.lowPassBand) >= 0)
                fields << module * 256 + (slot == 20 ? x.highPassTypeSlot : x.lowPassTypeSlot) + 1;
        }
        if (fields.isEmpty())
            continue;
        const QString first = ParameterName(MapToActiveChannel(sel, fields.first()), lang);
        if (first.isEmpty())
            continue;
        // For an EQ point the first name is the frequency's, so its last part is dropped to leave
        // the band. Crossover names stay whole.
        const QString base = slot < 20 ? WithoutField(first) : first;
        SetName(marker, Fill(AccessTexts::GraphPoint, lang, base));
        // The template addresses are mapped and read from the store each time the text is asked
        // for, so the text shows current values.
        marker->setValueText([this, fields] {
            EditorContext& c = m_panels.context();
            QStringList parts;
            for (int t : fields) {
                int device = MapToActiveChannel(c.selection(), t);
                const int ef = EqFieldOf(device);
                if (ef != kEqNoField && ef % 256 == EqFieldQ) {
                    // Shelves keep their Q in the shelf slot.
                    const int type = c.store().at(device - EqFieldQ);
                    if (type == 2 || type == 3)
                        device += EqFieldShelfQ - EqFieldQ;
                }
                parts << ParameterValueText(device, c.store().at(device), c.languageFlag());
            }
            // The parts come out in field order, so an EQ point reads frequency, gain, Q.
            return parts.join(QStringLiteral(", "));
        });
    }
}
