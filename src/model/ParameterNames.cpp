/*
 * Builds, on first use, one table that names parameter addresses in Chinese and English, gives
 * each a dotted key, and records how its value is shown. The Add functions feed a Builder one
 * module at a time. A name is made of the channel, the scene for output modules, and the parts,
 * all joined by " · ". The key joins the same English parts by dots, with spaces removed. The key
 * and both names, once normalized, map back to the address, so any of them can be typed. Values
 * are formatted and parsed through the value-kind rules, a choice list, or plain numbers, always
 * bounded by the entry's min..max.
 */
#include "model/ParameterNames.h"

#include "graph/FilterTypes.h"  // the crossover type items (constant data only)
#include "model/ChannelSelection.h"
#include "model/ModuleLayout.h"
#include "model/ParameterStore.h"
#include "model/ValueScales.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// A pair of borrowed pointers to Chinese and English text. add copies them into QStrings, so the
// text only has to live through that call.
struct Text {
    const char* zh;
    const char* en;
};

// ---- how a value is shown -------------------------------------------------

enum class Form : int {
    Kind,    // a value kind: unit text from the kind's rule
    Choice,  // one of a list of choices, in either language
    Number,  // the plain number
};

// Describes how an entry's value is shown. For every form, min..max bounds the raw value, both
// when formatting and when parsing.
struct Value {
    Form form = Form::Number;
    int kind = 0;
    int bandType = 0;  // for the Q kind: 2 limits it to the shelf range
    // Points at a static choice list; count is its length.
    const BilingualName* items = nullptr;
    int count = 0;
    int min = 0;
    int max = 0;
};

Value KindValue(int kind, int bandType = 0)
{
    // min..max is whatever RangeOfKind gives for this kind and band type, so the entry accepts the
    // kind's own range.
    const KindRange r = RangeOfKind(kind, bandType);
    return {Form::Kind, kind, bandType, nullptr, 0, r.min, r.max};
}

template <size_t N> Value ChoiceValue(const std::array<BilingualName, N>& items)
{
    // Raw values 0..N-1 index the choices. For example, kOffOn gives 0 as OFF and 1 as ON.
    return {Form::Choice, 0, 0, items.data(), int(N), 0, int(N) - 1};
}

// Plain numbers are shown and typed as they are, within min..max.
Value NumberValue(int min, int max) { return {Form::Number, 0, 0, nullptr, 0, min, max}; }

// clang-format off
constexpr std::array<BilingualName, 4> kBandTypeChoices = {{
    {"直通", "Bypass"}, {"峰值", "PEQ"}, {"低架", "LSEQ"}, {"高架", "HSEQ"},
}};
constexpr std::array<BilingualName, 2> kOffOn = {{{"关", "OFF"}, {"开", "ON"}}};
constexpr std::array<BilingualName, 2> kPhase = {{{"正相", "Normal"}, {"反相", "Inverted"}}};
constexpr std::array<BilingualName, 3> kTrigger = {{{"关闭", "Off"}, {"低启动", "Below"}, {"高启动", "Above"}}};
constexpr std::array<BilingualName, 2> kScene = {{{"唱歌", "Sing"}, {"热舞", "Disco"}}};
constexpr std::array<BilingualName, 2> kAutoManual = {{{"自动", "Auto"}, {"手动", "Manual"}}};
constexpr std::array<BilingualName, 5> kGainStep = {{
    {"0.2dB", "0.2dB"}, {"0.4dB", "0.4dB"}, {"0.6dB", "0.6dB"}, {"0.8dB", "0.8dB"}, {"1.0dB", "1.0dB"},
}};
// The two orders read 0 differently. kDisabledEnabled (the per-mode volume) reads 0 as Disabled,
// while kEnabledDisabled (the left-right adjust setting, where 0 keeps the outputs apart) reads 0
// as Enabled.
constexpr std::array<BilingualName, 2> kDisabledEnabled = {{{"禁用", "Disabled"}, {"启用", "Enabled"}}};
constexpr std::array<BilingualName, 2> kEnabledDisabled = {{{"启用", "Enabled"}, {"禁用", "Disabled"}}};
constexpr std::array<BilingualName, 2> kUserManager = {{{"用户", "User"}, {"管理员", "Manager"}}};
constexpr std::array<BilingualName, 16> kModeNumbers = {{
    {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
    {"9", "9"}, {"10", "10"}, {"11", "11"}, {"12", "12"}, {"13", "13"}, {"14", "14"}, {"15", "15"}, {"16", "16"},
}};
// clang-format on

const std::array<BilingualName, kCrossoverTypeCount>& CrossoverChoices()
{
    // Built once on first use. Both language fields point into the same constant crossover item
    // text.
    static const auto items = [] {
        std::array<BilingualName, kCrossoverTypeCount> a {};
        for (int i = 0; i < kCrossoverTypeCount; ++i)
            a[size_t(i)] = {kCrossoverTypes[size_t(i)].item.data(), kCrossoverTypes[size_t(i)].item.data()};
        return a;
    }();
    return items;
}

// ---- channels -------------------------------------------------------------

struct ChannelText {
    Text name;   // empty zh: no channel
    int scene;   // -1: none, else the output scene of the module
};

// Names modules 0..30. Output modules 8..19 come in scene pairs: module 13 gives (13 - 8) / 2 = 2,
// which is Surround L, and 13 % 2 = 1, which is Disco. Modules 26..29 get a null name.
ChannelText ChannelOf(int module)
{
    static constexpr Text kOutputs[6] = {{"主输出左", "Main L"},  {"主输出右", "Main R"}, {"环绕左", "Surround L"},
                                         {"环绕右", "Surround R"}, {"中置", "Centre"},     {"超低", "Sub"}};
    switch (module) {
    case 0: return {{"音乐", "Music"}, -1};
    case 1: return {{"音乐第二组", "Music Set 2"}, -1};
    case 2: return {{"动态均衡", "DEQ"}, -1};
    case 3: return {{"话筒A", "Mic A"}, -1};
    case 4: return {{"话筒B", "Mic B"}, -1};
    case 5: return {{"回声A", "Echo A"}, -1};
    case 6: return {{"回声B", "Echo B"}, -1};
    case 7: return {{"混响", "Reverb"}, -1};
    case 20: return {{"录音", "Rec"}, -1};
    case 21: return {{"高低音", "AUX"}, -1};
    case 22: return {{"提示音乐", "Hint Music"}, -1};
    case 23: return {{"提示话筒1", "Hint Mic 1"}, -1};
    case 24: return {{"提示话筒2", "Hint Mic 2"}, -1};
    case 25: return {{"系统音量", "Volume"}, -1};
    case 30: return {{"系统", "System"}, -1};
    default: break;
    }
    if (module >= 8 && module <= 19)
        return {kOutputs[(module - 8) / 2], module % 2};
    // A null name marks a module without a channel; ChannelKey and ChannelName test name.en for
    // it.
    return {{nullptr, nullptr}, -1};
}

QString U(const char* s) { return QString::fromUtf8(s); }

// Lower case, without white space, "·" read as ".".
QString Normalized(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        // After this, "Main L · Freq" and the key "MainL.Freq" both become "mainl.freq", so the
        // two forms look up alike.
        out += c == QChar(0x00B7) ? QChar(u'.') : c.toLower();
    }
    return out;
}

// Removes spaces from English text for use in a key, so "Input Gain" becomes "InputGain".
QString KeyPart(const char* english) { return U(english).remove(u' '); }

// ---- the table --------------------------------------------------------------

struct Entry {
    QString zh;
    QString en;
    // English parts without spaces, joined by dots. For example, module 0 slot 0 gets
    // "Music.InputGain".
    QString key;
    Value value;
};

struct Table {
    QHash<int, Entry> entries;
    QHash<QString, int> byKey;  // normalized key and names -> address
    QList<int> addresses;       // ascending
    QStringList collisions;     // names given twice (a fault of the table)
};

// Adds entries to a Table for the current module. setModule must come before each module's adds,
// because every add names and addresses its entry under m_module.
class Builder {
public:
    explicit Builder(Table& t) : m_t(t) {}

    void setModule(int module) { m_module = module; }

    void add(int slot, std::initializer_list<Text> parts, const Value& value)
    {
        // Builds the names from the channel, then the scene of an output module, then the parts. A
        // second entry at the same address, or a normalized name or key already owned by another
        // address, is recorded in collisions. The later entry still wins in both maps.
        const ChannelText ch = ChannelOf(m_module);
        QStringList zh {U(ch.name.zh)}, en {U(ch.name.en)}, key {KeyPart(ch.name.en)};
        if (ch.scene >= 0) {
            zh << U(kScene[size_t(ch.scene)].chinese);
            en << U(kScene[size_t(ch.scene)].english);
            key << KeyPart(kScene[size_t(ch.scene)].english);
        }
        for (const Text& p : parts) {
            zh << U(p.zh);
            en << U(p.en);
            key << KeyPart(p.en);
        }
        const int address = AddressOf(m_module, slot);
        // Module 9 slot 10 gives "主输出左 · 热舞 · 延时", "Main L · Disco · Delay" and the key
        // "MainL.Disco.Delay".
        Entry e {zh.join(QStringLiteral(" · ")), en.join(QStringLiteral(" · ")), key.join(u'.'), value};
        if (m_t.entries.contains(address))
            m_t.collisions << QStringLiteral("address %1:%2 named twice").arg(m_module).arg(slot);
        // The key and the English name usually normalize to the same text. That is no collision,
        // because both point to the same address.
        for (const QString& n : {e.key, e.en, e.zh}) {
            const QString norm = Normalized(n);
            const auto it = m_t.byKey.constFind(norm);
            if (it != m_t.byKey.constEnd() && it.value() != address)
                m_t.collisions << n;
            m_t.byKey.insert(norm, address);
        }
        m_t.entries.insert(address, e);
    }

    // The five fields of a band, under the band's own name.
    void band(int firstSlot, Text bandName)
    {
        // Writes five slots from firstSlot in EqField order. The plain Q and the shelf Q share
        // kind 4; the shelf one passes band type 2 to get the shelf range.
        add(firstSlot + EqFieldType, {bandName, {"类型", "Type"}}, ChoiceValue(kBandTypeChoices));
        add(firstSlot + EqFieldFreq, {bandName, {"频率", "Freq"}}, KindValue(2));
        add(firstSlot + EqFieldGain, {bandName, {"增益", "Gain"}}, KindValue(3));
        add(firstSlot + EqFieldQ, {bandName, {"Q值", "Q"}}, KindValue(4, 0));
        add(firstSlot + EqFieldShelfQ, {bandName, {"搁架Q值", "Shelf Q"}}, KindValue(4, 2));
    }

    // Every EQ band of the module, named EQ1, EQ2, ...
    void bands()
    {
        // Creates the names EQ1..EQn first, then names the bands by pointing at them. The vector
        // grows across modules.
        for (int b = 0; b < EqBandCountOf(m_module); ++b) {
            const QByteArray name = "EQ" + QByteArray::number(b + 1);
            m_bandNames.push_back(name);
        }
        // first is where this call's names begin in the vector. After music's 15 names, module 1
        // pushes 15 more, so first = 30 - 15 = 15.
        const size_t first = m_bandNames.size() - size_t(EqBandCountOf(m_module));
        for (int b = 0; b < EqBandCountOf(m_module); ++b) {
            const char* n = m_bandNames[first + size_t(b)].constData();
            // For example, module 0 band 2 starts at 10 + 5 * 2 = 20.
            band(EqSlotOf(m_module, b, 0), {n, n});
        }
    }

    void crossover(int typeSlot, bool highPass, int freqKind = 6)
    {
        const Text section = highPass ? Text {"高通", "HPF"} : Text {"低通", "LPF"};
        add(typeSlot, {section, {"类型", "Type"}}, ChoiceValue(CrossoverChoices()));
        add(typeSlot + 1, {section, {"频率", "Freq"}}, KindValue(freqKind));
    }

    void limiter(int firstSlot, int levelKind)
    {
        const Text s {"限幅器", "Limiter"};
        add(firstSlot, {s, {"启动电平", "Level"}}, KindValue(levelKind));
        add(firstSlot + 1, {s, {"启动时间", "Attack"}}, KindValue(17));
        add(firstSlot + 2, {s, {"释放时间", "Release"}}, KindValue(16));
        add(firstSlot + 3, {s, {"压缩比例", "Ratio"}}, KindValue(15));
    }

    void eqBypass(int slot) { add(slot, {{"EQ直通", "EQ Bypass"}}, ChoiceValue(kOffOn)); }

private:
    Table& m_t;
    int m_module = 0;
    std::vector<QByteArray> m_bandNames;  // kept alive: parts point into them
};

void AddMusic(Builder& b)
{
    b.setModule(0);
    b.add(0, {{"输入增益", "Input Gain"}}, KindValue(22));
    b.add(2, {{"变调启动", "Pitch On"}}, ChoiceValue(kOffOn));
    b.add(3, {{"变调", "Pitch"}}, KindValue(21));
    // The pairs at slots 4-5 and 6-7 are the type slots that EqFieldOf maps to bands 15 and 16.
    b.crossover(4, true);
    b.crossover(6, false);
    b.add(8, {{"左右同步", "Link"}}, ChoiceValue(kOffOn));
    b.eqBypass(9);
    b.bands();
    b.add(85, {{"工作模式", "Mode"}}, ChoiceValue(kAutoManual));
    b.add(86, {{"场景", "Scene"}}, ChoiceValue(kScene));
    b.add(88, {{"输入源", "Input Source"}}, ChoiceValue(kInputSourceNames));
    b.add(89, {{"主输出左右同步", "Main LR Link"}}, ChoiceValue(kOffOn));
    b.add(90, {{"环绕左右同步", "Surround LR Link"}}, ChoiceValue(kOffOn));
    const Text hp2 {"主输出高通", "Main HPF"};
    b.add(91, {hp2, {"类型", "Type"}}, ChoiceValue(CrossoverChoices()));
    Value freq = KindValue(6);
    // Raising max only widens the accepted raw range; the text still comes from kind 6.
    freq.max = 361;  // the hidden bar's top, shown as 20200Hz
    b.add(92, {hp2, {"频率", "Freq"}}, freq);

    // The second set of music EQ bands: carried, edited by no control, but
    // named so that a difference there reads as a name too.
    b.setModule(1);
    b.bands();
}

void AddDynamicEq(Builder& b)
{
    b.setModule(2);
    static constexpr Text kSections[3] = {{"第1段", "Section 1"}, {"第2段", "Section 2"}, {"第3段", "Section 3"}};
    for (int k = 0; k < 3; ++k) {
        // Three sections ten slots apart, starting at slot 1. Section 2 (k = 1) holds its trigger
        // at 11, its band at 12..16 (as EqFieldOf expects) and its dynamics at 17..20.
        const int base = 10 * k + 1;
        const Text s = kSections[k];
        b.add(base, {s, {"触发", "Trigger"}}, ChoiceValue(kTrigger));
        b.band(base + 1, s);
        b.add(base + 6, {s, {"启动电平", "Threshold"}}, KindValue(20));
        b.add(base + 7, {s, {"启动时间", "Attack"}}, KindValue(17));
        b.add(base + 8, {s, {"释放时间", "Release"}}, KindValue(16));
        b.add(base + 9, {s, {"压缩比例", "Ratio"}}, KindValue(15));
    }
}

void AddMics(Builder& b)
{
    for (int m : {3, 4}) {
        b.setModule(m);
        b.add(0, {{"输入增益", "Input Gain"}}, KindValue(22));
        b.add(1, {{"啸叫抑制", "Feedback"}}, KindValue(23));
        b.add(2, {{"噪声门", "Noise Gate"}}, KindValue(24));
        // The limiter fills slots 5..8 with level kind 25. The crossover type slots 9 and 11 match
        // CrossoverSlotsOf(3).
        b.limiter(5, 25);
        b.crossover(9, true);
        b.crossover(11, false);
        // The microphone link lives in module 3's slot for both.
        if (m == 3)
            b.add(13, {{"话筒同步", "Mic Link"}}, ChoiceValue(kOffOn));
        b.eqBypass(14);
        b.bands();
    }
}

void AddEffects(Builder& b)
{
    // Echo A and B share one layout. The reverb below differs after slot 3 and has its crossovers
    // at 6 and 8.
    for (int m : {5, 6}) {
        b.setModule(m);
        b.add(0, {{"效果电平", "Effect Level"}}, KindValue(9));
        b.add(1, {{"效果相位", "Effect Phase"}}, ChoiceValue(kPhase));
        b.add(2, {{"直达电平", "Direct Level"}}, KindValue(9));
        b.add(3, {{"直达相位", "Direct Phase"}}, ChoiceValue(kPhase));
        b.add(4, {{"预延时", "Predelay"}}, KindValue(26));
        b.add(5, {{"延时", "Delay"}}, KindValue(11));
        b.add(6, {{"重复比例", "Repeat"}}, KindValue(8));
        b.add(7, {{"右通道预延时", "Right Predelay"}}, KindValue(8));
        b.add(8, {{"右通道延时", "Right Delay"}}, KindValue(10));
        b.crossover(9, true);
        b.crossover(11, false);
        b.eqBypass(13);
        b.bands();
    }
    b.setModule(7);
    b.add(0, {{"效果电平", "Effect Level"}}, KindValue(9));
    b.add(1, {{"效果相位", "Effect Phase"}}, ChoiceValue(kPhase));
    b.add(2, {{"直达电平", "Direct Level"}}, KindValue(9));
    b.add(3, {{"直达相位", "Direct Phase"}}, ChoiceValue(kPhase));
    b.add(4, {{"预延时", "Predelay"}}, KindValue(11));
    b.add(5, {{"混响时间", "Time"}}, KindValue(12));
    b.crossover(6, true);
    b.crossover(8, false);
    b.eqBypass(10);
    b.bands();
}

// The mix rows of the outputs and the recording output.
void AddMix(Builder& b, int musicKind, int levelKind)
{
    // The current module must already be set. This fills slots 0..5 and 8..9 and leaves 6 and 7
    // unnamed. Outputs pass 8 for the levels (29 for the sub's music level); the recording output
    // passes 9 for all.
    b.add(0, {{"音乐电平", "Music Level"}}, KindValue(musicKind));
    b.add(1, {{"音乐相位", "Music Phase"}}, ChoiceValue(kPhase));
    b.add(2, {{"话筒电平", "Mic Level"}}, KindValue(levelKind));
    b.add(3, {{"话筒相位", "Mic Phase"}}, ChoiceValue(kPhase));
    b.add(4, {{"回声电平", "Echo Level"}}, KindValue(levelKind));
    b.add(5, {{"回声相位", "Echo Phase"}}, ChoiceValue(kPhase));
    b.add(8, {{"混响电平", "Reverb Level"}}, KindValue(levelKind));
    b.add(9, {{"混响相位", "Reverb Phase"}}, ChoiceValue(kPhase));
}

void AddOutputs(Builder& b)
{
    // Modules 8..19 are Sing/Disco pairs of six outputs. Each gets the same layout under its own
    // channel and scene name.
    for (int m = 8; m <= 19; ++m) {
        b.setModule(m);
        const bool sub = m >= 18;
        // The sub's music level reads in its own scale, its crossovers end at 142.
        AddMix(b, sub ? 29 : 8, 8);
        b.add(10, {{"延时", "Delay"}}, KindValue(18));
        b.add(11, {{"输出音量", "Output Level"}}, KindValue(9));
        // The right modules of the main and surround pairs keep no limiter
        // of their own: the left module's serves the pair.
        const bool rightOfPair = m == 10 || m == 11 || m == 14 || m == 15;
        if (!rightOfPair)
            b.limiter(12, 14);
        // The crossover type slots 16 and 18 match CrossoverSlotsOf(8).
        b.crossover(16, true, sub ? 7 : 6);
        b.crossover(18, false, sub ? 7 : 6);
        b.eqBypass(20);
        b.bands();
    }
}

void AddRec(Builder& b)
{
    b.setModule(20);
    // The same mix rows as the outputs, followed by the mutes at 10-11 and crossovers at 12 and
    // 14, as CrossoverSlotsOf(20) expects.
    AddMix(b, 9, 9);
    b.add(10, {{"左静音", "L Mute"}}, ChoiceValue(kOffOn));
    b.add(11, {{"右静音", "R Mute"}}, ChoiceValue(kOffOn));
    b.crossover(12, true);
    b.crossover(14, false);
    b.eqBypass(16);
    b.bands();
}

void AddAux(Builder& b)
{
    b.setModule(21);
    b.add(0, {{"增益步进", "Gain Step"}}, ChoiceValue(kGainStep));
    static constexpr Text kBands[6] = {{"音乐低音", "Music Bass"}, {"音乐中音", "Music Mid"},
                                       {"音乐高音", "Music Treble"}, {"话筒低音", "Mic Bass"},
                                       {"话筒中音", "Mic Mid"},     {"话筒高音", "Mic Treble"}};
    // Six tone bands of five slots from slot 1 (1..30), then a lift and cut limit per band in
    // slots 31..42. Band 2, Music Treble, sits at 11..15 with its limits at 35 and 36.
    for (int i = 0; i < 6; ++i) {
        b.band(EqSlotOf(21, i, 0), kBands[i]);
        b.add(31 + 2 * i, {kBands[i], {"最大增益", "Max Lift"}}, KindValue(27));
        b.add(32 + 2 * i, {kBands[i], {"最大衰减", "Max Cut"}}, KindValue(28));
    }
}

void AddHints(Builder& b)
{
    // Each hint module holds only its five bands, in slots 1..25.
    for (int m : {22, 23, 24}) {
        b.setModule(m);
        b.bands();
    }
}

void AddSystem(Builder& b)
{
    b.setModule(25);
    static constexpr Text kWhat[3] = {{"话筒", "Mic"}, {"音乐", "Music"}, {"效果", "Effect"}};
    static constexpr Text kRole[3] = {{"当前音量", "Normal"}, {"最大音量", "Max"}, {"开机音量", "Start"}};
    // Nine volumes in slots 0..8, ordered by role: the slot is 3 * role + i. Slot 5 (role 1, i 2)
    // is "Volume · Effect · Max".
    for (int role = 0; role < 3; ++role)
        for (int i = 0; i < 3; ++i)
            b.add(3 * role + i, {kWhat[i], kRole[role]}, NumberValue(0, 80));
    b.add(9, {{"模式独立音量", "Mode Volume"}}, ChoiceValue(kDisabledEnabled));

    b.setModule(30);
    b.add(2, {{"设备模式", "Mode"}}, ChoiceValue(kModeNumbers));
    b.add(3, {{"左右独立调节", "LR Adjust"}}, ChoiceValue(kEnabledDisabled));
    b.add(4, {{"键盘锁", "Panel Lock"}}, ChoiceValue(kOffOn));
    b.add(8, {{"操作权限", "Operator"}}, ChoiceValue(kUserManager));
    b.add(20, {{"输入数量", "Inputs"}}, NumberValue(0, 5));
    b.add(21, {{"隐藏提示模式调用", "Hide Hint Load"}}, ChoiceValue(kOffOn));
    b.add(34, {{"提示模式", "Hint Mode"}}, ChoiceValue(kModeNumbers));
}

const Table& TheTable()
{
    // Built on the first call by every Add function in turn, then reused. addresses is sorted so
    // NamedAddresses comes out ascending. Q_ASSERT_X only checks collisions in debug builds;
    // otherwise the table keeps the later entry of each clash.
    static const Table table = [] {
        Table t;
        Builder b(t);
        AddMusic(b);
        AddDynamicEq(b);
        AddMics(b);
        AddEffects(b);
        AddOutputs(b);
        AddRec(b);
        AddAux(b);
        AddHints(b);
        AddSystem(b);
        t.addresses = t.entries.keys();
        std::sort(t.addresses.begin(), t.addresses.end());
        Q_ASSERT_X(t.collisions.isEmpty(), "ParameterNames", qPrintable(t.collisions.join(u',')));
        return t;
    }();
    return table;
}

// Returns null for an address the table doesn't name. The pointer stays valid because the static
// table never changes after it is built.
const Entry* Find(int address)
{
    const Table& t = TheTable();
    const auto it = t.entries.constFind(address);
    return it == t.entries.constEnd() ? nullptr : &it.value();
}

bool IsWholeNumber(const QString& s)
{
    // Accepts only ASCII digits, at most nine of them, so toInt cannot overflow. "999999999"
    // passes; "-5", "+5" and "1e3" do not.
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Nearest whole number, halves to the even neighbour; a result within 1e-9
// of a half counts as the half (typed numbers are decimal).
int RoundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double frac = x - floor;
    if (std::abs(frac - 0.5) < 1e-9)
        return int(std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return int(std::lround(x));
}

template <size_t N> std::optional<int> NearestOf(const std::array<const char*, N>& table, double v)
{
    // Returns the index whose table number is closest to v. A later entry must be closer by more
    // than 1e-12 to win, so ties go to the earlier index.
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < N; ++i) {
        const double d = std::abs(QByteArray(table[i]).toDouble() - v);
        if (best < 0 || d < bestDistance - 1e-12) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

std::optional<int> ParseInUnit(const Value& value, const QString& typed)
{
    // Turns text typed in the kind's display unit back into a raw index. The release table is
    // matched as text; every other rule reads a number after stripping a trailing unit. For a
    // Linear kind with offset -24, multiply 1 and divide 5, "-6dB" gives (-6 + 24) * 5 / 1 = 90.
    const ValueKindInfo& k = kValueKinds[size_t(value.kind)];
    QString s = Normalized(typed);
    if (k.rule == ValueRule::ReleaseTable) {
        for (int i = 0; i < int(kReleaseTable.size()); ++i) {
            const QString entry = Normalized(QString::fromLatin1(kReleaseTable[size_t(i)]));  // "atkx4"
            // An entry matches if typed whole or without its first three characters.
            if (s == entry || s == entry.mid(3))
                return i;
        }
        return std::nullopt;
    }
    double scale = 1;
    const QString unit = QString::fromLatin1(k.unit).toLower();
    if (!unit.isEmpty()) {
        // Only hertz kinds accept kHz, so "1.5khz" gives 1.5 * 1000 = 1500. Any other matching
        // unit suffix is just removed.
        if (unit == QLatin1String("hz") && s.endsWith(QLatin1String("khz"))) {
            s.chop(3);
            scale = 1000;
        } else if (s.endsWith(unit)) {
            s.chop(unit.size());
        }
    }
    bool ok = false;
    const double v = s.toDouble(&ok) * scale;
    // Text that fails to parse, or that parses to inf or nan, gives no value.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    int index = 0;
    switch (k.rule) {
    case ValueRule::Linear:
        index = RoundHalfEven((v - k.offset) * k.divide / k.multiply);
        break;
    case ValueRule::FrequencyTable:
        // The frequency and Q rules hand the number to ParseDisplayValue for kind 2 or kind 4 and
        // take its result as the index.
        index = int(ParseDisplayValue(2, v));
        break;
    case ValueRule::QTable:
        index = int(ParseDisplayValue(4, v));
        break;
    case ValueRule::RatioTable:
        // NearestOf always finds an entry for these fixed-size tables, so the dereference has a
        // value.
        index = *NearestOf(kRatioTable, v);
        break;
    case ValueRule::AttackTable:
        index = *NearestOf(kAttackTable, v);
        break;
    default:
        return std::nullopt;
    }
    // Every rule's index is finally bounded by the entry's own range, so the raised max of music
    // slot 92 applies here too.
    if (index < value.min || index > value.max)
        return std::nullopt;
    return index;
}

} // namespace

QString ParameterName(int address, int languageFlag)
{
    // languageFlag 1 picks Chinese and any other value picks English. An unnamed address gives an
    // empty string.
    const Entry* e = Find(address);
    if (!e)
        return {};
    return languageFlag == 1 ? e->zh : e->en;
}

QString ParameterKey(int address)
{
    // Returns an empty string for an address the table doesn't name.
    const Entry* e = Find(address);
    return e ? e->key : QString();
}

std::optional<int> AddressOfKey(const QString& key)
{
    // Matches a key or either name, in any case and spacing, because byKey holds all three
    // normalized. "main l · disco · delay" gives module 9 slot 10, address 9 * 256 + 10 = 2314.
    const Table& t = TheTable();
    const auto it = t.byKey.constFind(Normalized(key));
    if (it == t.byKey.constEnd())
        return std::nullopt;
    return it.value();
}

QString ParameterValueText(int address, int value, int languageFlag)
{
    // An unnamed address shows as the bare number. An out-of-range value shows as "raw N", so a
    // choice is only indexed within 0..N-1; for example, Link value 2 reads "raw 2". Kinds go to
    // FormatValue and choices to their item text in the chosen language.
    const Entry* e = Find(address);
    if (!e)
        return QString::number(value);
    const Value& v = e->value;
    if (value < v.min || value > v.max)
        return (languageFlag == 1 ? QStringLiteral("原始值 ") : QStringLiteral("raw ")) + QString::number(value);
    switch (v.form) {
    case Form::Kind:
        return FormatValue(v.kind, value, v.bandType);
    case Form::Choice: {
        const BilingualName& item = v.items[value];
        return U(languageFlag == 1 ? item.chinese : item.english).trimmed();
    }
    case Form::Number:
        break;
    }
    return QString::number(value);
}

std::optional<int> ParseParameterValue(int address, const QString& text)
{
    // Order matters here. An unnamed address takes whole numbers up to 65535. Choice names are
    // tried before digits, so typing "1" on a kModeNumbers entry matches the item "1" and gives
    // index 0. Digits alone are then a raw value, and only kinds go on to unit parsing.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const bool whole = IsWholeNumber(t);
    const Entry* e = Find(address);
    if (!e) {
        if (whole && t.toInt() <= 65535)
            return t.toInt();
        return std::nullopt;
    }
    const Value& v = e->value;
    auto inRange = [&v](int x) -> std::optional<int> {
        if (x < v.min || x > v.max)
            return std::nullopt;
        return x;
    };
    if (v.form == Form::Choice) {
        const QString typed = Normalized(t);
        for (int i = 0; i < v.count; ++i)
            if (Normalized(U(v.items[i].chinese)) == typed || Normalized(U(v.items[i].english)) == typed)
                return i;
    }
    // Digits typed for a kind entry are a raw value, not a shown one: "120" on a gain field is raw
    // 120, and the number never reaches ParseInUnit.
    if (whole)
        return inRange(t.toInt());
    // Choices and plain numbers accept nothing beyond the cases above.
    if (v.form != Form::Kind)
        return std::nullopt;
    return ParseInUnit(v, t);
}

QString ChannelKey(int module)
{
    // For example, module 13 gives "SurroundL.Disco". Modules without a channel, such as 26, give
    // an empty key.
    const ChannelText ch = ChannelOf(module);
    if (!ch.name.en)
        return {};
    QString key = KeyPart(ch.name.en);
    if (ch.scene >= 0)
        key += u'.' + KeyPart(kScene[size_t(ch.scene)].english);
    return key;
}

QString ChannelName(int module, int languageFlag)
{
    // For example, module 13 in English gives "Surround L · Disco".
    const ChannelText ch = ChannelOf(module);
    if (!ch.name.en)
        return {};
    QString name = U(languageFlag == 1 ? ch.name.zh : ch.name.en);
    if (ch.scene >= 0)
        name += QStringLiteral(" · ")
            + U(languageFlag == 1 ? kScene[size_t(ch.scene)].chinese : kScene[size_t(ch.scene)].english);
    return name;
}

std::optional<int> ChannelModuleOfKey(const QString& key)
{
    // Scans modules 0..30 in order and returns the first whose key or either name matches after
    // normalization. Empty text matches nothing.
    const QString wanted = Normalized(key);
    if (wanted.isEmpty())
        return std::nullopt;
    for (int m = 0; m < kModuleCount; ++m) {
        const QString k = ChannelKey(m);
        if (k.isEmpty())
            continue;
        if (Normalized(k) == wanted || Normalized(ChannelName(m, 0)) == wanted || Normalized(ChannelName(m, 1)) == wanted)
            return m;
        // The bare pair name of an output ("MainL") is its Sing module.
        if (ChannelOf(m).scene == SceneSing && Normalized(KeyPart(ChannelOf(m).name.en)) == wanted)
            return m;
    }
    return std::nullopt;
}

// Every named address, ascending, taken from the built table.
QList<int> NamedAddresses() { return TheTable().addresses; }
