#include "ui/binding/ChannelPanels.h"

#include "editor/EditorContext.h"
#include "ui/graph/GraphView.h"
#include "ui/widgets/ParamBar.h"

ChannelPanels::ChannelPanels(EditorContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_handlers(*this)
    , m_builder(m_table, m_handlers)
    , m_edit(*this)
    , m_refresh(*this)
{
    // The session asks for the first-connection check after its first going
    // online.  The refresh that ran just before has made it already: when it
    // did not show the lock screen (the lock is off), the check stays
    // pending, so that switching the lock on brings the screen at the next
    // refresh of this connection.
    connect(&context, &EditorContext::lockScreenCheckRequested, this, [this] {
        if (!m_refresh.lockScreenVisible())
            m_context.session().values().FirstConnectRefresh = 1;
    });
    // The box's own pitch change is shown at once and not sent back.
    connect(&context, &EditorContext::pitchReported, this, [this](int pitch) {
        m_context.view().set(0, 3, pitch);
        if (auto* bar = qobject_cast<ParamBar*>(m_table.pitchBar))
            m_refresh.showPitch(bar, pitch);
    });
}

ChannelPanels::~ChannelPanels() = default;

void ChannelPanels::redrawAll()
{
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
    BindControls(m_table);
    m_edit.setCurrentEdit(m_table.channel.firstFrequencyEdit);
    m_refresh.setHighlightedEdit(m_table.placeholder);
    m_refresh.ResetEqBands(kAllModules);
}
