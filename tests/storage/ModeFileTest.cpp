/*
 * Exercises the mode file format end to end. BuildModePlainLines writes two header lines, one
 * record line per written slot, then a count line and a checksum line. EncodeModeFile scrambles
 * each of those lines and ends it with CR LF. LoadModeBytes decodes and checks the whole file
 * before writing anything into a ParameterStore. Record line i holds an address and a value, each
 * XORed with i, and the checksum is ModeChecksum over the sum of the decoded values. The helpers
 * below build and reseal plain lines by hand, so a test can alter records and still present a file
 * whose count and checksum agree.
 */
#include "storage/LineScramble.h"
#include "storage/ModeFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A store with a distinct value in every slot, over the whole 16-bit range.
ParameterStore patternedStore(int seed)
{
    ParameterStore s;
    for (int m = 0; m < kModuleCount; ++m)
        for (int slot = 0; slot < kSlotsPerModule; ++slot) {
            // v = m*1000 + slot*7 + seed, and every fifth slot stores kMaxModeValue - v instead.
            // This spreads values from near zero to near the top of the range. For example, module
            // 3, slot 5, seed 1 gives v = 3036, which is stored as kMaxModeValue - 3036.
            const int v = m * 1000 + slot * 7 + seed;
            s.set(m, slot, slot % 5 == 0 ? kMaxModeValue - v : v);
        }
    return s;
}

QByteArray toBytes(const QStringList& plainLines)
{
    QByteArray out;
    for (const QString& l : plainLines)
        out += ScrambleLine(l).toLatin1() + "\r\n";
    return out;
}

// Plain record line i for an address and a value.
QString record(int i, int32_t address, int32_t value)
{
    return QString::number(address ^ i) + QLatin1Char(' ') + QString::number(value ^ i);
}

// Recomputes the count and checksum lines after the record lines were edited.
void reseal(QStringList& lines)
{
    // The old count and checksum lines are dropped first, so the sum below sees only header and
    // record lines.
    lines.removeLast();
    lines.removeLast();
    uint32_t sum = 0;
    // Record lines start at index 2. Each value is the second token XORed back with its line
    // index, and the sum wraps as unsigned 32-bit before it goes to ModeChecksum.
    for (qsizetype i = 2; i < lines.size(); ++i)
        sum += uint32_t(SplitBySpace(lines[i]).at(1).toInt() ^ int(i));
    // The count equals the number of lines before it, header included: 2 header lines plus 81
    // hint-EQ records give 83.
    lines << QStringLiteral("Intoal: %1").arg(lines.size());
    lines << QStringLiteral("CCCCK: %1").arg(ModeChecksum(int32_t(sum)));
}

} // namespace

TEST(ModeFile, RecordAndLineCountsOfBothKinds)
{
    // 1636 whole-device records and 81 hint-EQ records, plus two header lines and the count and
    // checksum lines, give 1640 and 85 plain lines. The highest written slot depends on the
    // module: 95 for module 0, 18 for module 26.
    EXPECT_EQ(ModeRecordCount(ModeFileKind::WholeDevice), 1636);
    EXPECT_EQ(ModeRecordCount(ModeFileKind::HintEq), 81);
    ParameterStore s;
    EXPECT_EQ(BuildModePlainLines(ModeFileKind::WholeDevice, s).size(), 1640);
    EXPECT_EQ(BuildModePlainLines(ModeFileKind::HintEq, s).size(), 85);
    EXPECT_EQ(ModeHighestSlot(0), 95);
    EXPECT_EQ(ModeHighestSlot(26), 18);
}

TEST(ModeFile, ChecksumFollowsTheTruncatingRemainder)
{
    // The expected numbers match ((S XOR 65535) + 1) in 32 bits, then a remainder by 256 that
    // keeps the dividend's sign. For example, 100 becomes 65436 with remainder 156, and -5 becomes
    // -65531 with remainder -251.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {100, 156}, {70000, 144}, {-5, -251}, {65535, 1}, {INT32_MAX, 1}, {INT32_MIN, 0},
        {0x7FFF0000, 0}, // (S XOR 65535) + 1 wraps to the lowest 32-bit number
    };
    for (const auto& [sum, expected] : cases)
        EXPECT_EQ(ModeChecksum(sum), expected) << sum;
}

TEST(ModeFile, PlainLayoutOfAWholeDeviceFile)
{
    ParameterStore s;
    // These values sit at the first and last written slots of module 0 and the last written slot
    // of module 26, marking both ends of the record run.
    s.set(0, 0, -3);
    s.set(0, 95, 7);
    s.set(26, 18, 100);
    s.set(0, 96, 5000); // beyond the written slots: not in the file
    const QStringList lines = BuildModePlainLines(ModeFileKind::WholeDevice, s);
    EXPECT_EQ(lines[0], "J3 152");
    EXPECT_EQ(lines[1], "Tarvo 89");
    EXPECT_EQ(lines[2], "2 -1");                      // -3 XOR 2
    EXPECT_EQ(lines[97], record(97, 95, 7));          // last record of module 0
    EXPECT_EQ(lines[98], record(98, 1 * 256, 0));     // module 1 starts at slot 0
    EXPECT_EQ(lines[1637], record(1637, 26 * 256 + 18, 100));
    EXPECT_EQ(lines[1638], "Intoal: 1638");
    // Only the three written values are non-zero, so the sum is -3 + 7 + 100 = 104; slot 96 adds
    // nothing.
    EXPECT_EQ(lines[1639], QStringLiteral("CCCCK: %1").arg(ModeChecksum(-3 + 7 + 100)));
}

TEST(ModeFile, HeaderLinesOfAHintEqFile)
{
    // An empty store sums to 0, which gives checksum 0. The first hint-EQ record is module 22,
    // slot 0.
    const QStringList lines = BuildModePlainLines(ModeFileKind::HintEq, ParameterStore());
    EXPECT_EQ(lines[0], "J3EQ 149");
    EXPECT_EQ(lines[1], "Tarvo 84");
    EXPECT_EQ(lines[2], record(2, 22 * 256, 0));
    EXPECT_EQ(lines[83], "Intoal: 83");
    EXPECT_EQ(lines[84], "CCCCK: 0");
}

TEST(ModeFile, EncodedFileIsHexLinesEachEndingInCrLf)
{
    const QByteArray bytes = EncodeModeFile(ModeFileKind::HintEq, patternedStore(3));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_EQ(lines.size(), 86); // 85 lines and the empty rest after the last LF
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        const QByteArray body = lines[i].chopped(1);
        // Every byte between line endings must be an upper-case hex digit, so no plain text or
        // separator reaches the encoded file.
        for (char c : body)
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << i;
    }
}

TEST(ModeFile, RoundTripRestoresTheAppliedModulesOnly)
{
    struct Case {
        ModeFileKind kind;
        int firstApplied, lastApplied;
    };
    // Whole-device files apply modules 0 to 21 and hint-EQ files apply 22 to 24. The target starts
    // from another seed, so each slot the load writes can be told apart from one it leaves.
    for (const Case c : {Case {ModeFileKind::WholeDevice, 0, 21}, Case {ModeFileKind::HintEq, 22, 24}}) {
        const ParameterStore saved = patternedStore(1);
        ParameterStore target = patternedStore(500);
        const ParameterStore before = target;
        ASSERT_EQ(LoadModeBytes(c.kind, EncodeModeFile(c.kind, saved), target), ModeLoadStatus::Accepted);
        for (int m = 0; m < kModuleCount; ++m) {
            const bool applied = m >= c.firstApplied && m <= c.lastApplied;
            for (int s = 0; s < kSlotsPerModule; ++s) {
                // Slots above ModeHighestSlot(m) are not in the file, so they keep the target's
                // earlier value even inside an applied module.
                const bool inFile = s <= ModeHighestSlot(m);
                const int32_t expected = applied && inFile ? saved.get(m, s) : before.get(m, s);
                ASSERT_EQ(target.get(m, s), expected) << m << "/" << s;
            }
        }
    }
}

TEST(ModeFile, SixteenBitLimitsRoundTrip)
{
    ParameterStore s;
    // kMaxModeValue, 0 and 32768 cover the top, the bottom and a middle point of the range the
    // reader accepts. fill(9) makes a lost write visible.
    s.set(22, 0, kMaxModeValue);
    s.set(23, 4, 0);
    s.set(24, 26, 32768);
    ParameterStore back;
    back.fill(9);
    ASSERT_EQ(LoadModeBytes(ModeFileKind::HintEq, EncodeModeFile(ModeFileKind::HintEq, s), back),
              ModeLoadStatus::Accepted);
    EXPECT_EQ(back.get(22, 0), kMaxModeValue);
    EXPECT_EQ(back.get(23, 4), 0);
    EXPECT_EQ(back.get(24, 26), 32768);
}

// A value no parameter can hold is damage even under a correct checksum: the
// box would keep only its low 16 bits (100000 would become 34464).  The store
// is left as it was.
TEST(ModeFile, ValuesOutsideSixteenBitsMakeTheFileDamaged)
{
    struct Case {
        ModeFileKind kind;
        int address;
        int32_t value;
        ModeLoadStatus expected;
    };
    // The accepted range ends at 65535. One above it, any negative value, and out-of-range values
    // in records the kind does not apply all make the file damaged.
    const Case cases[] = {
        {ModeFileKind::WholeDevice, AddressOf(3, 17), 100000, ModeLoadStatus::Corrupted},
        {ModeFileKind::WholeDevice, AddressOf(3, 17), 65536, ModeLoadStatus::Corrupted},
        {ModeFileKind::WholeDevice, AddressOf(3, 17), -1, ModeLoadStatus::Corrupted},
        {ModeFileKind::WholeDevice, AddressOf(3, 17), INT32_MIN, ModeLoadStatus::Corrupted},
        {ModeFileKind::WholeDevice, AddressOf(3, 17), 65535, ModeLoadStatus::Accepted},
        // Also in a record the kind does not apply (module 25 of a whole-device file).
        {ModeFileKind::WholeDevice, AddressOf(25, 2), 70000, ModeLoadStatus::Corrupted},
        {ModeFileKind::HintEq, AddressOf(23, 5), -3, ModeLoadStatus::Corrupted},
        {ModeFileKind::HintEq, AddressOf(24, 26), 70000, ModeLoadStatus::Corrupted},
        {ModeFileKind::HintEq, AddressOf(24, 26), 0, ModeLoadStatus::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ParameterStore saved;
        saved.set(ModuleOfAddress(c.address), SlotOfAddress(c.address), c.value);
        // The file as a writer would make it: its checksum covers the value.
        const QByteArray bytes = EncodeModeFile(c.kind, saved);
        ParameterStore target = patternedStore(7);
        const ParameterStore before = target;
        EXPECT_EQ(LoadModeBytes(c.kind, bytes, target), c.expected);
        // A refusal abandons the whole load before any write, not just the bad record.
        if (c.expected == ModeLoadStatus::Corrupted) {
            EXPECT_TRUE(target.sameValues(before));
        }
    }
}

TEST(ModeFile, WholeDeviceFileNeverAppliesModules22To26)
{
    ParameterStore saved;
    QStringList lines = BuildModePlainLines(ModeFileKind::WholeDevice, saved);
    // Alter the first record of module 23 (and a module 0 record as a control).
    const int line23 = 2 + 1524 + 27; // 1524 records of modules 0..21, 27 of module 22
    lines[line23] = record(line23, 23 * 256, 77);
    // Checks the index arithmetic: the line just before is module 22's last record, slot 26.
    ASSERT_EQ(lines[line23 - 1], record(line23 - 1, 22 * 256 + 26, 0));
    lines[2] = record(2, 0, 55);
    // Resealing keeps the count and checksum valid, so only the module range can keep the altered
    // value out of the store.
    reseal(lines);

    ParameterStore target;
    ASSERT_EQ(LoadModeBytes(ModeFileKind::WholeDevice, toBytes(lines), target), ModeLoadStatus::Accepted);
    EXPECT_EQ(target.get(0, 0), 55);
    // Module 23 keeps 0 although its record was counted in the checksum.
    EXPECT_EQ(target.get(23, 0), 0);
}

TEST(ModeFile, SwappedRecordLinesDecodeWithTheirNewIndex)
{
    ParameterStore saved;
    saved.set(0, 0, 10);
    saved.set(0, 1, 20);
    QStringList lines = BuildModePlainLines(ModeFileKind::WholeDevice, saved);
    // Swapping lines changes the XOR key each record is read with, so both its address and its
    // value decode differently.
    lines.swapItemsAt(2, 3);

    ParameterStore target;
    target.fill(4);
    const ParameterStore before = target;
    // The sum changes (21 + 11 instead of 10 + 20): refused, nothing applied.
    EXPECT_EQ(LoadModeBytes(ModeFileKind::WholeDevice, toBytes(lines), target), ModeLoadStatus::Corrupted);
    EXPECT_TRUE(target.sameValues(before));

    // With the checksum repaired the swapped lines land elsewhere.
    reseal(lines);
    ASSERT_EQ(LoadModeBytes(ModeFileKind::WholeDevice, toBytes(lines), target), ModeLoadStatus::Accepted);
    EXPECT_EQ(target.get(0, 0), 20 ^ 3 ^ 2);
    EXPECT_EQ(target.get(0, 1), 10 ^ 2 ^ 3);
}

TEST(ModeFile, DamagedFilesLeaveTheStoreUntouched)
{
    const ParameterStore saved = patternedStore(2);
    const QStringList good = BuildModePlainLines(ModeFileKind::WholeDevice, saved);
    const QByteArray goodBytes = toBytes(good);

    struct Case {
        const char* what;
        QByteArray bytes;
        ModeLoadStatus expected;
    };
    // Each edit works on a copy of the good plain lines and is then re-encoded, so the damage sits
    // in the plain text under valid hex.
    auto edited = [&](auto edit) {
        QStringList l = good;
        edit(l);
        return toBytes(l);
    };
    QByteArray nonHex = goodBytes;
    // Puts a non-hex letter at the start of the first line beginning after byte 100, which makes
    // that line unreadable.
    nonHex[int(goodBytes.indexOf('\n', 100)) + 1] = 'Q';
    // A cut at half the size loses the count and checksum lines at the end and may split a line.
    QByteArray truncated = goodBytes.left(goodBytes.size() / 2);

    // A blank-line file or a wrong, malformed or other-kind header gives FormatError. Every other
    // failure gives Corrupted, including an empty or oversized file and a damaged record, count or
    // checksum.
    const Case cases[] = {
        {"deleted record line", edited([](QStringList& l) { l.removeAt(500); }), ModeLoadStatus::Corrupted},
        {"wrong checksum", edited([](QStringList& l) { l.last() = "CCCCK: 999"; }), ModeLoadStatus::Corrupted},
        {"changed value", edited([](QStringList& l) { l[700] = record(700, 3 * 256, 1); }), ModeLoadStatus::Corrupted},
        {"empty file", QByteArray(), ModeLoadStatus::Corrupted},
        {"blank lines", QByteArray("\r\n\r\n\r\n\r\n"), ModeLoadStatus::FormatError},
        {"pair not hexadecimal", nonHex, ModeLoadStatus::Corrupted},
        {"cut in the middle", truncated, ModeLoadStatus::Corrupted},
        {"record token not a number", edited([](QStringList& l) { l[9] = "12 x"; }), ModeLoadStatus::Corrupted},
        {"record token missing", edited([](QStringList& l) { l[9] = "12"; }), ModeLoadStatus::Corrupted},
        {"count without number", edited([](QStringList& l) { l[l.size() - 2] = "Intoal:"; }), ModeLoadStatus::Corrupted},
        {"checksum without number", edited([](QStringList& l) { l.last() = "CCCCK:"; }), ModeLoadStatus::Corrupted},
        {"header only", edited([](QStringList& l) { l = l.mid(0, 2); }), ModeLoadStatus::Corrupted},
        {"header and count only", edited([](QStringList& l) { l = l.mid(0, 3); }), ModeLoadStatus::Corrupted},
        {"wrong model code", edited([](QStringList& l) { l[0] = "J3 153"; }), ModeLoadStatus::FormatError},
        {"wrong brand code", edited([](QStringList& l) { l[1] = "Tarvo 88"; }), ModeLoadStatus::FormatError},
        {"header token missing", edited([](QStringList& l) { l[0] = "J3"; }), ModeLoadStatus::FormatError},
        {"header token not a number", edited([](QStringList& l) { l[1] = "Tarvo x"; }), ModeLoadStatus::FormatError},
        {"hint-EQ header", toBytes(BuildModePlainLines(ModeFileKind::HintEq, saved)), ModeLoadStatus::FormatError},
        {"larger than the bound", QByteArray(kMaxModeFileBytes + 1, '0'), ModeLoadStatus::Corrupted},
    };
    for (const Case& c : cases) {
        ParameterStore target;
        target.fill(-42);
        const ParameterStore before = target;
        EXPECT_EQ(LoadModeBytes(ModeFileKind::WholeDevice, c.bytes, target), c.expected) << c.what;
        // Whatever the status, every value must stay as it was.
        EXPECT_TRUE(target.sameValues(before)) << c.what;
    }
}

TEST(ModeFile, HeaderKeyWordIsNotCompared)
{
    QStringList lines = BuildModePlainLines(ModeFileKind::HintEq, patternedStore(0));
    // Only the numbers after the header words are compared, so the words themselves can be
    // anything.
    lines[0] = "XYZ 149";
    lines[1] = "Other 84";
    ParameterStore target;
    EXPECT_EQ(LoadModeBytes(ModeFileKind::HintEq, toBytes(lines), target), ModeLoadStatus::Accepted);
}

TEST(ModeFile, RecordsWithoutAPlaceInTheStoreAreSkippedButSummed)
{
    // Every record adds to the checksum, but only records whose address names a module and slot
    // inside the kind's range are written.
    QStringList lines = {"J3EQ 149", "Tarvo 84"};
    lines << record(2, 22 * 256 + 3, 11);     // applied
    lines << record(3, 22 * 256 + 200, 12);   // slot above 164
    lines << record(4, -5, 13);               // negative address
    lines << record(5, -22 * 256, 14);        // negative module
    lines << record(6, 25 * 256 + 1, 15);     // outside the hint-EQ range
    lines << record(7, 40 * 256, 16);         // no such module
    lines << record(8, 24 * 256 + 164, 17);   // last slot of the store: applied
    // The count is 9: two header lines and seven records.
    lines << "Intoal: 9" << QStringLiteral("CCCCK: %1").arg(ModeChecksum(11 + 12 + 13 + 14 + 15 + 16 + 17));

    ParameterStore target;
    ASSERT_EQ(LoadModeBytes(ModeFileKind::HintEq, toBytes(lines), target), ModeLoadStatus::Accepted);
    ParameterStore expected;
    expected.set(22, 3, 11);
    expected.set(24, 164, 17);
    EXPECT_TRUE(target.sameValues(expected));
    // The skipped records are not attempted writes either: the store reports no dropped writes.
    EXPECT_EQ(target.droppedWrites(), 0u);
}

TEST(ModeFile, LinesEndingInLfAloneAndALastLineWithoutEndingLoad)
{
    const ParameterStore saved = patternedStore(5);
    QByteArray bytes = EncodeModeFile(ModeFileKind::HintEq, saved);
    // LF-only endings and a last line with no ending must read as the same lines.
    bytes.replace("\r\n", "\n");
    bytes.chop(1);
    ParameterStore target;
    ASSERT_EQ(LoadModeBytes(ModeFileKind::HintEq, bytes, target), ModeLoadStatus::Accepted);
    EXPECT_EQ(target.get(23, 7), saved.get(23, 7));
}

// A hint-EQ file written by hand from the format rules (its plain lines are
// beside it in HandMade.EQdt.txt).  It pins the format: the writer must
// produce it byte for byte from the values it holds.  Two of its records
// carry values no parameter can hold (-3 and 70000), so the reader refuses
// it as damaged; with those two in range it loads.
TEST(ModeFile, HandMadeHintEqFileIsReproducedAndItsOutOfRangeValuesAreDamage)
{
    QFile f(QStringLiteral(QD5_TEST_DATA_DIR "/HandMade.EQdt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QFile plain(QStringLiteral(QD5_TEST_DATA_DIR "/HandMade.EQdt.txt"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // The plain text separates lines with CR LF; empty parts are skipped so the final line ending
    // adds no empty line.
    const QStringList plainLines = QString::fromLatin1(plain.readAll()).split("\r\n", Qt::SkipEmptyParts);

    QStringList decoded;
    // DecodeModeFileLines succeeds on this file even though LoadModeBytes refuses it, so decoding
    // alone does not apply the value range check.
    ASSERT_TRUE(DecodeModeFileLines(bytes, &decoded));
    EXPECT_EQ(decoded, plainLines);

    // The values as written by hand, record by record.
    ParameterStore handMade;
    // Record lines run from index 2 to two before the end. Each token is XORed back with its own
    // index.
    for (int i = 2; i < plainLines.size() - 2; ++i) {
        const QStringList t = plainLines[i].split(' ');
        ASSERT_EQ(t.size(), 2);
        const int address = t[0].toInt() ^ i;
        handMade.set(ModuleOfAddress(address), SlotOfAddress(address), t[1].toInt() ^ i);
    }
    // Record values follow (module*7 + slot*3) % 181, as the checks on modules 22 and 23 below
    // show.
    EXPECT_EQ(handMade.get(22, 1), (22 * 7 + 3) % 181);
    EXPECT_EQ(handMade.get(23, 5), -3);
    EXPECT_EQ(handMade.get(24, 26), 70000);
    // Re-encoding the recovered values must return the file byte for byte, which fixes the
    // writer's layout and scrambling to this data.
    EXPECT_EQ(EncodeModeFile(ModeFileKind::HintEq, handMade), bytes);

    ParameterStore store;
    store.fill(5);
    // The two out-of-range values make the whole file damaged. Nothing is written, so slot (22, 1)
    // keeps the fill value 5.
    EXPECT_EQ(LoadModeBytes(ModeFileKind::HintEq, bytes, store), ModeLoadStatus::Corrupted);
    EXPECT_EQ(store.get(22, 1), 5);

    // With both values inside the range the same layout loads. Module 21 lies outside 22 to 24, so
    // it keeps the fill value 5.
    handMade.set(23, 5, 3);
    handMade.set(24, 26, 7000);
    ASSERT_EQ(LoadModeBytes(ModeFileKind::HintEq, EncodeModeFile(ModeFileKind::HintEq, handMade), store),
              ModeLoadStatus::Accepted);
    EXPECT_EQ(store.get(22, 0), 0);
    EXPECT_EQ(store.get(22, 1), (22 * 7 + 3) % 181);
    EXPECT_EQ(store.get(23, 26), (23 * 7 + 26 * 3) % 181);
    EXPECT_EQ(store.get(24, 26), 7000);
    EXPECT_EQ(store.get(21, 0), 5);
}
