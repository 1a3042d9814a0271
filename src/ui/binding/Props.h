#pragma once
// The given data properties of the controls:
//   Tag   the parameter address (module * 256 + slot) the control stands for,
//         or another small number (a tab's PanelTab, a selector's index,
//         a mute button's remembered level);
//   Hint  the other language's text of a caption, and nothing else;
//   Pair  the control a helper control works with.
// They are dynamic properties read and written only through here.  What a
// bound control means (address, value kind, role) is its BoundControl.

#include <QObject>
#include <QString>
#include <QVariant>

namespace Props {

inline int Tag(const QObject* o)
{
    return o ? o->property("Tag").toInt() : 0;
}

inline void SetTag(QObject* o, int tag)
{
    if (o)
        o->setProperty("Tag", tag);
}

inline QString Hint(const QObject* o)
{
    return o ? o->property("Hint").toString() : QString();
}

inline void SetHint(QObject* o, const QString& hint)
{
    if (o)
        o->setProperty("Hint", hint);
}

// The control a helper control works with: the combo box a drop-down button
// opens, the DEQTypeBox of a trigger button, the level bar of a mute button.
inline QObject* Pair(const QObject* o)
{
    return o ? o->property("Pair").value<QObject*>() : nullptr;
}

inline void SetPair(QObject* o, QObject* pair)
{
    if (o)
        o->setProperty("Pair", QVariant::fromValue(pair));
}

// The other language's text of a caption lives in the Hint; the caption
// itself is the widget's text.  The language switch exchanges the two.

} // namespace Props
