/*
 * Holds the binding table, builder, handlers, edit path and refresh of the channel panels over one
 * EditorContext. Redraws are counted even before a graph is set and reach the graph only once
 * setGraph has given one. startUp binds the controls before choosing the current edit and
 * resetting every EQ band.
 */
#include "ui/ChannelPanels.h"

#include "editor/EditorContext.h"
#include "ui/GraphView.h"

ChannelPanels::ChannelPanels(EditorContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_handlers(*this)
    , m_builder(m_table, m_handlers)
    , m_edit(*this)
    , m_refresh(*this)
{
}

ChannelPanels::~ChannelPanels() = default;

void ChannelPanels::redrawAll()
{
    // The counter goes up even when no graph is set yet, so it counts requests, not drawings.
    ++m_redraws;
    if (m_graph)
        m_graph->redrawAll(m_context.selection().PanelModule);
}

void ChannelPanels::redrawBand(int band)
{
    ++m_redraws;
    if (m_graph)
        m_graph->redrawBand(m_context.selection().PanelModule, band);
}

void ChannelPanels::startUp()
{
    // Binding comes first, since the lookups of MusFreEdit1 and the placeholder below read the
    // filled table.
    BindControls(m_table);
    m_edit.setCurrentEdit(m_table.get<QLineEdit>(QStringLiteral("MusFreEdit1")));
    m_refresh.setHighlightedEdit(m_table.placeholder);
    m_refresh.ResetEqBands(kAllModules);
}
