/*
 * Holds every fixed (Chinese, English) text pair as a constexpr BilingualText, grouped into the
 * namespaces Texts, HistoryTexts, AccessTexts and KeyTexts, and declares ShowNotice, which shows
 * one such pair as a notice. A pair keeps only two pointers to UTF-8 literals, and a QString is
 * made each time chinese(), english(), pick() or other() is called, so nothing has to be rebuilt
 * when the language changes. Being inline constexpr, each entry is one object shared by every
 * translation unit that includes the header. The two std::array tables are read by position, so
 * their order is part of their meaning. Entries holding %1, %2 or %3 leave those markers for the
 * caller to fill, in both languages alike.
 */
#pragma once
// The one catalogue of the (Chinese, English) pairs the program composes at
// run time: link label texts, messages and their captions, the captions the
// panel selection writes, window captions and the fixed texts the language
// switch sets.  Every window and the link layer read these entries instead
// of typing the same pair again; the text shown is picked by LanguageFlag
// (1 Chinese, 0 English) at the moment it is shown.

#include "common/Language.h"

#include <QString>

#include <array>

// A pair of texts, Chinese first, held as raw pointers to string literals; the struct is an
// aggregate, so each entry is brace-initialised as {zh, en} and stays usable in constant
// expressions.
struct BilingualText {
    const char* zh;  // UTF-8
    // Read as UTF-8 as well, since english() uses fromUtf8; several English entries hold non-ASCII
    // characters such as the ellipsis and the en dash.
    const char* en;

    // Each call decodes the literal anew into a fresh QString; nothing is cached, so a text shown
    // often pays the conversion every time.
    QString chinese() const { return QString::fromUtf8(zh); }
    QString english() const { return QString::fromUtf8(en); }
    // The text of the language in force and the other one.
    QString pick(int languageFlag) const { return languageFlag == LanguageEnglish ? english() : chinese(); }
    // Only LanguageEnglish selects English in pick(); every other flag value, 1 or anything out of
    // range, falls to Chinese, and other() mirrors that, so the two never return the same
    // language.
    QString other(int languageFlag) const { return languageFlag == LanguageEnglish ? chinese() : english(); }
};

namespace Texts {

// ---- link label and link buttons ------------------------------------------------
inline constexpr BilingualText LinkOffline {"设备未连接", "Off Line"};
// The link label's texts run from LinkOffline to LinkSaving; their three-dot endings are plain
// full stops in both languages.
inline constexpr BilingualText LinkOnline {"设备已连接", "Online"};
inline constexpr BilingualText LinkSearching {"设备搜索...", "Search..."};
inline constexpr BilingualText LinkConnecting {"连接中...", "Linking..."};
inline constexpr BilingualText LinkLoading {"加载中...", "Loading..."};
inline constexpr BilingualText LinkDownloading {"下载数据...", "Download..."};
inline constexpr BilingualText LinkSaving {"保存中...", "Saving..."};
inline constexpr BilingualText LinkButtonLink {"联机", "link"};
inline constexpr BilingualText LinkButtonUnlink {"断开", "Unlink"};

// ---- messages and their captions --------------------------------------------------
inline constexpr BilingualText NoticeCaption {"提示", "Confirm"};
inline constexpr BilingualText PasswordError {"密码错误!", "Password Error!"};
// Differs from PasswordError in Chinese only, where it says the two passwords do not match; in
// English both read "Password Error!".
inline constexpr BilingualText PasswordMismatch {"密码不一致!", "Password Error!"};
inline constexpr BilingualText PasswordChanged {"密码修改成功!", "Password is Changed!"};
inline constexpr BilingualText SaveSuccess {"保存成功!", "Save Success!"};
inline constexpr BilingualText FileNotFound {"文件不存在", "File not find!"};
inline constexpr BilingualText FileFormatError {"文件格式错误!", "File format error!"};
inline constexpr BilingualText DataFileCorrupted {"数据文件损坏!", "Data file is corrupted!"};

// ---- captions written by the panel selection --------------------------------------
inline constexpr BilingualText MicSync {"麦克同步", "MIC SYNC"};
inline constexpr BilingualText Mic1 {"麦克1", "MIC 1"};
inline constexpr BilingualText Mic2 {"麦克2", "MIC 2"};
inline constexpr BilingualText MainSync {"主通道同步", "Main SYNC"};
inline constexpr BilingualText SurroundSync {"环绕同步", "SUR SYNC"};
// MainLinked and SurroundLinked name the linked pair alone, where MainSync and SurroundSync also
// carry the word for sync.
inline constexpr BilingualText MainLinked {"主通道", "Main"};
inline constexpr BilingualText SurroundLinked {"环绕", "Surround"};
inline constexpr BilingualText OutLevel {"输出音量", "Out Level"};
inline constexpr BilingualText SurroundLevel {"环绕音量", "SUR Level"};
inline constexpr BilingualText LeftDelay {"左声道延时", "Left Delay"};
inline constexpr BilingualText CenterLevel {"中置音量", "Center Level"};
inline constexpr BilingualText SubLevel {"超低音量", "SUB Level"};
inline constexpr BilingualText CenterDelay {"中置延时", "Center Delay"};
inline constexpr BilingualText SubDelay {"超低延时", "SUB Delay"};

// ---- window captions ------------------------------------------------------------
inline constexpr BilingualText StatusCaption {"设备状态", "Device Status"};
// The English is shorter than the Chinese, which also says that the operation may take a few
// seconds.
inline constexpr BilingualText StatusWait {"请稍等,可能需要几秒钟才能完成操作！", "Please Wait for a moment!"};
inline constexpr BilingualText SystemPanelCaption {"系统面板", "System Panel"};
inline constexpr BilingualText SavePanelCaption {"保存面板", "Save Panel"};
inline constexpr BilingualText InputPanelCaption {"输入面板", "Input Panel"};

// ---- fixed texts of buttons that are not exchanged ----------------------------------
inline constexpr BilingualText Enable {"启用", "Enable"};
inline constexpr BilingualText Disable {"禁用", "Disable"};
inline constexpr BilingualText Ok {"确定", "OK"};
inline constexpr BilingualText Spectrum {"频谱", "Spectrum"};
inline constexpr BilingualText NormalTrigger {"低触发", "Normal"};
inline constexpr BilingualText Sync {"同步", "SYNC"};
inline constexpr BilingualText EqReset {"EQ重置", "EQ Reset"};
inline constexpr BilingualText EqBypass {"EQ 直通", "EQ Bypass"};
inline constexpr BilingualText ModeManual {"手动", "Manual"};
inline constexpr BilingualText ModeAuto {"自动", "Auto"};
inline constexpr BilingualText SceneSing {"唱歌", "Sing"};
inline constexpr BilingualText SceneDance {"热舞", "Dance"};
inline constexpr BilingualText LoadDeviceMode {"调用设备模式", "Load Mode"};
inline constexpr BilingualText SaveDeviceMode {"保存设备模式", "Save Mode"};
inline constexpr BilingualText LoadFileData {"上传数据到设备", "Load File data"};
inline constexpr BilingualText SaveDataToPc {"保存数据到电脑", "Save Data to PC"};
// Holds the same pair as ModeAuto and as the first entry of InputSourceButtons; they are separate
// objects, so changing one leaves the others as they are.
inline constexpr BilingualText InputAuto {"自动", "Auto"};
// Holds the same pair as the fifth entry (Tag 4) of InputSourceButtons.
inline constexpr BilingualText InputBluetooth {"蓝牙", "Blue"};
inline constexpr BilingualText LeftMute {"左静音", "L Mute"};
inline constexpr BilingualText RightMute {"右静音", "R Mute"};
inline constexpr BilingualText TriggerOff {"关闭", "Off"};
inline constexpr BilingualText TriggerBelow {"低启动", "Below"};
inline constexpr BilingualText TriggerAbove {"高启动", "Above"};
inline constexpr BilingualText Music {"音乐", "Music"};
inline constexpr BilingualText DynamicEq {"动态均衡", "DEQ"};
inline constexpr BilingualText Sub {"超低音", "SUB"};
inline constexpr BilingualText Echo {"回声", "Echo"};
inline constexpr BilingualText Reverb {"混响", "Reverb"};
inline constexpr BilingualText EchoB {"回声B", "Echo B"};
inline constexpr BilingualText MainLeft {"左声道输出", "Main Left"};
inline constexpr BilingualText MainRight {"右声道输出", "Main Right"};
inline constexpr BilingualText Center {"中置", "Center"};
inline constexpr BilingualText SurroundLeft {"环绕左", "Surround Left"};
inline constexpr BilingualText SurroundRight {"环绕右", "Surround Right"};
inline constexpr BilingualText Auxiliary {"辅助功能", "Auxiliary"};

// ---- link: why the link is off line (the link label's hint, the status dialog) ----
inline constexpr BilingualText LinkReasonNoAnswer {"没有找到设备：%1 都没有回答", "No box found: nothing answered on %1"};
inline constexpr BilingualText LinkReasonNothingToTry {"没有找到设备：没有可用的连接", "No box found: no link to try"};
// The text itself states the rule, a non-empty host and a whole-number port from 1 to 65535; %1 is
// the address as given.
inline constexpr BilingualText LinkReasonBadTcpTarget {"网络地址 %1 无效（主机不能为空，端口应为 1 到 65535 的整数）",
                                                       "The network address %1 is not valid (a host, and a port from 1 to 65535)"};
// %1 is the step reached and %2 the number of steps, in that order in both languages; this matters
// because arg() fills the lowest-numbered marker first.
inline constexpr BilingualText LinkReasonTransferSilent {"设备在传输中停止回答（第 %1 步，共 %2 步）",
                                                         "The box stopped answering during the transfer (step %1 of %2)"};
inline constexpr BilingualText LinkReasonTransferBroken {"设备的回答一直是坏的（数据包过短或校验错误），已放弃",
                                                         "The box's answers kept arriving broken (short or failing the checksum); gave up"};
// The 5 s is fixed in both strings; nothing fills it in.
inline constexpr BilingualText LinkReasonSilentOnline {"设备停止回答（5 秒没有回复）", "The box stopped answering (no reply for 5 s)"};
inline constexpr BilingualText LinkReasonNoConfirm {"设备没有确认模式命令", "The box did not confirm the mode command"};
inline constexpr BilingualText LinkReasonLost {"连接中断：%1", "The connection ended: %1"};
// Starts in lower case, unlike the full sentences around it, so it reads as part of a longer
// sentence.
inline constexpr BilingualText LinkReasonUsbRemoved {"USB 设备已拔出", "the USB device was removed"};

// ---- eqx: EQ file import notes (%1, %2: numbers or words filled in) ----
inline constexpr BilingualText EqNoteOff {"关闭的滤波器：该段设为直通，数值未应用", "OFF filter: set to bypass, its values not applied"};
inline constexpr BilingualText EqNoteEmpty {"空滤波器：该段设为直通", "empty filter: band set to bypass"};
inline constexpr BilingualText EqNoteOffPastBands {"已无剩余频段，未应用", "no band left for it; nothing to apply"};
inline constexpr BilingualText EqNotePreamp {"前级增益未应用（本机此处无前级）", "preamp not applied (the box has none here)"};
inline constexpr BilingualText EqNoteOtherChannel {"属于其他通道（%1），未应用", "for another channel (%1); not applied"};
inline constexpr BilingualText EqNoteChannelLine {"通道段：%1", "channel section: %1"};
inline constexpr BilingualText EqNoteNotAFilter {"不是滤波器，已跳过", "not a filter; skipped"};
inline constexpr BilingualText EqNoteUnreadable {"无法读取：%1", "cannot be read: %1"};
inline constexpr BilingualText EqNoteUnsupported {"本机没有此类型：%1", "the box has no such filter: %1"};
// %1 is the channel's band count.
inline constexpr BilingualText EqNotePastBands {"超出本通道的 %1 个频段", "past the channel's %1 bands"};
inline constexpr BilingualText EqNoteNoCrossover {"本通道没有高通/低通", "this channel has no high-pass or low-pass"};
inline constexpr BilingualText EqNoteSecondCrossover {"第二个同类分频滤波器", "a second filter of this crossover"};
inline constexpr BilingualText EqNoteFrequencyMissing {"缺少频率", "no frequency given"};
// Unlike the gain note below, the range here comes in through %1, so the text holds no numbers of
// its own.
inline constexpr BilingualText EqNoteFrequencyOutOfRange {"频率超出本机范围 %1", "frequency outside the box's range %1"};
inline constexpr BilingualText EqNoteGainMissing {"缺少增益", "no gain given"};
// The gain range -24.0 .. +12.0 dB is written into both strings rather than filled in.
inline constexpr BilingualText EqNoteGainOutOfRange {"增益超出本机范围 -24.0 .. +12.0 dB", "gain outside the box's range -24.0 .. +12.0 dB"};
inline constexpr BilingualText EqNoteQMissing {"缺少 Q 或带宽", "no Q or bandwidth given"};
inline constexpr BilingualText EqNoteQOutOfRange {"Q 超出本机范围 %1", "Q outside the box's range %1"};
// Both strings state the Q of 1.00 as text; no marker carries it.
inline constexpr BilingualText EqNoteShelfQAssumed {"未给出 Q，取 1.00", "no Q given: 1.00 taken"};
inline constexpr BilingualText EqNoteNoFilterForChannel {"文件中没有本通道的滤波器", "the file has no filter for this channel"};

// ---- refresh: the level rows of the output pages say their side ----
inline constexpr BilingualText MainLeftLevel {"左声道音量", "Left Level"};
inline constexpr BilingualText MainRightLevel {"右声道音量", "Right Level"};
inline constexpr BilingualText SurroundLeftLevel {"左环绕音量", "SUR L Level"};
inline constexpr BilingualText SurroundRightLevel {"右环绕音量", "SUR R Level"};

// ---- eqwin: EQ import window, export and copy between channels ----
inline constexpr BilingualText EqImportMenu {"导入 EQ…", "Import EQ…"};
inline constexpr BilingualText EqExportMenu {"导出 EQ…", "Export EQ…"};
inline constexpr BilingualText EqCopyMenu {"复制 EQ 到其他通道…", "Copy EQ to Channels…"};
// %1 fills the same place in both languages, after a colon that is full-width in Chinese.
inline constexpr BilingualText EqImportTitle {"导入 EQ：%1", "Import EQ: %1"};
inline constexpr BilingualText EqCopyTitle {"复制 EQ：%1", "Copy EQ: %1"};
inline constexpr BilingualText EqApply {"应用", "Apply"};
inline constexpr BilingualText EqCancel {"取消", "Cancel"};
inline constexpr BilingualText EqOpenFile {"打开文件…", "Open File…"};
inline constexpr BilingualText EqColumnLine {"行", "Line"};
inline constexpr BilingualText EqColumnAsked {"文件要求", "Asked"};
inline constexpr BilingualText EqColumnBox {"设备取值", "Box"};
inline constexpr BilingualText EqColumnDifference {"差异", "Difference"};
inline constexpr BilingualText EqColumnNote {"说明", "Note"};
inline constexpr BilingualText EqLegendAsked {"文件要求的响应", "requested response"};
inline constexpr BilingualText EqLegendBox {"设备的响应", "the box's response"};
// %1 is the difference in dB and %2 the frequency in Hz; the range 20 Hz–20 kHz is fixed in the
// text.
inline constexpr BilingualText EqLargestDifference {"20 Hz–20 kHz 内两条曲线最大相差 %1 dB（%2 Hz）",
                                                    "Largest difference of the curves over 20 Hz–20 kHz: %1 dB (at %2 Hz)"};
// The counterpart of EqLargestDifference with no marker, for curves that are the same.
inline constexpr BilingualText EqNoDifference {"20 Hz–20 kHz 内两条曲线相同", "The curves are the same over 20 Hz–20 kHz"};
inline constexpr BilingualText EqNoFileYet {"请打开一个滤波器文本或 CSV 文件", "Open a filter text or CSV file"};
inline constexpr BilingualText EqChangesToSend {"应用将发送 %1 个改变的参数", "Apply sends %1 parameters that change"};
// The counterpart of EqChangesToSend when no parameter changes; it has no marker.
inline constexpr BilingualText EqNothingToSend {"设备已是这些值，无需发送", "The box already holds these values: nothing to send"};
// %1 counts the filters that cannot be mapped; the text also says that nothing is sent.
inline constexpr BilingualText EqImportFailed {"无法导入：%1 个滤波器不能映射到本通道，未发送任何参数",
                                               "Cannot import: %1 filters cannot be mapped to this channel; nothing is sent"};
inline constexpr BilingualText EqFileUnreadable {"无法读取文件 %1：%2", "Cannot read the file %1: %2"};
// Lower-case, like a clause rather than a sentence of its own.
inline constexpr BilingualText EqFileTooLong {"文件过大，不是滤波器文件", "too long for a filter file"};
inline constexpr BilingualText EqFileNotSaved {"无法保存文件 %1：%2", "Cannot save the file %1: %2"};
inline constexpr BilingualText EqFileSaved {"已保存 %1", "Saved %1"};
inline constexpr BilingualText EqNoEqOnPage {"当前页面没有 EQ", "The page on screen has no EQ"};
// A file-dialog filter in Qt's form: the filters are split by ";;", and each is a label followed
// by its patterns in brackets. The patterns stay the same in both languages; only the labels
// change.
inline constexpr BilingualText EqFilesFilter {"滤波器文件 (*.txt *.csv);;所有文件 (*)", "Filter files (*.txt *.csv);;All files (*)"};
inline constexpr BilingualText EqExportFilter {"滤波器文本 (*.txt);;CSV (*.csv)", "Filter text (*.txt);;CSV (*.csv)"};
inline constexpr BilingualText EqCopyParts {"复制内容", "Copy"};
inline constexpr BilingualText EqCopyBands {"EQ 频段", "EQ bands"};
inline constexpr BilingualText EqCopyCrossovers {"高通/低通", "High-pass and low-pass"};
inline constexpr BilingualText EqCopyDynamic {"动态均衡", "Dynamic EQ"};
inline constexpr BilingualText EqCopyTargets {"目标通道", "Target channels"};
// %1 is the target channel, %2 and %3 the two band counts.
inline constexpr BilingualText EqCopyNoBands {"%1：频段数不同（%2 / %3），未写入", "%1: other band count (%2 / %3); not written"};
// Like EqCopyNoBands, this entry and the two below start with %1, the target channel, followed by
// why nothing was written to it.
inline constexpr BilingualText EqCopyNoCrossovers {"%1：没有高通/低通，未写入", "%1: no high-pass or low-pass; not written"};
inline constexpr BilingualText EqCopyCrossoverRange {"%1：分频频率超出其范围，未写入", "%1: crossover frequency outside its range; not written"};
inline constexpr BilingualText EqCopyNoDynamic {"%1：没有动态均衡，未写入", "%1: no dynamic EQ; not written"};
// %1 is the number of channels written, %2 the number of parameters that change.
inline constexpr BilingualText EqCopyWillWrite {"应用将写入 %1 个通道，%2 个参数改变", "Apply writes %1 channels, %2 parameters that change"};
inline constexpr BilingualText EqCopyNothingChosen {"请选择目标通道和复制内容", "Choose target channels and what to copy"};

// ---- music input sources ------------------------------------------------------------
// The captions of the six source buttons (Tag 0..5) on the music page and
// in the input panel.
inline constexpr std::array<BilingualText, 6> InputSourceButtons {{
    {"自动", "Auto"}, {"VOD", "VOD"}, {"BGM", "BGM"}, {"OPT", "OPT"}, {"蓝牙", "Blue"}, {"USB", "USB"},
}};

} // namespace Texts

// A notice with an OK button in the language given, captioned "提示" /
// "Confirm" unless another caption is given.
void ShowNotice(DialogService& dialogs, int languageFlag, const BilingualText& text,
                const BilingualText& caption = Texts::NoticeCaption);

// The texts of the history, the pending list and the compare and review
// windows, (Chinese, English).
namespace HistoryTexts {
// %1 is a count of parameters.
inline constexpr BilingualText ManyParameters {"%1 个参数", "%1 parameters"};
inline constexpr BilingualText EditMenu {"编辑", "Edit"};
// UndoItem and RedoItem take a description as %1; UndoNothing and RedoNothing are the bare
// captions, with nothing to name.
inline constexpr BilingualText UndoItem {"撤销 %1", "Undo %1"};
inline constexpr BilingualText UndoNothing {"撤销", "Undo"};
inline constexpr BilingualText RedoItem {"重做 %1", "Redo %1"};
inline constexpr BilingualText RedoNothing {"重做", "Redo"};
inline constexpr BilingualText PendingCount {"%1 个修改未发送", "%1 unsent changes"};
// The singular English form; its Chinese reads the same as PendingCount with 1 filled in.
inline constexpr BilingualText PendingOne {"1 个修改未发送", "1 unsent change"};
inline constexpr BilingualText ReviewTitle {"未发送的修改", "Unsent changes"};
inline constexpr BilingualText ReviewIntro {"以下修改是在设备未联机时做的，设备中的值与电脑中的不同：",
                                            "These changes were made while the box was not online; the box holds other values:"};
inline constexpr BilingualText ReviewSend {"发送所选", "Send chosen"};
inline constexpr BilingualText ReviewDiscard {"放弃", "Discard"};
inline constexpr BilingualText ColumnParameter {"参数", "Parameter"};
inline constexpr BilingualText ColumnBox {"设备中的值", "Value in the box"};
inline constexpr BilingualText ColumnPc {"电脑中的值", "Value in the PC"};
inline constexpr BilingualText ColumnFile {"文件中的值", "Value in the file"};
inline constexpr BilingualText CompareWithBox {"与设备比较…", "Compare with box…"};
inline constexpr BilingualText Compare {"比较", "Compare"};
inline constexpr BilingualText CompareTitle {"与设备比较：%1", "Compare with box: %1"};
inline constexpr BilingualText CompareSource {"比较对象", "Compare with"};
inline constexpr BilingualText CompareChannel {"通道", "Channel"};
inline constexpr BilingualText CompareAllChannels {"全部通道", "All channels"};
inline constexpr BilingualText CompareSnapshot {"设备快照 %1", "Box snapshot %1"};
inline constexpr BilingualText CompareTakeSnapshot {"保存设备快照", "Take box snapshot"};
inline constexpr BilingualText CompareSend {"发送所选到设备", "Send chosen to box"};
inline constexpr BilingualText CompareCount {"%1 个参数不同", "%1 parameters differ"};
inline constexpr BilingualText CompareNone {"与设备没有差异", "No difference from the box"};
// Three markers: the parameters sent, the packets used and the packets a full upload takes, in
// that order in both strings.
inline constexpr BilingualText CompareSent {"已发送 %1 个参数，用了 %2 个数据包；整体上传需要 %3 个数据包",
                                            "Sent %1 parameters in %2 packets; the full upload takes %3 packets"};
// %1 is the number of chosen values kept.
inline constexpr BilingualText CompareKept {"设备未联机：所选的 %1 个值已保存，联机后提供发送",
                                            "The box is not online: the %1 chosen values are kept and offered after connecting"};
// %1 is the mode file that could not be read.
inline constexpr BilingualText CompareUnreadable {"无法读取模式文件 %1", "Cannot read the mode file %1"};
inline constexpr BilingualText CompareNoFile {"没有选择模式文件", "No mode file chosen"};
inline constexpr BilingualText StepModeFile {"载入模式文件 %1", "Load mode file %1"};
inline constexpr BilingualText StepRecall {"调用设备模式", "Device mode recall"};
inline constexpr BilingualText StepReview {"发送未发送的修改", "Send unsent changes"};
// %1 names what the differences are taken from.
inline constexpr BilingualText StepCompare {"发送与 %1 的差异", "Send differences from %1"};
} // namespace HistoryTexts

// The texts assistive technology and the tooltips read for controls whose
// face is a picture or a glyph.
namespace AccessTexts {

// Channel buttons, by PanelTab.
inline constexpr std::array<BilingualText, 13> ChannelButtons {{
    {"音乐通道", "Music channel"},
    {"动态均衡通道", "Dynamic EQ channel"},
    {"话筒通道", "Microphone channel"},
    {"话筒2通道", "Microphone 2 channel"},
    {"效果通道", "Effect channel"},
    {"主输出通道", "Main output channel"},
    {"环绕通道", "Surround channel"},
    {"中置/环绕通道", "Center and surround channel"},
    {"超低音通道", "Subwoofer channel"},
    {"提示均衡通道", "Hint EQ channel"},
    {"录音输出通道", "Recording output channel"},
    {"高低音", "Bass and treble"},
    {"辅助输入通道", "AUX channel"},
}};

inline constexpr BilingualText Minimise {"最小化", "Minimise"};
inline constexpr BilingualText Maximise {"最大化", "Maximise"};
inline constexpr BilingualText Restore {"还原", "Restore"};
inline constexpr BilingualText Close {"关闭", "Close"};
// The connected hint also tells of the double click that opens a command line; Unlinked has no
// such addition.
inline constexpr BilingualText Linked {"设备已连接（双击：命令行）", "Box connected (double click: command line)"};
inline constexpr BilingualText Unlinked {"设备未连接", "Box not connected"};
inline constexpr BilingualText Logo {"QD5 数字信号处理器", "QD5 Digital Signal Processor"};

// "%1" is the parameter name.
inline constexpr BilingualText OpenList {"%1 · 展开选项", "%1 · open the list"};
// StepUp and StepDown, like OpenList and Toggle, need the parameter name filled into %1 before
// they are read out.
inline constexpr BilingualText StepUp {"%1 · 加一步", "%1 · step up"};
inline constexpr BilingualText StepDown {"%1 · 减一步", "%1 · step down"};
inline constexpr BilingualText Toggle {"%1（点击切换）", "%1 (click to switch)"};
// "%1" the parameter name, "%2" the choice.
inline constexpr BilingualText Choice {"%1：%2", "%1: %2"};
// %1 is the parameter name, as in the entries above.
inline constexpr BilingualText GraphPoint {"%1 · 曲线点", "%1 · graph point"};

} // namespace AccessTexts

// The keyboard: what the tooltips and assistive technology say about the
// keys of the EQ graph and of the controls that have a shortcut.
namespace KeyTexts {

inline constexpr BilingualText Graph {"均衡曲线", "EQ graph"};
// Seven lines in each language, joined from adjacent literals with newline characters; line n of
// the Chinese matches line n of the English, so a key added to one needs a line in the other.
inline constexpr BilingualText GraphKeys {
    "Ctrl+G：用键盘操作曲线\n"
    "Tab / Shift+Tab：下一个 / 上一个点\n"
    "1..9、0：第 1..10 段；Alt+1..Alt+0：第 11..20 段\n"
    "← / →：频率减 / 加一步（Shift：十步）\n"
    "↑ / ↓：增益加 / 减一步（Shift：十步）\n"
    "+ / -：Q 加 / 减一步\n"
    "Esc 或 Ctrl+Tab：回到页面",
    "Ctrl+G: the graph from the keyboard\n"
    "Tab / Shift+Tab: next / previous point\n"
    "1..9, 0: band 1..10; Alt+1..Alt+0: band 11..20\n"
    "Left / Right: frequency one step down / up (Shift: ten steps)\n"
    "Up / Down: gain one step up / down (Shift: ten steps)\n"
    "+ / -: Q one step up / down\n"
    "Esc or Ctrl+Tab: back to the page"};
// Each volume hint names an up key and a down key; Q and A, W and S, E and D sit above one another
// on a QWERTY keyboard.
inline constexpr BilingualText MusicVolume {"快捷键：Q 加大，A 减小", "Keys: Q up, A down"};
inline constexpr BilingualText MicVolume {"快捷键：W 加大，S 减小", "Keys: W up, S down"};
inline constexpr BilingualText EffectVolume {"快捷键：E 加大，D 减小", "Keys: E up, D down"};
inline constexpr BilingualText SpectrumPause {"P 键：暂停 / 继续频谱", "P: pause / resume the spectrum"};

} // namespace KeyTexts
