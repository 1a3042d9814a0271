// The parameter names: one name per address in each language and one key,
// no name or key given twice, keys that find their address again, values
// shown in their unit and read back from it.

#include "model/ChannelSelection.h"
#include "model/ModuleLayout.h"
#include "model/ParameterNames.h"
#include "model/ParameterStore.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Walks every named address and checks that its two names and its key are non-empty and unique,
// and that each of them leads back to the address through AddressOfKey.
TEST(ParameterNames, EveryAddressHasOneNameInEachLanguageAndOneKeyNoneShared)
{
    const QList<int> all = NamedAddresses();
    ASSERT_GT(all.size(), 1500);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    QSet<QString> zh, en, keys;
    for (int a : all) {
        // Language 1 gives the Chinese name and language 0 gives the English one, as the case
        // table in the next test confirms.
        const QString z = ParameterName(a, 1), e = ParameterName(a, 0), k = ParameterKey(a);
        ASSERT_FALSE(z.isEmpty()) << a;
        ASSERT_FALSE(e.isEmpty()) << a;
        ASSERT_FALSE(k.isEmpty()) << a;
        EXPECT_FALSE(k.contains(u' ')) << k.toStdString();
        EXPECT_FALSE(zh.contains(z)) << z.toStdString();
        EXPECT_FALSE(en.contains(e)) << e.toStdString();
        // Keys are compared lower-cased, so two keys that differ only in case count as a clash.
        // The upper-cased lookup below confirms that AddressOfKey ignores case.
        EXPECT_FALSE(keys.contains(k.toLower())) << k.toStdString();
        zh.insert(z);
        en.insert(e);
        keys.insert(k.toLower());
        // Every form of the name finds the address again.
        EXPECT_EQ(AddressOfKey(k), a) << k.toStdString();
        EXPECT_EQ(AddressOfKey(k.toUpper()), a) << k.toStdString();
        // Either display name also works as a key, which is why the names must be unique among
        // themselves and not only the keys.
        EXPECT_EQ(AddressOfKey(e), a) << e.toStdString();
        EXPECT_EQ(AddressOfKey(z), a) << z.toStdString();
        // Inside the image and its transferred slots.
        EXPECT_LT(SlotOfAddress(a), SlotCountOf(ModuleOfAddress(a))) << k.toStdString();
    }
    // Module 26, slot 0 has no name, so both the name and the lookup of a made-up key come back
    // empty.
    EXPECT_EQ(ParameterName(26 * 256 + 0, 0), QString());
    EXPECT_EQ(AddressOfKey(QStringLiteral("Music.EQ99.Gain")), std::nullopt);
}

TEST(ParameterNames, NamesAndKeysAsAUserReadsThem)
{
    struct Case {
        int address;
        const char* zh;
        const char* en;
        const char* key;
    };
    // Each row gives the Chinese name, the English name and the key. The parts of a name are
    // joined by " · " and the parts of a key by "." with no spaces. Modules 8 and 9 differ only in
    // their scene part, Sing or Disco.
    const Case cases[] = {
        {0 * 256 + 22, "音乐 · EQ3 · 增益", "Music · EQ3 · Gain", "Music.EQ3.Gain"},
        {8 * 256 + 12, "主输出左 · 唱歌 · 限幅器 · 启动电平", "Main L · Sing · Limiter · Level", "MainL.Sing.Limiter.Level"},
        {9 * 256 + 12, "主输出左 · 热舞 · 限幅器 · 启动电平", "Main L · Disco · Limiter · Level", "MainL.Disco.Limiter.Level"},
        {4 * 256 + 15, "话筒B · EQ1 · 类型", "Mic B · EQ1 · Type", "MicB.EQ1.Type"},
        {2 * 256 + 11, "动态均衡 · 第2段 · 触发", "DEQ · Section 2 · Trigger", "DEQ.Section2.Trigger"},
        {21 * 256 + 33, "高低音 · 音乐中音 · 最大增益", "AUX · Music Mid · Max Lift", "AUX.MusicMid.MaxLift"},
        {19 * 256 + 17, "超低 · 热舞 · 高通 · 频率", "Sub · Disco · HPF · Freq", "Sub.Disco.HPF.Freq"},
        {30 * 256 + 4, "系统 · 键盘锁", "System · Panel Lock", "System.PanelLock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParameterName(c.address, 1), QString::fromUtf8(c.zh));
        EXPECT_EQ(ParameterName(c.address, 0), QString::fromUtf8(c.en));
        EXPECT_EQ(ParameterKey(c.address), QString::fromUtf8(c.key));
    }
    // The right module of a pair keeps no limiter of its own.
    EXPECT_EQ(ParameterKey(10 * 256 + 12), QString());
    EXPECT_EQ(ParameterKey(4 * 256 + 13), QString());
}

TEST(ParameterNames, ChannelKeysRoundTrip)
{
    // Every module that has a channel key must be found again from that key and from its
    // lower-case form. Modules with an empty key are skipped.
    for (int m = 0; m < kModuleCount; ++m) {
        const QString k = ChannelKey(m);
        if (k.isEmpty())
            continue;
        EXPECT_EQ(ChannelModuleOfKey(k), m) << k.toStdString();
        EXPECT_EQ(ChannelModuleOfKey(k.toLower()), m) << k.toStdString();
    }
    EXPECT_EQ(ChannelKey(3), QStringLiteral("MicA"));
    EXPECT_EQ(ChannelKey(11), QStringLiteral("MainR.Disco"));
    // A bare pair name with no scene resolves to the Sing module, 8. Spaces and case are ignored,
    // as "Main L" shows, and "centre.disco" reaches module 17.
    EXPECT_EQ(ChannelModuleOfKey(QStringLiteral("mainl")), 8);  // the bare pair: Sing
    EXPECT_EQ(ChannelModuleOfKey(QStringLiteral("Main L")), 8);
    EXPECT_EQ(ChannelModuleOfKey(QStringLiteral("centre.disco")), 17);
    EXPECT_EQ(ChannelModuleOfKey(QStringLiteral("Nowhere")), std::nullopt);
    EXPECT_EQ(ChannelKey(26), QString());
}

// For each key, a stored value is formatted in English and in Chinese, and both texts must parse
// back to the same stored value. Only named choices such as PEQ and Disco differ between the
// languages; units are shared.
TEST(ParameterNames, ValuesShowInTheirUnitAndReadBack)
{
    struct Case {
        const char* key;
        int value;
        const char* en;
        const char* zh;
    };
    const Case cases[] = {
        {"Music.EQ3.Gain", 142, "4.4dB", "4.4dB"},
        {"Music.EQ3.Freq", 204, "1000Hz", "1000Hz"},
        {"Music.EQ3.Type", 1, "PEQ", "峰值"},
        {"Music.EQ3.Q", 16, "1.00", "1.00"},
        {"MicA.Limiter.Release", 1, "Atk x 4", "Atk x 4"},
        {"MicA.Limiter.Attack", 0, "0.5ms", "0.5ms"},
        {"MainL.Sing.Limiter.Level", 20, "4dBu", "4dBu"},
        {"MainL.Sing.HPF.Type", 3, "12dB Butterworth", "12dB Butterworth"},
        {"Music.Pitch", 4, "-3", "-3"},
        {"Music.Scene", 1, "Disco", "热舞"},
        {"Reverb.Time", 1, "63ms", "63ms"},
        {"Volume.Music.Max", 60, "60", "60"},
        {"System.Mode", 2, "3", "3"},
    };
    for (const Case& c : cases) {
        const auto a = AddressOfKey(QString::fromLatin1(c.key));
        ASSERT_TRUE(a) << c.key;
        EXPECT_EQ(ParameterValueText(*a, c.value, 0), QString::fromUtf8(c.en)) << c.key;
        EXPECT_EQ(ParameterValueText(*a, c.value, 1), QString::fromUtf8(c.zh)) << c.key;
        EXPECT_EQ(ParseParameterValue(*a, QString::fromUtf8(c.en)), c.value) << c.key;
        EXPECT_EQ(ParseParameterValue(*a, QString::fromUtf8(c.zh)), c.value) << c.key;
    }
    // Outside the range: the plain number.
    EXPECT_EQ(ParameterValueText(*AddressOfKey("Music.EQ3.Gain"), 181, 0), QStringLiteral("raw 181"));
    EXPECT_EQ(ParameterValueText(*AddressOfKey("Music.EQ3.ShelfQ"), 30, 1), QStringLiteral("原始值 30"));
}

// Parsing accepts a value with its unit, with or without a space before it, or a bare whole number
// taken as the stored value. It rejects other units, unknown words and anything outside the
// field's range.
TEST(ParameterNames, TypedValues)
{
    struct Case {
        const char* key;
        const char* text;
        std::optional<int> value;
    };
    // Worked example: 4.5 dB is 120 + 4.5 / 0.2 = 142.5 steps and rounds to the even 142, while
    // 4.6 dB gives 143. 1010 Hz still lands on the 1000 Hz entry, 204, as the nearest entry. A
    // shelf Q of 2.0 lies past the shelf limit of 1.60.
    const Case cases[] = {
        {"Music.EQ3.Gain", "4.5dB", 142},     // 142.5 goes to the even neighbour
        {"Music.EQ3.Gain", "4.6 dB", 143},
        {"Music.EQ3.Gain", "-24dB", 0},
        {"Music.EQ3.Gain", "-25dB", std::nullopt},  // below the range
        {"Music.EQ3.Gain", "142", 142},      // a bare whole number is the stored value
        {"Music.EQ3.Gain", "181", std::nullopt},
        {"Music.EQ3.Gain", "4.5ms", std::nullopt},  // another unit
        {"Music.EQ3.Gain", "loud", std::nullopt},
        {"Music.EQ3.Freq", "1.00kHz", 204},
        {"Music.EQ3.Freq", "1010Hz", 204},
        {"Music.EQ3.Q", "1.1", 18},
        {"Music.EQ3.Q", "200.0", std::nullopt},
        {"Music.EQ3.ShelfQ", "1.60", 24},
        {"Music.EQ3.ShelfQ", "2.0", std::nullopt},
        {"Music.EQ3.Type", "hseq", 3},
        {"Music.EQ3.Type", "4", std::nullopt},
        {"Music.Pitch", "-7", 0},
        {"Music.Pitch", "7", 7},             // bare: the stored value
        {"MicA.Limiter.Release", "x 8", 3},
        {"MicA.Limiter.Ratio", "4.1", 10},   // nearest entry
        {"Sub.Sing.HPF.Freq", "20000Hz", std::nullopt},  // the sub's crossovers end at 142
        {"Music.LinK", "on", 1},
        {"Echo A.Delay", "100ms", 50},
        {"System.HintMode", "16", 15},
        {"Volume.Mic.Normal", "81", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto a = AddressOfKey(QString::fromUtf8(c.key));
        ASSERT_TRUE(a) << c.key;
        EXPECT_EQ(ParseParameterValue(*a, QString::fromUtf8(c.text)), c.value) << c.key << " " << c.text;
    }
    // An address without a name takes whole numbers only.
    EXPECT_EQ(ParseParameterValue(0 * 256 + 1, QStringLiteral("12")), 12);
    EXPECT_EQ(ParseParameterValue(0 * 256 + 1, QStringLiteral("1.5")), std::nullopt);
}

// Each template address a panel control stands for has a name for every
// channel it can stand for.
TEST(ParameterNames, TemplateFieldsAreNamedForEveryChannel)
{
    ChannelSelection sel;
    // Each mic template slot, sampled at 0, 5, 20 and 114, is mapped for both mic modules, 3 and
    // 4.
    for (int mic : {3, 4}) {
        sel.ActiveMicModule = mic;
        for (int s : {0, 5, 20, 114})
            EXPECT_FALSE(ParameterKey(MapToActiveChannel(sel, 3 * 256 + s)).isEmpty()) << mic << ":" << s;
    }
    // Every output module from 8 to 19 is tried in both scenes against template module 8's level,
    // limiter, filter and EQ slots.
    for (int out = 8; out <= 19; ++out)
        for (int scene : {0, 1}) {
            sel.ActiveOutputModule = out;
            sel.OutputScene = scene;
            for (int s : {0, 10, 11, 12, 15, 17, 70})
                EXPECT_FALSE(ParameterKey(MapToActiveChannel(sel, 8 * 256 + s)).isEmpty()) << out << ":" << s;
            // Level slots 10 and 11 on the right-hand templates, modules 10 and 14, must also
            // resolve to a named address for every output selection.
            for (int s : {10, 11})
                for (int right : {10, 14})
                    EXPECT_FALSE(ParameterKey(MapToActiveChannel(sel, right * 256 + s)).isEmpty());
        }
}

} // namespace
