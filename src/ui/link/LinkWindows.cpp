#include "ui/link/LinkWindows.h"

#include "editor/EditorContext.h"
#include "storage/ModeLibrary.h"
#include "ui/link/AutoCloseMessage.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/edit/DeviceModeControls.h"
#include "ui/link/ModeFileManager.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/widgets/FlatButton.h"

#include <QLabel>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

LinkWindows::LinkWindows(ChannelPanels& panels, SavePanel* save, StatusDialog* status, MessageClock* clock,
                         QObject* parent)
    : QObject(parent)
{
    EditorContext& c = panels.context();
    if (status) {
        // The link text in the language on screen at every copy: the
        // session's copy keeps the language of the last state change.
        connect(&c, &EditorContext::linkStatusChanged, status, [&c, status] {
            StatusDialogValues values = c.session().status();
            values.linkLabel = c.session().linkLabelCaption();
            status->showValues(values);
        });
        connect(&c, &EditorContext::languageChanged, status, [&c, status](int languageFlag) {
            status->setLanguage(languageFlag);
            status->linkLabel()->setText(c.session().linkLabelCaption());
            status->setReason(c.lastLinkReason());
        });
        // Why the link went off line the last time, in the language on screen.
        connect(&c, &EditorContext::linkReasonChanged, status,
                [&c, status] { status->setReason(c.lastLinkReason()); });
        status->setLanguage(c.languageFlag());
        status->setReason(c.lastLinkReason());
    }

    m_autoClose = std::make_unique<AutoCloseMessage>(clock);
    connect(&c, &EditorContext::messageAutoCloseRequested, m_autoClose.get(),
            [this](int ms) { m_autoClose->Arm(ms, false, false); });

    m_deviceModes = std::make_unique<DeviceModeControls>(panels);

    // Whole-device mode files: the save panel's list, its two buttons and
    // page 7's pair.
    m_files[0] = std::make_unique<ModeFileManager>(c, ModeFileKind::WholeDevice, save ? save->fileList() : nullptr,
                                                   save ? save->fileName() : nullptr,
                                                   save ? save->deleteAction() : nullptr);
    if (save) {
        m_files[0]->addLoadButton(save->loadFileButton());
        m_files[0]->addSaveButton(save->saveFileButton());
    }
    const ControlBindingTable& table = panels.table();
    m_files[0]->addLoadButton(table.system.loadFile);
    m_files[0]->addSaveButton(table.system.saveFile);

    // Hint EQ mode files on the hint page; the list's menu holds one
    // command, the delete (MenuItem2).
    QMenu* menu = table.hint.fileMenu;
    QAction* remove = menu && !menu->actions().isEmpty() ? menu->actions().constFirst() : nullptr;
    m_files[1] = std::make_unique<ModeFileManager>(c, ModeFileKind::HintEq, table.hint.fileList, table.hint.fileName,
                                                   remove);
    m_files[1]->addLoadButton(table.hint.loadFile);
    m_files[1]->addSaveButton(table.hint.saveFile);

    // The folders, then the lists (whole-device first).
    ReadLanguageAndFolders(c.modeLibrary().modeDirectory());
    m_files[0]->refill();
    m_files[1]->refill();
}

LinkWindows::~LinkWindows() = default;
