#pragma once
// The box's own mode slots, link side: saving the current settings under a
// name into one of 16 full or 16 hint-EQ slots, and recalling a slot.
//
//   save:   question -> name stored -> 0x1E01 / 0x1E21 sent directly
//           -> PendingConfirm ModeSaved / HintModeSaved, "保存中..." -> box's
//           DeviceAck -> DisCheckWindow(ModeSaved / HintModeSaved): lists
//           rebuilt, online, "保存成功!"
//   recall: question -> SendDatatoMCU(0x1E02 / 0x1E22, n) -> PendingConfirm
//           ReloadAll / ReloadHint, "加载中..." -> box's DeviceAck ->
//           DisCheckWindow(ReloadAll / ReloadHint): re-read
//           (all modules / modules 22..24) -> online
//
// The questions go through the DialogService; the lists and name fields
// themselves belong to the windows, which use the helpers below.

#include <QString>
#include <QStringList>

class DialogService;
class LinkControl;
class ParameterWriter;
struct DeviceReport;

enum class ModeFamily { Full, Hint };

class ModeCommands {
public:
    ModeCommands(LinkControl& control, ParameterWriter& writer, DeviceReport& report,
                 DialogService& dialogs);

    void setLanguageFlag(int languageFlag) { m_languageFlag = languageFlag; }

    // "n+1-name", the text of list entry n.
    static QString EntryText(int index, const QString& name);
    // The 16 entries of a family's list, from the names the box reported.
    QStringList entries(ModeFamily family) const;
    // The name part of a list entry: the number prefix dropped (2 characters
    // for entries 1 to 9, 3 for 10 to 16, 4 from 17 on).
    static QString NameFromEntry(int index, const QString& entryText);

    // Asks "模式切换为<entry>?" / "Load Mode to<entry>?"; on Yes recalls.
    // Returns whether the recall was made.
    bool askRecall(ModeFamily family, int index);
    // SendDatatoMCU(0x1E02 / 0x1E22, index); false for an index outside 0..15.
    bool recall(ModeFamily family, int index);

    // Asks "保存当前模式为 <n+1>-<name>?" / "Save Mode to <n+1>-<name>?"; on
    // Yes saves.  Returns whether the save was made.
    bool askSave(ModeFamily family, int index, const QString& name);
    // Stores the name (at most 20 characters), sends the save command and
    // waits for its confirmation; false for an index outside 0..15.
    bool save(ModeFamily family, int index, const QString& name);

private:
    QString& nameEntry(ModeFamily family, int index);

    LinkControl& m_control;
    ParameterWriter& m_writer;
    DeviceReport& m_report;
    DialogService& m_dialogs;
    int m_languageFlag = 1;
};
