/*
 * Stores a control's binding as a dynamic Qt property and reads it back. setAddress and setKind
 * each read the binding, change one field and attach it again, leaving unbound controls untouched.
 */
#include "ui/binding/BoundControl.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* kProperty = "binding";
}

BoundControl BoundControl::of(const QObject* o)
{
    if (!o)
        return {};
    const QVariant v = o->property(kProperty);
    // A property holding any other type reads as unbound instead of being converted by value().
    return v.metaType() == QMetaType::fromType<BoundControl>() ? v.value<BoundControl>() : BoundControl {};
}

void BoundControl::attach(QObject* o, const BoundControl& binding)
{
    if (o)
        o->setProperty(kProperty, QVariant::fromValue(binding));
}

void BoundControl::setAddress(QObject* o, int address)
{
    BoundControl b = of(o);
    if (!b.isBound())
        return;
    b.address = address;
    attach(o, b);
}

void BoundControl::setKind(QObject* o, ValueKind kind)
{
    BoundControl b = of(o);
    if (!b.isBound())
        return;
    b.kind = kind;
    attach(o, b);
}
