#pragma once
// What assistive technology reads from the painted controls: track bars
// (slider with value, range and step), value panes (text with a value),
// painted buttons (push or toggle button, drop-down for the small buttons
// beside a combo box), choice labels (radio button or text) and the points
// of the EQ graph (sliders whose value is the point's frequency; the
// chosen one is the graph's focused child while the graph has the focus)
// and the graph itself (a chart).  Each interface names its control by the control's
// accessible name (set by AccessibleNames) and falls back on its caption.
//
// InstallAccessibleWidgets registers the factory once; every painted
// control calls it when it is made, so the factory is in place before the
// first control can be asked for.

#include <QString>

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;

void InstallAccessibleWidgets();

// The factory itself (for tests): an interface for the painted controls,
// null for any other object.
QAccessibleInterface* AccessibleWidgetFactory(const QString& className, QObject* object);

// Sends an event of a painted control to assistive technology and shows it
// to the probe, if one is set.  Qt drops events while no assistive
// technology listens; the probe sees them all (tests set one).
void ReportAccessibleEvent(QAccessibleEvent* event);
// For an event Qt sends itself (a slider's value change): the probe only.
void ShowAccessibleEventToProbe(QAccessibleEvent* event);
using AccessibleEventProbe = std::function<void(QAccessibleEvent*)>;
void SetAccessibleEventProbe(AccessibleEventProbe probe);
