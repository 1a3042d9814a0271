#pragma once
// The column right of the pages (AdvPanel1): the EQ graph (AdvPanel2 with
// Image1 and EQlabel), the spectrum buttons (PinPuGroupBox, shown by the
// view refresh on the AUX second page only) and the EQ bypass group
// (EQPassGrop: EQResetBtn, MusEQAllpassBtn, EQPassLabel).

#include <QWidget>

class ChannelPanels;
class GraphImage;
class QGroupBox;

class GraphArea : public QWidget {
    Q_OBJECT
public:
    GraphArea(ChannelPanels& panels, QWidget* parent = nullptr);

    GraphImage* graph() const { return m_graph; }
    QWidget* graphPanel() const { return m_graphPanel; }
    // Places the graph panel; the groups go below it.
    void setGraphRect(const QRect& r);

private:
    QWidget* m_graphPanel = nullptr;
    GraphImage* m_graph = nullptr;
    QGroupBox* m_spectrum = nullptr;
    QGroupBox* m_bypass = nullptr;
};
