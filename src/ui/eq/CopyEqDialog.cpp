/*
 * Builds the modal dialog that copies EQ settings from one channel to chosen others. Each tick in
 * the parts or targets boxes runs updateState, which asks PlanCopyEq for a fresh plan against the
 * store. It then shows the refused targets, a summary of what would be written, and whether Apply
 * is allowed. Apply recomputes the plan, sends the edits of all accepted targets as one applyEdit
 * of origin Import, and closes with accept. Every visible text comes from the bilingual tables and
 * is refreshed by retranslate when the context's language changes.
 */
#include "ui/eq/CopyEqDialog.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "graph/EqExchange.h"
#include "model/ParameterNames.h"
#include "ui/panels/FloatingPanel.h"
#include "ui/widgets/Palette.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kRefusedText {255, 110, 100};
constexpr int kTargetColumns = 4;
}

CopyEqDialog::CopyEqDialog(EditorContext& context, int sourceModule, QWidget* parent)
    : QDialog(parent), m_context(context), m_source(sourceModule)
{
    setObjectName(QStringLiteral("CopyEqDialog"));
    FloatingPanel::ApplyWindowColors(this, UiColors::Window);
    setWindowModality(Qt::WindowModal);
    // The disabled button-text colour greys the labels of the part boxes that the source cannot
    // offer.
    QPalette dim = palette();
    dim.setColor(QPalette::Disabled, QPalette::ButtonText, UiColors::TextInactive);
    setPalette(dim);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);

    m_partsBox = new QGroupBox(this);
    auto* parts = new QHBoxLayout(m_partsBox);
    m_bands = new QCheckBox(m_partsBox);
    m_bands->setObjectName(QStringLiteral("CopyBands"));
    m_crossovers = new QCheckBox(m_partsBox);
    m_crossovers->setObjectName(QStringLiteral("CopyCrossovers"));
    m_dynamic = new QCheckBox(m_partsBox);
    m_dynamic->setObjectName(QStringLiteral("CopyDynamicEq"));
    parts->addWidget(m_bands);
    parts->addWidget(m_crossovers);
    parts->addWidget(m_dynamic);
    parts->addStretch(1);
    layout->addWidget(m_partsBox);

    // Bands start ticked. Crossovers can be chosen only if the source has a crossover pair, and
    // the dynamic EQ only if the source maps to a dynamic module, which DynamicEqModuleOf grants
    // to module 0 alone.
    const std::optional<EqChannelInfo> info = EqChannelInfoOf(m_source);
    m_bands->setChecked(true);
    m_crossovers->setEnabled(info && info->crossovers);
    m_dynamic->setEnabled(DynamicEqModuleOf(m_source) >= 0);

    m_targetsBox = new QGroupBox(this);
    auto* grid = new QGridLayout(m_targetsBox);
    int n = 0;
    // Candidates fill a grid four wide, at row n / 4 and column n % 4, so the sixth candidate (n =
    // 5) goes to row 1, column 1. The map is keyed by module, so targets() lists ticked modules in
    // ascending module order, not grid order.
    for (int m : CopyEqCandidates(m_source)) {
        auto* box = new QCheckBox(m_targetsBox);
        box->setObjectName(QStringLiteral("CopyTarget%1").arg(m));
        grid->addWidget(box, n / kTargetColumns, n % kTargetColumns);
        m_targets.insert(m, box);
        connect(box, &QCheckBox::toggled, this, &CopyEqDialog::updateState);
        ++n;
    }
    layout->addWidget(m_targetsBox);

    m_refused = new QLabel(this);
    m_refused->setObjectName(QStringLiteral("CopyEqRefused"));
    m_refused->setWordWrap(true);
    QPalette rp = m_refused->palette();
    rp.setColor(QPalette::WindowText, kRefusedText);
    m_refused->setPalette(rp);
    layout->addWidget(m_refused);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CopyEqStatus"));
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("CopyEqApply"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CopyEqCancel"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The part boxes are connected only here, after the labels and Apply that updateState writes
    // to exist; the earlier setChecked(true) on m_bands therefore triggers no update.
    for (QCheckBox* b : {m_bands, m_crossovers, m_dynamic})
        connect(b, &QCheckBox::toggled, this, &CopyEqDialog::updateState);
    connect(m_apply, &QPushButton::clicked, this, &CopyEqDialog::apply);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_context, &EditorContext::languageChanged, this, &CopyEqDialog::retranslate);
    // Fills every text and runs updateState once, so the status and the Apply state are right
    // before any tick.
    retranslate();
}

// Modules with no box here are ignored, and each box not named in the list is unticked.
void CopyEqDialog::setTargets(const QList<int>& modules)
{
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it)
        it.value()->setChecked(modules.contains(it.key()));
}

void CopyEqDialog::setParts(const CopyEqParts& parts)
{
    m_bands->setChecked(parts.bands);
    // A part whose box is disabled stays unticked whatever the caller asks.
    m_crossovers->setChecked(parts.crossovers && m_crossovers->isEnabled());
    m_dynamic->setChecked(parts.dynamicEq && m_dynamic->isEnabled());
}

CopyEqParts CopyEqDialog::parts() const
{
    return {m_bands->isChecked(), m_crossovers->isChecked(), m_dynamic->isChecked()};
}

QList<int> CopyEqDialog::targets() const
{
    QList<int> out;
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it)
        if (it.value()->isChecked())
            out << it.key();
    return out;
}

// Built fresh on each call, so refusals and counts follow any store change since the last update.
CopyEqPlan CopyEqDialog::plan() const { return PlanCopyEq(m_context.store(), m_source, targets(), parts()); }

QString CopyEqDialog::refusalOf(const CopyEqTarget& t) const
{
    using namespace Texts;
    const int l = m_context.languageFlag();
    const QString name = ChannelName(t.module, l);
    switch (t.refusal) {
    case CopyEqRefusal::None: return {};
    case CopyEqRefusal::BandCount: {
        const auto to = EqChannelInfoOf(t.module);
        const auto from = EqChannelInfoOf(m_source);
        // Fills in the target's name, then the target's and the source's band counts, using 0 for
        // a channel without EQ info.
        return EqCopyNoBands.pick(l).arg(name).arg(to ? to->bandCount : 0).arg(from ? from->bandCount : 0);
    }
    case CopyEqRefusal::NoCrossovers: return EqCopyNoCrossovers.pick(l).arg(name);
    case CopyEqRefusal::CrossoverRange: return EqCopyCrossoverRange.pick(l).arg(name);
    case CopyEqRefusal::NoDynamicEq: return EqCopyNoDynamic.pick(l).arg(name);
    }
    return {};
}

QString CopyEqDialog::refusalText() const
{
    QStringList lines;
    for (const CopyEqTarget& t : plan().targets)
        if (t.refusal != CopyEqRefusal::None)
            lines << refusalOf(t);
    return lines.join(QLatin1Char('\n'));
}

QString CopyEqDialog::statusText() const
{
    using namespace Texts;
    const int l = m_context.languageFlag();
    const CopyEqPlan p = plan();
    if (!parts().any() || p.targets.empty())
        return EqCopyNothingChosen.pick(l);
    // Three ticked targets with one refused, whose accepted targets differ in 40 values, report 2
    // targets and 40 edits.
    return EqCopyWillWrite.pick(l).arg(int(p.targets.size()) - p.refusedCount()).arg(p.edits().size());
}

void CopyEqDialog::updateState()
{
    m_refused->setText(refusalText());
    m_status->setText(statusText());
    const CopyEqPlan p = plan();
    // Apply needs a chosen part and at least one target that is not refused. A plan whose accepted
    // targets already match the source still qualifies.
    m_apply->setEnabled(parts().any() && int(p.targets.size()) > p.refusedCount());
}

void CopyEqDialog::apply()
{
    const CopyEqPlan p = plan();
    // Repeats the check from updateState because apply is a public slot that can run without the
    // button.
    if (!parts().any() || int(p.targets.size()) <= p.refusedCount())
        return;
    const QList<ParameterEdit> edits = p.edits();
    // When every accepted target already equals the source, no edit is sent, yet the dialog still
    // closes with accept.
    if (!edits.isEmpty())
        m_context.applyEdit(edits, EditOrigin::Import);
    accept();
}

void CopyEqDialog::retranslate()
{
    using namespace Texts;
    const int l = m_context.languageFlag();
    const QString title = EqCopyTitle.pick(l).arg(ChannelName(m_source, l));
    setWindowTitle(title);
    m_title->setText(title);
    m_partsBox->setTitle(EqCopyParts.pick(l));
    m_targetsBox->setTitle(EqCopyTargets.pick(l));
    m_bands->setText(EqCopyBands.pick(l));
    m_crossovers->setText(EqCopyCrossovers.pick(l));
    m_dynamic->setText(EqCopyDynamic.pick(l));
    // Target boxes are renamed here too, since channel names change with the language.
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it)
        it.value()->setText(ChannelName(it.key(), l));
    m_apply->setText(EqApply.pick(l));
    m_cancel->setText(EqCancel.pick(l));
    updateState();
}
