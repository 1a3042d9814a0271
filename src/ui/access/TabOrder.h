#pragma once
// The Tab order of the EQ bands: on every page with bands, Tab goes through
// each band in reading order - its type cells, frequency edit, gain bar and
// gain edit, Q edit - and then on to the next band of the same strip (a
// band in a group of its own, a dynamic EQ section, keeps the group's other
// controls before it).  The controls come from
// the binding table (the band fields' primary controls and choices); only
// those that take the focus by Tab are chained.  Run once after the pages
// are built; running it again gives the same order.

#include <QList>

class ControlBindingTable;
class QWidget;

// The band controls of a template module in the order Tab visits them.
QList<QWidget*> BandTabChain(const ControlBindingTable& table, int module);

// Chains the band controls of every module with bands; returns how many
// controls it placed.
int SetBandTabOrder(const ControlBindingTable& table);
