// BM_LanguageSwitch: one switch of the interface language over all windows
// (main window with every page, system, save and input panels, status
// dialog): the exchange of captions and hints, the fixed texts, the windows
// that follow the language signal, and mod.dat written.  The windows are
// built once, off screen (QT_QPA_PLATFORM=offscreen unless set).

#include "common/DialogService.h"
#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Navigation.h"
#include "ui/panels/InputPanel.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/panels/SystemPanel.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Windows {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    EditorContext context {dialogs, dir.path()};
    ChannelPanels panels {context};
    MainWindow window {context, panels};

    Windows()
    {
        for (QWidget* w : {static_cast<QWidget*>(new StatusDialog(&window)),
                           static_cast<QWidget*>(new SystemPanel(panels, &window)),
                           static_cast<QWidget*>(new SavePanel(panels, &window)),
                           static_cast<QWidget*>(new InputPanel(panels, &window))})
            panels.table().add(w);
        window.resize(1258, 863);
        panels.startUp();
        window.navigation().selectChannel(0);
    }
};

Windows& TheWindows()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "qd5-bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
    static Windows windows;
    return windows;
}

void BM_LanguageSwitch(benchmark::State& state)
{
    Windows& w = TheWindows();
    int language = LanguageEnglish;
    for (auto _ : state) {
        TranslateInterface(w.panels, language);
        language = language == LanguageEnglish ? LanguageChinese : LanguageEnglish;
    }
    TranslateInterface(w.panels, LanguageChinese);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

} // namespace
