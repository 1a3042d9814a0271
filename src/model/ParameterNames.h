#pragma once
// Parameter names: one table that names every parameter address of the
// device image a control of the windows stands for, once per real channel
// (mic A and mic B, main L and R in each scene, ...), in both languages as a
// user reads it: channel · section · band · field, e.g.
//   "音乐 · EQ3 · 增益" / "Music · EQ3 · Gain"
//   "主输出左 · 唱歌 · 限幅器 · 启动电平" / "Main L · Sing · Limiter · Level"
// and a key for the command line: the English name without spaces, its
// parts joined by dots ("Music.EQ3.Gain", "MainL.Sing.Limiter.Level").
// Keys are matched without regard to case or spaces; the Chinese or English
// name is taken as a key too.  No two addresses share a name or a key.
//
// Each name knows how its value is shown: a value kind (gain in dB,
// frequency in Hz, ...), a list of choices (band type, on/off, ...) or a
// plain number.
//
// Output channels hold one module per scene: their channel key carries the
// scene ("MainL.Sing" is module 8, "MainL.Disco" module 9); the bare
// "MainL" names the Sing module.

#include <QList>
#include <QString>

#include <optional>

// "Music · EQ3 · Gain" (languageFlag 0) or "音乐 · EQ3 · 增益" (1); empty
// when the address has no name.
QString ParameterName(int address, int languageFlag);

// "Music.EQ3.Gain"; empty when the address has no name.
QString ParameterKey(int address);

// The address of a key (or of a name in either language), without regard
// to case or spaces.
std::optional<int> AddressOfKey(const QString& key);

// The value as the windows show it, in the parameter's unit: "4.4dB",
// "1000Hz", "PEQ", "ON".  A value outside the parameter's range, or of an
// address without a name, is shown as the plain number ("原始值 N" /
// "raw N" outside the range).
QString ParameterValueText(int address, int value, int languageFlag);

// The value for a text the user typed: a bare whole number is the stored
// value itself ("142"); anything else is read in the parameter's unit
// ("4.4dB", "-3", "1.00kHz", "1.12", "Atk x 4") or as one of its choices
// in either language ("PEQ", "on", "唱歌").  A value in a unit goes to the
// nearest stored step, as typing into the editor does.  Empty when the text
// means nothing here or falls outside the parameter's range.
std::optional<int> ParseParameterValue(int address, const QString& text);

// The key of a real channel module: "Music", "MicA", "MainL.Sing", ...;
// empty for a module without parameters of its own (26..29).
QString ChannelKey(int module);

// The module of a channel key ("MainL" alone: the Sing module), without
// regard to case or spaces.
std::optional<int> ChannelModuleOfKey(const QString& key);

// The channel's name in a language ("Main L · Sing" / "主输出左 · 唱歌").
QString ChannelName(int module, int languageFlag);

// Every named address, ascending.
QList<int> NamedAddresses();
