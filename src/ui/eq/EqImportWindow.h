#pragma once
// The EQ import window: a filter text or CSV file for one channel, shown
// before anything is sent.  Per line of the file: what it asks, the box's
// nearest steps, the difference and a note; the requested and the box's
// responses drawn together on the graph's axes; the largest difference of
// the two over 20 Hz .. 20 kHz.
//
// "应用" / "Apply" sends only the parameters that change against the store
// at that moment, as one applyEdit of origin Import (one undo step), and
// closes.  "取消" / "Cancel" closes and sends nothing.  An import that fails
// (a filter that cannot be mapped, a file that cannot be read) says why and
// keeps Apply off.  "导出 EQ…" / "Export EQ…" writes the channel's EQ.
//
// The channel is fixed when the window opens (the channel on screen then).

#include "graph/EqExchange.h"
#include "editor/ParameterEdit.h"
#include "graph/EqPreview.h"

#include <QDialog>

#include <optional>

class EditorContext;
class EqCurveView;
class QLabel;
class QPushButton;
class QTableWidget;

class EqImportWindow : public QDialog {
    Q_OBJECT
public:
    EqImportWindow(EditorContext& context, int module, QWidget* parent = nullptr);

    int module() const { return m_module; }

    // Reads, parses and previews a file; false when it cannot be read (the
    // window says why).  openBytes does the same for text already read.
    bool openFile(const QString& path);
    void openBytes(const QByteArray& bytes, const QString& name);
    // Writes the channel's EQ (CSV when the name ends in ".csv").
    bool exportTo(const QString& path);

    bool canApply() const;
    // The (address, value) pairs Apply would send now.
    QList<ParameterEdit> pendingEdits() const;
    const EqPlan* plan() const { return m_plan ? &*m_plan : nullptr; }
    const EqPreview* preview() const { return m_plan ? &m_preview : nullptr; }

    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* exportButton() const { return m_export; }
    QTableWidget* table() const { return m_table; }
    EqCurveView* curves() const { return m_curves; }
    QString statusText() const;
    QString differenceText() const;

public slots:
    void apply();
    // The file dialogs behind the Open and Export buttons.
    void chooseFile();
    void chooseExportFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scrollToFailure();
    void retranslate();
    void fill();
    void showStatus();
    int lang() const;

    EditorContext& m_context;
    int m_module = -1;
    QString m_fileName;
    QString m_readError;
    std::optional<EqPlan> m_plan;
    EqPreview m_preview;

    QLabel* m_title = nullptr;
    QLabel* m_file = nullptr;
    QTableWidget* m_table = nullptr;
    EqCurveView* m_curves = nullptr;
    QLabel* m_difference = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};
