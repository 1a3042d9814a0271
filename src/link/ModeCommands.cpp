/*
 * Builds the numbered list entries from the mode names the box reported, and runs the ask-then-act
 * flow for saving and recalling full and hint mode slots. Each ask method checks the index and
 * builds a bilingual question through Pick with m_languageFlag. It asks through the DialogService
 * and, only on Yes, calls the matching plain method. recall hands the slot index to the
 * ParameterWriter. save writes the cut name into the DeviceReport list that entries() reads, sends
 * the save packet through LinkControl, and then sets the link state that waits for the box's
 * confirmation.
 */
#include "link/ModeCommands.h"

#include "common/BilingualTexts.h"
#include "common/DialogService.h"
#include "common/Language.h"
#include "link/LinkControl.h"
#include "link/Packet.h"
#include "link/WriteQueue.h"

namespace {

// Every public command checks this first, so an index outside 0..kModeSlotCount-1 returns false
// with no question, no name change and no packet.
bool validSlot(int index) { return index >= 0 && index < kModeSlotCount; }

const QString kConfirmCaption = QStringLiteral("Confirm");

} // namespace

ModeCommands::ModeCommands(LinkControl& control, ParameterWriter& writer, DeviceReport& report,
                           DialogService& dialogs)
    : m_control(control), m_writer(writer), m_report(report), m_dialogs(dialogs)
{
}

QString ModeCommands::EntryText(int index, const QString& name)
{
    // The index is zero-based and the text one-based: index 4 with name "Live" gives "5-Live".
    return QString::number(index + 1) + u'-' + name;
}

QStringList ModeCommands::entries(ModeFamily family) const
{
    // Entry i of the returned list is always slot i, numbered the way EntryText numbers it.
    const auto& names = family == ModeFamily::Full ? m_report.ModeNames : m_report.HintModeNames;
    QStringList out;
    for (int i = 0; i < kModeSlotCount; ++i)
        out << EntryText(i, names[size_t(i)]);
    return out;
}

QString ModeCommands::NameFromEntry(int index, const QString& entryText)
{
    // Indexes 0..8 give "1-".."9-", which is two characters, and 9..15 give "10-".."16-", which is
    // three. For example, index 11 with "12-Hall" gives "Hall".
    const int prefix = index < 9 ? 2 : (index < 16 ? 3 : 4);
    return entryText.mid(prefix);
}

QString& ModeCommands::nameEntry(ModeFamily family, int index)
{
    // Returns a reference into the report, so an assignment through it changes the name that
    // entries() shows next.
    auto& names = family == ModeFamily::Full ? m_report.ModeNames : m_report.HintModeNames;
    return names[size_t(index)];
}

bool ModeCommands::askRecall(ModeFamily family, int index)
{
    if (!validSlot(index))
        return false;
    const QString entry = EntryText(index, nameEntry(family, index));
    const QString text = Pick(m_languageFlag, QStringLiteral("模式切换为") + entry + u'?',
                              QStringLiteral("Load Mode to") + entry + u'?');
    if (m_dialogs.ask(text, kConfirmCaption, DialogButtons::YesNo) != DialogButton::Yes)
        return false;
    return recall(family, index);
}

bool ModeCommands::recall(ModeFamily family, int index)
{
    if (!validSlot(index))
        return false;
    m_writer.SendDatatoMCU(family == ModeFamily::Full ? Packet::CmdModeRecall : Packet::CmdHintRecall, index);
    m_control.notifyStateChanged();
    return true;
}

bool ModeCommands::askSave(ModeFamily family, int index, const QString& name)
{
    if (!validSlot(index))
        return false;
    // Unlike askRecall, the question shows the name about to be saved, not the one already stored
    // for the slot.
    const QString entry = QString::number(index + 1) + u'-' + name + u'?';
    const QString text = Pick(m_languageFlag, QStringLiteral("保存当前模式为 ") + entry,
                              QStringLiteral("Save Mode to ") + entry);
    if (m_dialogs.ask(text, kConfirmCaption, DialogButtons::YesNo) != DialogButton::Yes)
        return false;
    return save(family, index, name);
}

bool ModeCommands::save(ModeFamily family, int index, const QString& name)
{
    if (!validSlot(index))
        return false;
    // The name is cut once, so the stored name and the name in the packet are the same string.
    const QString kept = name.left(kModeNameMaxLength);
    nameEntry(family, index) = kept;

    const int address = family == ModeFamily::Full ? Packet::CmdModeSave : Packet::CmdHintSave;
    // The string carries the slot index, a zero, then the name. For the full family it is padded
    // to the fixed 22-byte layout, and for hint it goes out unpadded.
    m_control.sendPacket(Packet::BuildStrPacket(address, Packet::ModeSaveString(index, kept)));
    // The confirmation must be the box's answer to this command, not an
    // acknowledgement or heartbeat reply that came before it.
    m_control.flags().AckReceived = false;

    // PendingConfirm names the event the box's next acknowledgement completes. Until then
    // SessionReady stays false, and the missed-heartbeat count starts again from zero.
    m_writer.PendingConfirm = family == ModeFamily::Full ? LinkEvent::ModeSaved : LinkEvent::HintModeSaved;
    m_control.LinkLabelWindow(Texts::LinkSaving.chinese(), Texts::LinkSaving.english());
    m_control.values().SessionReady = false;
    m_writer.MissedBeats = 0;
    m_control.notifyStateChanged();
    return true;
}
