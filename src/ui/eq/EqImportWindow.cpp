/*
 * Drives the import dialog. A file is read, parsed and mapped onto the window's fixed channel by
 * PlanEqImport, then previewed by ComputeEqPreview. fill rebuilds the table, curves, difference
 * line and status from m_plan and m_preview. An empty m_plan means no usable file, and m_readError
 * tells a failed read apart from no file yet. Apply recomputes the writes against the store at
 * that moment and sends them as one Import edit. retranslate resets every text and refills, so a
 * language switch redraws the rows too.
 */
#include "ui/eq/EqImportWindow.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "graph/EqReport.h"
#include "model/ParameterNames.h"
#include "ui/eq/EqChannelOnScreen.h"
#include "ui/eq/EqCurveView.h"
#include "ui/eq/EqFiles.h"
#include "ui/panels/FloatingPanel.h"
#include "ui/widgets/Palette.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum Column { ColLine, ColAsked, ColBox, ColDifference, ColNote, ColumnCount };

const QColor kFailedText {255, 110, 100};
const QColor kQuietText {150, 150, 150};

// Frequencies of 1 kHz and up are shown with no decimals, lower ones with one: 1500 gives "1500",
// 63.4 gives "63.4".
QString HertzText(double hz)
{
    return hz >= 1000 ? QString::number(hz, 'f', 0) : QString::number(hz, 'f', 1);
}

} // namespace

EqImportWindow::EqImportWindow(EditorContext& context, int module, QWidget* parent)
    : QDialog(parent), m_context(context), m_module(module)
{
    setObjectName(QStringLiteral("EqImportWindow"));
    FloatingPanel::ApplyWindowColors(this, UiColors::Window);
    setWindowModality(Qt::WindowModal);
    // Off here. A caller that wants the window freed on close, as OpenEqImportWindow does, sets it
    // after construction.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Disabled buttons take the inactive text colour, so a switched-off Apply reads as off.
    QPalette dim = palette();
    dim.setColor(QPalette::Disabled, QPalette::ButtonText, UiColors::TextInactive);
    setPalette(dim);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("EqOpenButton"));
    m_export = new QPushButton(this);
    m_export->setObjectName(QStringLiteral("EqExportButton"));
    top->addWidget(m_open);
    top->addWidget(m_export);
    layout->addLayout(top);

    m_file = new QLabel(this);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_file);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("EqImportTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    layout->addWidget(m_table, 3);

    m_curves = new EqCurveView(this);
    m_curves->setObjectName(QStringLiteral("EqImportCurves"));
    layout->addWidget(m_curves, 2);

    m_difference = new QLabel(this);
    m_difference->setObjectName(QStringLiteral("EqImportDifference"));
    layout->addWidget(m_difference);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("EqImportStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("EqApplyButton"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("EqCancelButton"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, this, &EqImportWindow::chooseFile);
    connect(m_export, &QPushButton::clicked, this, &EqImportWindow::chooseExportFile);
    connect(m_apply, &QPushButton::clicked, this, &EqImportWindow::apply);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A language switch runs retranslate, which also refills the table, because note texts depend
    // on the language.
    connect(&m_context, &EditorContext::languageChanged, this, &EqImportWindow::retranslate);

    resize(1080, 680);
    // Must come last: retranslate calls fill, which touches every widget created above.
    retranslate();
}

int EqImportWindow::lang() const { return m_context.languageFlag(); }

bool EqImportWindow::openFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    // The name is recorded before reading, so a failed read still shows which file it was.
    m_fileName = QFileInfo(path).fileName();
    if (!ReadEqFile(path, lang(), &bytes, &error)) {
        // A failed read drops any earlier plan. This turns Apply off and removes the old preview
        // instead of leaving it next to the new error.
        m_plan.reset();
        m_readError = error;
        fill();
        return false;
    }
    openBytes(bytes, m_fileName);
    return true;
}

void EqImportWindow::openBytes(const QByteArray& bytes, const QString& name)
{
    m_fileName = name;
    m_readError.clear();
    const std::optional<EqChannelInfo> channel = EqChannelInfoOf(m_module);
    // If the module no longer has EQ channel info, the window shows an empty plan with the no-EQ
    // message as its error.
    if (!channel) {
        m_plan.reset();
        m_readError = Texts::EqNoEqOnPage.pick(lang());
        fill();
        return;
    }
    m_plan = PlanEqImport(ParseEqFilterBytes(bytes), *channel, EqChannelNamesOf(m_module));
    // The preview is computed for failed plans too, so the curves are drawn even when Apply stays
    // off.
    m_preview = ComputeEqPreview(*m_plan);
    fill();
}

bool EqImportWindow::exportTo(const QString& path)
{
    QString error;
    if (!WriteEqExport(m_context.store(), m_module, path, lang(), &error)) {
        m_status->setText(error);
        m_context.dialogs().inform(error, Texts::NoticeCaption.pick(lang()), DialogIcon::Warning);
        return false;
    }
    m_status->setText(Texts::EqFileSaved.pick(lang()).arg(QFileInfo(path).fileName()));
    return true;
}

bool EqImportWindow::canApply() const { return m_plan && !m_plan->failed(); }

QList<ParameterEdit> EqImportWindow::pendingEdits() const
{
    QList<ParameterEdit> edits;
    // Recomputed from the store at every call, so Apply and the status text see the values present
    // now, not those present when the file was opened.
    if (!canApply())
        return edits;
    for (const auto& [address, value] : EqImportWrites(*m_plan, m_context.store()))
        edits.append({address, value});
    return edits;
}

void EqImportWindow::apply()
{
    if (!canApply())
        return;
    const QList<ParameterEdit> edits = pendingEdits();
    // When nothing differs from the store, no edit is sent and so no empty undo step is made. The
    // window still closes as accepted.
    if (!edits.isEmpty())
        m_context.applyEdit(edits, EditOrigin::Import);
    accept();
}

void EqImportWindow::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, Texts::EqOpenFile.pick(lang()), QString(),
                                                      Texts::EqFilesFilter.pick(lang()));
    if (!path.isEmpty())
        openFile(path);
}

void EqImportWindow::chooseExportFile()
{
    QString selected;
    QString path = QFileDialog::getSaveFileName(this, Texts::EqExportMenu.pick(lang()),
                                                ChannelKey(m_module) + QStringLiteral(".txt"),
                                                Texts::EqExportFilter.pick(lang()), &selected);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += selected.contains(QLatin1String("csv")) ? QStringLiteral(".csv") : QStringLiteral(".txt");
    exportTo(path);
}

void EqImportWindow::retranslate()
{
    using namespace Texts;
    const int l = lang();
    const QString channel = ChannelName(m_module, l);
    setWindowTitle(EqImportTitle.pick(l).arg(channel));
    m_title->setText(EqImportTitle.pick(l).arg(channel));
    m_open->setText(EqOpenFile.pick(l));
    m_export->setText(EqExportMenu.pick(l));
    m_apply->setText(EqApply.pick(l));
    m_cancel->setText(EqCancel.pick(l));
    m_table->setHorizontalHeaderLabels({EqColumnLine.pick(l), EqColumnAsked.pick(l), EqColumnBox.pick(l),
                                        EqColumnDifference.pick(l), EqColumnNote.pick(l)});
    m_curves->setLegend(EqLegendAsked.pick(l), EqLegendBox.pick(l));
    fill();
}

void EqImportWindow::fill()
{
    const int l = lang();
    // Clearing the rows first removes the items of a previous file before the new rows are filled.
    m_table->setRowCount(0);
    m_file->setText(m_fileName);
    if (!m_plan) {
        m_curves->clearCurves();
        m_difference->clear();
        showStatus();
        return;
    }
    const EqPlan& plan = *m_plan;
    m_table->setRowCount(int(plan.rows.size()));
    for (int r = 0; r < int(plan.rows.size()); ++r) {
        const EqPlanRow& row = plan.rows[size_t(r)];
        QString asked = EqAskedText(row);
        if (asked.isEmpty())
            asked = row.line.text;
        QString difference = EqDifferenceText(row);
        // Rows past the end of rowDifferenceDb count as 0, so they get no extra dB text.
        const float curveDifference = r < int(m_preview.rowDifferenceDb.size()) ? m_preview.rowDifferenceDb[size_t(r)] : 0;
        // Only applied rows with a curve difference of at least 0.005 dB get the suffix: 0.004
        // adds nothing, 0.126 adds "  (0.13 dB)".
        if (row.status == EqRowStatus::Applied && curveDifference >= 0.005f)
            difference += QStringLiteral("  (%1 dB)").arg(QString::number(curveDifference, 'f', 2));
        const QString texts[ColumnCount] = {QString::number(row.line.lineNumber), asked, EqBoxText(row), difference,
                                            EqNoteText(row, plan, l)};
        for (int c = 0; c < ColumnCount; ++c) {
            // Failed rows are red, other rows that were not applied are grey, and applied rows
            // keep the default colour.
            auto* item = new QTableWidgetItem(texts[c]);
            if (row.status == EqRowStatus::Failed)
                item->setForeground(kFailedText);
            else if (row.status != EqRowStatus::Applied)
                item->setForeground(kQuietText);
            // The asked and note columns can be long, so their full text is also given as a
            // tooltip.
            if (c == ColNote || c == ColAsked)
                item->setToolTip(texts[c]);
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    scrollToFailure();
    m_curves->setCurves(m_preview.requested, m_preview.box);
    m_difference->setText(differenceText());
    showStatus();
}

void EqImportWindow::scrollToFailure()
{
    // The first line that makes the import fail is in sight.
    if (!m_plan)
        return;
    // The rows are searched in order, so only the first failed row is scrolled to.
    for (int r = 0; r < int(m_plan->rows.size()); ++r) {
        if (m_plan->rows[size_t(r)].status == EqRowStatus::Failed) {
            m_table->scrollToItem(m_table->item(r, ColNote));
            return;
        }
    }
}

void EqImportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A file can be opened before the window is visible, so the scroll done in fill is repeated
    // once the window is shown.
    scrollToFailure();
}

QString EqImportWindow::differenceText() const
{
    if (!m_plan)
        return {};
    const int l = lang();
    // The same 0.005 dB threshold as the per-row suffix applies. A negative point means the
    // preview found no difference to report.
    if (m_preview.largestDifferencePoint < 0 || m_preview.largestDifferenceDb < 0.005f)
        return Texts::EqNoDifference.pick(l);
    return Texts::EqLargestDifference.pick(l).arg(
        QString::number(m_preview.largestDifferenceDb, 'f', 2),
        HertzText(EqPreviewFrequencyOfPoint(m_preview.largestDifferencePoint)));
}

void EqImportWindow::showStatus()
{
    m_status->setText(statusText());
    QPalette p = m_status->palette();
    // The status is in the normal colour when Apply is possible, or when nothing has been opened
    // yet and there is no error; in every other case it is red.
    p.setColor(QPalette::WindowText, canApply() || (!m_plan && m_readError.isEmpty()) ? UiColors::Text : kFailedText);
    m_status->setPalette(p);
    m_apply->setEnabled(canApply());
}

QString EqImportWindow::statusText() const
{
    using namespace Texts;
    const int l = lang();
    if (!m_plan)
        return m_readError.isEmpty() ? EqNoFileYet.pick(l) : m_readError;
    // A plan can fail with no failed row. In that case only the plan-level note is shown;
    // otherwise the failed-row count comes first and the note follows after a dash.
    if (m_plan->failed()) {
        const int failed = m_plan->count(EqRowStatus::Failed);
        const QString planNote = EqPlanNoteText(*m_plan, l);
        if (failed == 0)
            return planNote;
        QString why = EqImportFailed.pick(l).arg(failed);
        if (!planNote.isEmpty())
            why += QStringLiteral(" — ") + planNote;
        return why;
    }
    // Counts the edits against the current store, so reopening the same file after applying it
    // reports nothing to send.
    const qsizetype n = pendingEdits().size();
    return n == 0 ? EqNothingToSend.pick(l) : EqChangesToSend.pick(l).arg(n);
}
