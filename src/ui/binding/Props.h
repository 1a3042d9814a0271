#pragma once
// The two data properties every bound control carries, so that one handler
// can serve many controls and find its parameter through the sender:
//   Tag   the parameter address (module * 256 + slot) the control stands for,
//         or another small number (a tab's PanelTab, a selector's index,
//         a mute button's remembered level);
//   Hint  the ValueKind as decimal text, a choice index, the on/off state of
//         a state button, "20"/"21" on crossover type boxes, or the other
//         language's text of a caption.
// They are dynamic properties read and written only through here.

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

// The Hint read as a number; an empty or non-numeric Hint gives 0 (the
// placeholder kind, which shows nothing).
inline int HintNumber(const QObject* o, bool* ok = nullptr)
{
    bool good = false;
    const int n = Hint(o).trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? n : 0;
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
