#pragma once
// Copy EQ to other channels: from the channel on screen, the user ticks the
// target channels and what to copy (bands, the high-pass and low-pass pair,
// the dynamic EQ where both have one).  "应用" / "Apply" writes every
// accepted target as ONE applyEdit of origin Import (one undo step); a
// target that cannot take every chosen part whole is listed with the reason
// and written nothing.  "取消" / "Cancel" writes nothing.

#include "ui/eq/CopyEqPlan.h"

#include <QDialog>
#include <QMap>

class EditorContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CopyEqDialog : public QDialog {
    Q_OBJECT
public:
    CopyEqDialog(EditorContext& context, int sourceModule, QWidget* parent = nullptr);

    int source() const { return m_source; }
    void setTargets(const QList<int>& modules);
    void setParts(const CopyEqParts& parts);
    CopyEqParts parts() const;
    QList<int> targets() const;
    // The plan for the current choice against the store as it is now.
    CopyEqPlan plan() const;

    QCheckBox* targetBox(int module) const { return m_targets.value(module); }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The refused targets with their reasons, one a line.
    QString refusalText() const;
    QString statusText() const;

public slots:
    void apply();

private:
    void retranslate();
    void updateState();
    QString refusalOf(const CopyEqTarget& t) const;

    EditorContext& m_context;
    int m_source = -1;
    QLabel* m_title = nullptr;
    QGroupBox* m_partsBox = nullptr;
    QGroupBox* m_targetsBox = nullptr;
    QCheckBox* m_bands = nullptr;
    QCheckBox* m_crossovers = nullptr;
    QCheckBox* m_dynamic = nullptr;
    QMap<int, QCheckBox*> m_targets;
    QLabel* m_refused = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};
