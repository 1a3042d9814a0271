// qd5ctl speaking in parameter names against the emulated box: get and set
// by name with values in their unit, the names list and its round trip
// with M:S, diff of the box against a mode file, --version.

#include "LiveRig.h"

#include "model/ParameterNames.h"
#include "storage/ModeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using live::Box;
using live::ctl;
using live::CtlRun;

// Each line of the names list holds four tab-separated fields: the key, its M:S address,
// ParameterName with 1 and ParameterName with 0. Parsing the key must give the same slot as
// parsing the M:S field.
TEST(CtlNames, EveryListedNameRoundTripsWithItsAddress)
{
    // With an empty pattern every named address is listed, one line each, so the count must equal
    // NamedAddresses().
    const QStringList lines = NameLines(QString());
    ASSERT_EQ(lines.size(), NamedAddresses().size());
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        bool keyed = false;
        // keyed is set when the text was taken as a name key rather than as an M:S address.
        const int byKey = ParseParameterAddress(f[0], &keyed);
        EXPECT_TRUE(keyed);
        EXPECT_EQ(byKey, ParseAddress(f[1])) << line.toStdString();
        // A lower-cased key resolves to the same slot, so key matching ignores case.
        EXPECT_EQ(ParseParameterAddress(f[0].toLower()), byKey);
        EXPECT_EQ(ParameterName(byKey, 1), f[2]);
        EXPECT_EQ(ParameterName(byKey, 0), f[3]);
    }
    // Patterns: a substring of key or names, or a wildcard over the key.
    struct Case {
        const char* pattern;
        int count;
    };
    // "Music.EQ3." also occurs inside the HintMusic keys, which is why its count is 10. The
    // lower-case wildcard matches keys regardless of case, and the third pattern is a substring of
    // the names in field 2.
    const Case cases[] = {
        {"Music.EQ3.", 10 /* and HintMusic */}, {"music.eq*.gain", 15}, {"限幅器 · 启动电平", 10}, {"*.Limiter.Level", 10},
        {"nothing-like-this", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameLines(QString::fromUtf8(c.pattern)).size(), c.count) << c.pattern;
}

// Each case runs through ctl, which returns ExitBadInput and the parser's error without starting a
// client when the arguments do not parse. So only the diff case, whose error must name the missing
// file and which exits 2, gets as far as the client.
TEST(CtlNames, CommandLineWithoutABox)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* out;  // start of the output
        const char* err;
    };
    const Case cases[] = {
        {{"names", "MicB.EQ20.Gain"}, 0, "MicB.EQ20.Gain\t4:112\t话筒B · EQ20 · 增益\tMic B · EQ20 · Gain\n", ""},
        {{"names", "no-such-name"}, 1, "", "no parameter name matches"},
        {{"set", "Music.EQ3.Gain", "4.5ms"}, ExitBadInput, "", "bad value \"4.5ms\" for Music.EQ3.Gain"},
        {{"set", "Music.EQ3.Gain", "13dB"}, ExitBadInput, "", "bad value"},
        {{"get", "Music.EQ33.Gain"}, ExitBadInput, "", "bad address"},
        {{"--tcp", "127.0.0.1:1", "diff", "/nonexistent/x.Nddt"}, 2, "", "x.Nddt"},
    };
    for (const Case& c : cases) {
        const CtlRun r = ctl(c.args);
        const QString what = c.args.join(' ');
        EXPECT_EQ(r.exitCode, c.exitCode) << what.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << what.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what.toStdString() << r.err.toStdString();
    }
    // A bad diff command line exits 2 like diff(1); other commands' 4.
    struct ParseCase {
        QStringList args;
        int exitCode;
        const char* err;
    };
    // These cases are checked on the parser alone, so the exit code and error come from the
    // CtlParseResult without any run.
    const ParseCase parseCases[] = {
        {{"diff"}, 2, "diff wants one file"},
        {{"diff", "a.Nddt", "b.Nddt"}, 2, "diff wants one file"},
        {{"diff", "x.txt"}, 2, ".Nddt or .EQdt"},
        {{"names", "a", "b"}, ExitBadInput, "at most one PATTERN"},
    };
    for (const ParseCase& c : parseCases) {
        const CtlParseResult p = ParseCtlArguments(c.args);
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.err))) << p.error.toStdString();
    }
    // The version text begins with the program's name.
    EXPECT_TRUE(CtlVersionText().startsWith("qd5ctl "));
    // --version is an answer of the parser, before any link.
    const CtlParseResult p = ParseCtlArguments({"--version"});
    ASSERT_TRUE(p.options);
    EXPECT_TRUE(p.options->version);
    // A bad diff command line exits 2 like diff(1).
    EXPECT_EQ(ParseCtlArguments({"diff", "a", "b"}).exitCode, 2);
}

TEST(CtlNames, SetAndGetByNameInTheParametersUnit)
{
    Box box;
    ASSERT_TRUE(box.ok());
    const QStringList link {"--tcp", box.tcp()};
    CtlRun r = ctl(link + QStringList {"set", "Music.EQ3.Gain", "4.5dB", "mica.eq1.type", "LSEQ", "3:17", "99",
                                       "MainL.Disco.Limiter.Level", "-6dBu"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Music.EQ3.Gain 142 4.4dB\nMicA.EQ1.Type 2 LSEQ\n3:17 99\nMainL.Disco.Limiter.Level 10 -6dBu\n");
    // The named slots are Music.EQ3.Gain at 0:22, MicA.EQ1.Type at 3:15 and
    // MainL.Disco.Limiter.Level at 9:12.
    EXPECT_EQ(box.box().image().get(0, 22), 142);
    EXPECT_EQ(box.box().image().get(3, 15), 2);
    EXPECT_EQ(box.box().image().get(9, 12), 10);
    // Asking by lower-case name and by M:S reaches the same slot and shows the same raw 142.
    r = ctl(link + QStringList {"get", "music.eq3.gain", "0:22", "MicA.EQ1.Type"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Music.EQ3.Gain 142 4.4dB\n0:22 142\nMicA.EQ1.Type 2 LSEQ\n");
}

// Encodes the image as a mode file of the given kind; the QFile closes when it goes out of scope.
void WriteImage(const QString& path, ModeFileKind kind, const ParameterStore& image)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(EncodeModeFile(kind, image));
}

// Uses EXPECT rather than ASSERT, so a failed open or load is recorded and the image is still
// returned.
ParameterStore ReadImage(const QString& path, ModeFileKind kind)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    ParameterStore image;
    EXPECT_EQ(LoadModeBytes(kind, f.readAll(), image), ModeLoadStatus::Accepted);
    return image;
}

// diff exits 0 when the file equals the box, 1 when they differ and 2 on trouble. Each differing
// slot is one line: key or M:S, then the box's value and the file's value, each as text with the
// raw value in brackets.
TEST(CtlNames, DiffListsExactlyWhatDiffersFromTheBox)
{
    Box box;
    ASSERT_TRUE(box.ok());
    QTemporaryDir dir;
    const QStringList link {"--tcp", box.tcp()};
    const QString same = dir.filePath("same.Nddt");
    CtlRun r = ctl(link + QStringList {"read", "--out", same});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // A file equal to the box lists nothing.
    r = ctl(link + QStringList {"diff", same});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");

    // Two named parameters and one slot without a name differ; a change in
    // the hint modules, which a .Nddt file does not load, does not count.
    ParameterStore image = ReadImage(same, ModeFileKind::WholeDevice);
    // Raw 150 is shown as 6.0dB, just as 142 is shown as 4.4dB.
    image.set(0, 22, 150);   // Music.EQ3.Gain: 6.0dB
    image.set(8, 12, 20);    // MainL.Sing.Limiter.Level: 4dBu
    // Adding one to the value read from the box guarantees a difference. 0:1 has no name, so its
    // line begins with the M:S address.
    image.set(0, 1, image.get(0, 1) + 1);
    image.set(22, 3, image.get(22, 3) + 1);
    const QString changed = dir.filePath("changed.Nddt");
    WriteImage(changed, ModeFileKind::WholeDevice, image);
    r = ctl(link + QStringList {"diff", changed});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("0:1\t")) << lines[0].toStdString();
    // ParameterValueText takes the address as M*256+S: 0:22 gives 22, and 22:3 gives 22*256+3 =
    // 5635.
    const int boxGain = box.box().image().get(0, 22);
    EXPECT_EQ(lines[1], QStringLiteral("Music.EQ3.Gain\t%1 (%2)\t6.0dB (150)")
                            .arg(ParameterValueText(22, boxGain, 0)).arg(boxGain));
    EXPECT_TRUE(lines[2].startsWith("MainL.Sing.Limiter.Level\t")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("\t4dBu (20)")) << lines[2].toStdString();

    // A hint-EQ file compares the hint modules only.
    const QString hint = dir.filePath("hint.EQdt");
    // With the .EQdt name, read writes the hint-EQ kind, which ReadImage then loads as HintEq.
    r = ctl(link + QStringList {"read", "--out", hint});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    image = ReadImage(hint, ModeFileKind::HintEq);
    // 0:22 is not part of a hint-EQ file, so the only difference listed is 22:3, named
    // HintMusic.EQ1.Gain.
    image.set(0, 22, 150);  // not in a hint-EQ file
    image.set(22, 3, image.get(22, 3) + 1);
    WriteImage(hint, ModeFileKind::HintEq, image);
    r = ctl(link + QStringList {"diff", hint});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("HintMusic.EQ1.Gain\t%1\t%2\n")
                         .arg(QStringLiteral("%1 (%2)").arg(ParameterValueText(22 * 256 + 3, box.box().image().get(22, 3), 0)).arg(box.box().image().get(22, 3)),
                              QStringLiteral("%1 (%2)").arg(ParameterValueText(22 * 256 + 3, image.get(22, 3), 0)).arg(image.get(22, 3))));

    // A damaged file and a box that is not there are trouble: 2.
    QFile damaged(dir.filePath("damaged.Nddt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Content that does not load as a mode file makes diff exit 2.
    damaged.write("not a mode file\r\n");
    damaged.close();
    r = ctl(link + QStringList {"diff", damaged.fileName()});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EmulatedBox::Faults silent;
    silent.silent = true;
    // A silent box makes diff exit 2 with "box not found", even though the file itself loads.
    Box away(silent);
    ASSERT_TRUE(away.ok());
    r = ctl(QStringList {"--tcp", away.tcp(), "diff", same});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("box not found")) << r.err.toStdString();
}

} // namespace

namespace {

// eq export and import through qd5ctl's dispatcher, against the box.
TEST(CtlNames, EqExportAndImportByChannelName)
{
    Box box;
    ASSERT_TRUE(box.ok());
    QTemporaryDir dir;
    const QStringList link {"--tcp", box.tcp()};
    const QString exported = dir.filePath("mica.txt");
    // The channel is given in lower case, as names match regardless of case.
    CtlRun r = ctl(link + QStringList {"eq", "export", "mica", exported});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(exported));

    const QString asked = dir.filePath("asked.txt");
    QFile f(asked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One filter line: a peaking filter at 1000 Hz, 3.0 dB, Q 1.41.
    f.write("Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 1.41\n");
    f.close();
    r = ctl(link + QStringList {"eq", "import", "MicA", asked, "--dry-run"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 135 is the raw gain that this import stores in 3:17, so the dry run must leave that slot
    // unchanged.
    EXPECT_NE(box.box().image().get(3, 17), 135);  // a dry run sends nothing
    r = ctl(link + QStringList {"eq", "import", "MicA", asked});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The filter line becomes type 1 in 3:15, raw 204 in 3:16 and raw 135 in 3:17.
    EXPECT_EQ(box.box().image().get(3, 15), 1);    // MicA.EQ1.Type: PEQ
    EXPECT_EQ(box.box().image().get(3, 16), 204);  // 1000Hz
    EXPECT_EQ(box.box().image().get(3, 17), 135);  // 3.0dB
}

} // namespace
