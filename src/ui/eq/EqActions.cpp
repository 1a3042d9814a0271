/*
 * Builds the three EQ menu actions and the handlers behind them. Each handler first resolves the
 * channel on screen through ModuleOrNotice and stops after a notice when the page has no EQ.
 * Import and Copy open windows parented to `window` that delete themselves on close. Export asks
 * for a path and writes the file directly. Action texts are picked again whenever the context
 * signals a language change.
 */
#include "ui/eq/EqActions.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "model/ParameterNames.h"
#include "ui/eq/CopyEqDialog.h"
#include "ui/eq/EqChannelOnScreen.h"
#include "ui/eq/EqFiles.h"
#include "ui/eq/EqImportWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace {

// Resolves the EQ module on screen and tells the user when there is none, so every caller only has
// to check for a negative result.
int ModuleOrNotice(EditorContext& ctx)
{
    const int module = EqModuleOnScreen(ctx.selection());
    if (module < 0)
        ShowNotice(ctx.dialogs(), ctx.languageFlag(), Texts::EqNoEqOnPage);
    return module;
}

QAction* Item(EditorContext& ctx, QWidget* window, const char* name, const BilingualText& text)
{
    auto* a = new QAction(text.pick(ctx.languageFlag()), window);
    a->setObjectName(QString::fromLatin1(name));
    // The lambda holds `text` by reference, so the BilingualText must live as long as the action;
    // the Texts constants passed in CreateEqActions do. Because `a` is the context object, the
    // connection ends when the action is destroyed.
    QObject::connect(&ctx, &EditorContext::languageChanged, a, [a, &text](int flag) { a->setText(text.pick(flag)); });
    return a;
}

} // namespace

void OpenEqImportWindow(EditorContext& ctx, QWidget* window)
{
    const int module = ModuleOrNotice(ctx);
    if (module < 0)
        return;
    auto* w = new EqImportWindow(ctx, module, window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // The file dialog opens from the event loop after the window has been shown. Since `w` is the
    // context, the call is dropped if the window is gone by then.
    QTimer::singleShot(0, w, &EqImportWindow::chooseFile);
}

void ExportEqOnScreen(EditorContext& ctx, QWidget* window)
{
    const int module = ModuleOrNotice(ctx);
    if (module < 0)
        return;
    const int l = ctx.languageFlag();
    QString selected;
    QString path = QFileDialog::getSaveFileName(window, Texts::EqExportMenu.pick(l), ChannelKey(module) + QStringLiteral(".txt"),
                                                Texts::EqExportFilter.pick(l), &selected);
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets one from the chosen filter: a filter mentioning "csv"
    // gives ".csv", any other gives ".txt". WriteEqExport then picks the format from that ending.
    if (QFileInfo(path).suffix().isEmpty())
        path += selected.contains(QLatin1String("csv")) ? QStringLiteral(".csv") : QStringLiteral(".txt");
    QString error;
    if (!WriteEqExport(ctx.store(), module, path, l, &error))
        ctx.dialogs().inform(error, Texts::NoticeCaption.pick(l), DialogIcon::Warning);
}

void OpenCopyEqDialog(EditorContext& ctx, QWidget* window)
{
    const int module = ModuleOrNotice(ctx);
    if (module < 0)
        return;
    auto* d = new CopyEqDialog(ctx, module, window);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
}

QList<QAction*> CreateEqActions(EditorContext& ctx, QWidget* window)
{
    QAction* import = Item(ctx, window, "EqImportItem", Texts::EqImportMenu);
    QAction* exportItem = Item(ctx, window, "EqExportItem", Texts::EqExportMenu);
    QAction* copy = Item(ctx, window, "EqCopyItem", Texts::EqCopyMenu);
    // The handlers hold `ctx` by reference, and `window` is the connection context. A triggered
    // action therefore runs its handler only while the window exists.
    QObject::connect(import, &QAction::triggered, window, [&ctx, window] { OpenEqImportWindow(ctx, window); });
    QObject::connect(exportItem, &QAction::triggered, window, [&ctx, window] { ExportEqOnScreen(ctx, window); });
    QObject::connect(copy, &QAction::triggered, window, [&ctx, window] { OpenCopyEqDialog(ctx, window); });
    return {import, exportItem, copy};
}
