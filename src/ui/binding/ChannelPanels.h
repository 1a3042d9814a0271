#pragma once
// The channel panels as one object: the binding table, the page builder,
// the shared handlers, the edit path and the view refresh, over the editor
// context.  The main window owns one and builds its pages with builder().

#include "ui/binding/ControlBinding.h"
#include "ui/edit/EditPath.h"
#include "ui/binding/PageBuilder.h"
#include "ui/edit/PanelHandlers.h"
#include "ui/view/ViewRefresh.h"

#include <QObject>

class EditorContext;
class GraphView;

class ChannelPanels : public QObject {
    Q_OBJECT
public:
    explicit ChannelPanels(EditorContext& context, QObject* parent = nullptr);
    ~ChannelPanels() override;

    EditorContext& context() { return m_context; }
    ControlBindingTable& table() { return m_table; }
    const ControlBindingTable& table() const { return m_table; }
    PageBuilder& builder() { return m_builder; }
    PanelHandlers& handlers() { return m_handlers; }
    EditPath& edit() { return m_edit; }
    ViewRefresh& refresh() { return m_refresh; }

    // The EQ graph (not owned; may be null).
    void setGraph(GraphView* graph) { m_graph = graph; }
    void redrawAll();                 // all curves of PanelModule
    void redrawBand(int band);        // one band of PanelModule
    int redrawCount() const { return m_redraws; }

    // Start-up of the panels (FormShow steps 1, 2): BindControls, then the
    // EQ reset of all modules, which ends in the refresh of all modules.
    void startUp();

private:
    EditorContext& m_context;
    ControlBindingTable m_table;
    PanelHandlers m_handlers;
    PageBuilder m_builder;
    EditPath m_edit;
    ViewRefresh m_refresh;
    GraphView* m_graph = nullptr;
    int m_redraws = 0;
};
