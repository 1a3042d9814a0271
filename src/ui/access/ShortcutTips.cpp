/*
 * Adds each master volume bar's key text to its tooltip, in the current language, and keeps any
 * tooltip set elsewhere. The key text last added is stored in a dynamic property, so the next call
 * strips it from the end of the tooltip before adding the new text, and a language switch replaces
 * the line instead of adding a second one. Updates run from a zero-delay timer, merged by a flag,
 * at construction and on each language change.
 */
#include "ui/access/ShortcutTips.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/widgets/ParamBar.h"

#include <QTimer>
#include <QWidget>

namespace {
const char* const kTipProperty = "shortcutTip";
}

QString ShortcutTipOf(const QWidget* w) { return w ? w->property(kTipProperty).toString() : QString(); }

void SetShortcutTip(QWidget* w, const QString& keys)
{
    if (!w)
        return;
    QString base = w->toolTip();
    const QString before = ShortcutTipOf(w);
    // Example: a tooltip "Bar\nK1" with stored text "K1" is chopped to "Bar\n", the newline goes,
    // and the new keys give "Bar\nK2".
    if (!before.isEmpty() && base.endsWith(before)) {
        base.chop(before.size());
        if (base.endsWith(QLatin1Char('\n')))
            base.chop(1);
    }
    const QString tip = base.isEmpty() ? keys : base + QLatin1Char('\n') + keys;
    if (w->toolTip() != tip)
        w->setToolTip(tip);
    w->setProperty(kTipProperty, keys);
}

ShortcutTips::ShortcutTips(ChannelPanels& panels, QObject* parent) : QObject(parent), m_panels(panels)
{
    // After the names and tips of the moment are set (they are set once the
    // events of the moment are done, too).
    connect(&panels.context(), &EditorContext::languageChanged, this, &ShortcutTips::schedule);
    schedule();
}

void ShortcutTips::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        apply();
    });
}

void ShortcutTips::apply()
{
    const int lang = m_panels.context().languageFlag();
    const ControlBindingTable& table = m_panels.table();
    // By source: music, microphone, effect.
    const BilingualText* const volumeKeys[3] = {&KeyTexts::MusicVolume, &KeyTexts::MicVolume,
                                                 &KeyTexts::EffectVolume};
    for (size_t i = 0; i < table.volumes.size() && i < 3; ++i)
        SetShortcutTip(table.volumes[i].normal, volumeKeys[i]->pick(lang));
}
