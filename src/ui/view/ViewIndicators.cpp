// The global indicators the refresh keeps: mode lists, input sources, the
// floating panels and the lock screen.

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "link/ModeCommands.h"
#include "model/ValueScales.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/view/ViewRefresh.h"

namespace {
// Bounds the input source list and both input button rows, which are indexed 0..5.
constexpr int kInputSourceCount = 6;
}
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"

#include <QLineEdit>
#include <QStackedWidget>

// Rebuilds the three mode lists from the device report's names and selects the entry stored in the
// view image at module 30.
void ViewRefresh::refreshModeLists()
{
    EditorContext& ctx = m_panels.context();
    const DeviceReport& report = ctx.report();
    struct ListSpec {
        bool hint;
        int slot;
    };
    // The first list shows ModeNames and selects from slot 2. The other two show the hint mode
    // names, and both select from slot 34.
    static const ListSpec kLists[3] = {{false, 2}, {true, 34}, {true, 34}};
    const ControlBindingTable& table = m_panels.table();
    for (size_t i = 0; i < 3; ++i) {
        const ListSpec& desc = kLists[i];
        QComboBox* box = table.modeLists[i].list;
        if (!box)
            continue;
        // Signals stay blocked while the list is cleared, refilled and selected, so its handler
        // does not run during a refresh.
        const QSignalBlocker quiet(box);
        box->clear();
        for (int i = 0; i < kModeSlotCount; ++i) {
            const QString& name = desc.hint ? report.HintModeNames[size_t(i)] : report.ModeNames[size_t(i)];
            // Each item is its one-based number, a dash and the name: slot index 2 becomes "3-"
            // followed by its name.
            box->addItem(QString::number(i + 1) + QLatin1Char('-') + name);
        }
        const int item = ctx.view().get(30, desc.slot);
        // A stored value outside the list, such as a negative one, leaves no entry selected.
        box->setCurrentIndex(item >= 0 && item < box->count() ? item : -1);
        // What choosing the entry does: its name goes into the name field,
        // so that a save keeps the name the box holds for the slot.
        if (QLineEdit* field = table.modeLists[i].name) {
            const int index = box->currentIndex();
            // With no entry selected the name field is cleared.
            field->setText(index >= 0 ? ModeCommands::NameFromEntry(index, box->itemText(index)) : QString());
        }
    }
    // Every save button present ends up enabled after the refresh, whatever the lists hold.
    for (const auto& list : table.modeLists)
        if (QWidget* save = list.save)
            save->setEnabled(true);
}

// Offers input sources 0 up to the highest stored at slot 20 of module 30, keeps the previous
// choice if it still fits, and shows and marks the input buttons to match.
void ViewRefresh::refreshInputs()
{
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    // Sources 0..slot 20 are offered; the lists have six entries.
    const int highest = qBound(0, ctx.view().get(30, 20), kInputSourceCount - 1);
    QComboBox* box = table.inputBox;
    // The current index is read before the box is cleared, because clear() discards it.
    int item = box ? box->currentIndex() : -1;
    if (box) {
        const QSignalBlocker quiet(box);
        box->clear();
        for (int i = 0; i <= highest; ++i)
            box->addItem(InputSourceName(i, ctx.languageFlag()));
        box->setCurrentIndex(item >= 0 && item < box->count() ? item : -1);
        // This index is read back after the refill, so a choice that no longer fits becomes -1 and
        // the marks are cleared below.
        item = box->currentIndex();
    }
    for (int i = 0; i < kInputSourceCount; ++i) {
        for (FlatButton* b : {table.inputButtons[size_t(i)], table.panelInputButtons[size_t(i)]})
            if (b)
                b->setVisible(i <= highest);
    }
    // item is at most highest, and highest is at most 5, so the index stays within the button
    // array.
    if (item >= 0 && table.inputButtons[size_t(item)]) {
        markInput(table.inputButtons[size_t(item)]);
    } else {
        for (int i = 0; i < kInputSourceCount; ++i)
            for (FlatButton* b : {table.inputButtons[size_t(i)], table.panelInputButtons[size_t(i)]})
                if (b)
                    b->setMarked(false);
    }
}

// Only panels that are visible are hidden and have their pane button unmarked; hidden panels keep
// their button's mark.
void ViewRefresh::ClosePanels()
{
    const ControlBindingTable& table = m_panels.table();
    for (const PopupKind kind : {PopupSave, PopupSystem, PopupInput}) {
        QWidget* panel = table.view.popups[kind];
        if (panel && panel->isVisible()) {
            panel->hide();
            if (FlatButton* b = table.view.paneButtons[kind])
                b->setMarked(false);
        }
    }
}

// Rebuilds the panel for the current tab and switches the page only for panel tabs. SelectPanel
// sets PanelModule, so the refresh covers that module alone.
void ViewRefresh::reselectAndRefresh()
{
    ChannelSelection& sel = m_panels.context().selection();
    const PanelChoice panel = SelectPanel(sel.PanelTab);
    sel.PanelAddress = panel.address();
    if (QStackedWidget* pages = m_panels.table().pages)
        if (sel.PanelTab <= kLastPanelTab)
            pages->setCurrentIndex(panel.kind);
    RefreshControls(sel.PanelModule);
}

bool ViewRefresh::lockScreenVisible() const
{
    const QWidget* lock = m_panels.table().view.lockScreen;
    // isVisibleTo reports whether the lock screen would be visible once its window is shown,
    // regardless of whether the window itself is on screen.
    return lock && lock->isVisibleTo(lock->window());
}

void ViewRefresh::checkLockScreen()
{
    EditorContext& ctx = m_panels.context();
    SessionValues& values = ctx.session().values();
    // This runs once per connection. It needs FirstConnectRefresh to be 1 and a stored panel lock
    // of 1, and setting the flag to 2 keeps later refreshes from raising the lock screen again.
    if (values.FirstConnectRefresh != 1 || ctx.view().at(Address::PanelLock) != 1)
        return;
    values.FirstConnectRefresh = 2;
    ControlBindingTable& table = m_panels.table();
    if (table.tabButtons[0]) {
        ChannelSelection& sel = ctx.selection();
        sel.PanelAddress = chooseTab(table.tabButtons[0]).address();
    }
    if (QStackedWidget* pages = table.pages) {
        pages->setCurrentIndex(0);
        // The pages and the graph are disabled behind the lock screen. They are not re-enabled
        // here.
        pages->setEnabled(false);
    }
    if (QWidget* graph = table.view.graphPanel)
        graph->setEnabled(false);
    if (QWidget* lock = table.view.lockScreen) {
        lock->show();
        lock->raise();
    }
    if (QWidget* edit = table.view.lockPassword)
        edit->setFocus();
}
