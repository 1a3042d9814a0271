#pragma once
// The (Chinese, English) texts assistive technology and the tooltips read
// for controls whose face is a picture or a glyph.

#include "common/BilingualTexts.h"

#include <array>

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
inline constexpr BilingualText Linked {"设备已连接（双击：命令行）", "Box connected (double click: command line)"};
inline constexpr BilingualText Unlinked {"设备未连接", "Box not connected"};
inline constexpr BilingualText Logo {"QD5 数字信号处理器", "QD5 Digital Signal Processor"};

// "%1" is the parameter name.
inline constexpr BilingualText OpenList {"%1 · 展开选项", "%1 · open the list"};
inline constexpr BilingualText StepUp {"%1 · 加一步", "%1 · step up"};
inline constexpr BilingualText StepDown {"%1 · 减一步", "%1 · step down"};
inline constexpr BilingualText Toggle {"%1（点击切换）", "%1 (click to switch)"};
// "%1" the parameter name, "%2" the choice.
inline constexpr BilingualText Choice {"%1：%2", "%1: %2"};
inline constexpr BilingualText GraphPoint {"%1 · 曲线点", "%1 · graph point"};

} // namespace AccessTexts
