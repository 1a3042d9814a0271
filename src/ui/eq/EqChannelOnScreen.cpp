/*
 * Finds the device module whose EQ the page on screen shows, and lists the names a filter file may
 * use for a module.
 */
#include "ui/eq/EqChannelOnScreen.h"

#include "graph/EqExchange.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"

int EqModuleOnScreen(const ChannelSelection& selection)
{
    const int panel = selection.PanelModule;
    const int first = FirstEqSlotOf(panel);
    if (first < 0 || EqBandCountOf(panel) <= 0)
        return -1;
    // The address of the panel's first band type is mapped through the selection, and the module
    // owning the mapped address is the channel on screen.
    const int module = ModuleOfAddress(MapToActiveChannel(selection, AddressOf(panel, EqSlotOf(panel, 0, EqFieldType))));
    return EqChannelInfoOf(module) ? module : -1;
}

QStringList EqChannelNamesOf(int module)
{
    const QString key = ChannelKey(module);
    QStringList names {key};
    // Takes the text before the first dot, so "MainL.Disco" adds "MainL". A key without a dot
    // equals itself and is not added twice.
    const QString bare = key.section(QLatin1Char('.'), 0, 0);
    if (bare != key)
        names << bare;
    names << EqChannelAliases(module);
    return names;
}
