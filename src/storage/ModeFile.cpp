/*
 * Builds and reads the two mode-file formats as text lines. The writer walks every slot of the
 * kind's written modules, XOR-masks each address and value with the record's line index, and ends
 * with a line count and a checksum; EncodeModeFile then scrambles those lines into CR LF bytes.
 * LoadModeBytes runs the reverse path: size cap, DecodeModeFileLines, CheckModeHeader, then
 * ApplyModeRecords, which checks every record and the checksum before it touches the store. Writer
 * and reader must agree on the mask (the line index), the wrapping 32-bit sum and ModeChecksum, or
 * a file the program saved would load as corrupted.
 */
#include "storage/ModeFile.h"

#include "model/ModuleLayout.h"
#include "storage/LineScramble.h"

#include <optional>
#include <vector>

namespace {

// The key word carries its own trailing space, so the masked model number is token 1 of the line,
// which is the token CheckModeHeader reads back.
QString headerLine0(const ModeFileKindInfo& info)
{
    return QString::fromLatin1(info.keyWord) + QString::number(ModelCode ^ info.headerMask);
}

// The space after the brand word likewise puts the masked number at token 1.
QString headerLine1(const ModeFileKindInfo& info)
{
    return QStringLiteral("Tarvo ") + QString::number(BrandCode ^ info.headerMask);
}

// Token 1 of a line as a number; none when the token is missing or no number.
std::optional<int32_t> secondNumber(const QString& line)
{
    const QStringList tokens = SplitBySpace(line);
    if (tokens.size() < 2)
        return std::nullopt;
    return ParseInt32(tokens.at(1));
}

} // namespace

int ModeHighestSlot(int module)
{
    return SlotCountOf(module);
}

// Counts slots 0..ModeHighestSlot(m) inclusive for each written module, so a module whose highest
// slot is 4 adds five records.
int ModeRecordCount(ModeFileKind kind)
{
    const ModeFileKindInfo& info = InfoOf(kind);
    int n = 0;
    for (int m = info.firstWrittenModule; m <= info.lastWrittenModule; ++m)
        n += ModeHighestSlot(m) + 1;
    return n;
}

int32_t ModeChecksum(int32_t sum)
{
    // Wrapping arithmetic on the 32-bit pattern, then a truncating remainder.
    const int32_t flipped = int32_t(uint32_t(sum) ^ 65535u);
    // Example: a sum of 10 gives 10 XOR 65535 = 65525, plus one is 65526, and 65526 % 256 = 246.
    // Only the low 16 bits are flipped, so any higher bits of a large sum pass through unchanged.
    const int32_t plusOne = int32_t(uint32_t(flipped) + 1u);
    return plusOne % 256;
}

QStringList BuildModePlainLines(ModeFileKind kind, const ParameterStore& store)
{
    const ModeFileKindInfo& info = InfoOf(kind);
    QStringList lines;
    // Room for two header lines, the records, and the count and checksum lines.
    lines.reserve(ModeRecordCount(kind) + 4);
    lines << headerLine0(info) << headerLine1(info);

    int32_t c = 1;
    uint32_t sum = 0;
    for (int m = info.firstWrittenModule; m <= info.lastWrittenModule; ++m) {
        for (int s = 0; s <= ModeHighestSlot(m); ++s) {
            ++c;
            const int32_t value = store.get(m, s);
            const int32_t mask = RecordMask(c);
            lines << QString::number(AddressOf(m, s) ^ mask) + QLatin1Char(' ')
                    + QString::number(value ^ mask);
            // The unmasked value is summed. The unsigned sum wraps at 2^32 and is reinterpreted as
            // int32_t, the same bit pattern the reader builds.
            sum += uint32_t(value);
        }
    }
    // After the last record c becomes N+2: the number of lines before the count line, which is
    // also that line's own index.
    ++c;
    lines << QStringLiteral("Intoal: ") + QString::number(c);
    lines << QStringLiteral("CCCCK: ") + QString::number(ModeChecksum(int32_t(sum)));
    return lines;
}

QByteArray EncodeModeFile(ModeFileKind kind, const ParameterStore& store)
{
    QByteArray out;
    for (const QString& line : BuildModePlainLines(kind, store)) {
        out += ScrambleLine(line).toLatin1();
        // Every line, the last one included, ends in CR LF.
        out += "\r\n";
    }
    return out;
}

bool DecodeModeFileLines(const QByteArray& bytes, QStringList* plainLines)
{
    plainLines->clear();
    qsizetype start = 0;
    // Empty input yields no lines and true; LoadModeBytes then rejects it for having fewer than
    // two lines.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A file ending in a line break produces no empty extra line, because next then equals
        // bytes.size() and the loop stops. This keeps the count and checksum lines as the final
        // two.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        // Only one CR right before the LF is dropped; a CR anywhere else stays in the line.
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        const QString stored = QString::fromLatin1(bytes.constData() + start, stop - start);
        std::optional<QString> plain = UnscrambleLine(stored);
        if (!plain) {
            // One bad line discards every line decoded so far.
            plainLines->clear();
            return false;
        }
        plainLines->append(*plain);
        start = next;
    }
    return true;
}

bool CheckModeHeader(ModeFileKind kind, const QStringList& plainLines)
{
    if (plainLines.size() < 2)
        return false;
    const ModeFileKindInfo& info = InfoOf(kind);
    const std::optional<int32_t> model = secondNumber(plainLines.at(0));
    const std::optional<int32_t> brand = secondNumber(plainLines.at(1));
    return model && brand && (*model ^ info.headerMask) == ModelCode
        && (*brand ^ info.headerMask) == BrandCode;
}

ModeLoadStatus ApplyModeRecords(ModeFileKind kind, const QStringList& plainLines, ParameterStore& store)
{
    // Header, count line and checksum line: at least four lines.
    if (plainLines.size() < 4)
        return ModeLoadStatus::Corrupted;
    // With N records, last is N+3, so the count line at last-1 must say N+2, which is last-1. Any
    // extra or missing record line breaks that equality.
    const qsizetype last = plainLines.size() - 1;
    const std::optional<int32_t> count = secondNumber(plainLines.at(last - 1));
    const std::optional<int32_t> checksum = secondNumber(plainLines.at(last));
    if (!count || !checksum || *count != last - 1)
        return ModeLoadStatus::Corrupted;

    struct Record {
        int module;
        int slot;
        int32_t value;
    };
    const ModeFileKindInfo& info = InfoOf(kind);
    std::vector<Record> accepted;
    accepted.reserve(size_t(last));
    uint32_t sum = 0;
    for (qsizetype i = 2; i <= last - 2; ++i) {
        const QStringList tokens = SplitBySpace(plainLines.at(i));
        if (tokens.size() < 2)
            return ModeLoadStatus::Corrupted;
        const std::optional<int32_t> a = ParseInt32(tokens.at(0));
        const std::optional<int32_t> b = ParseInt32(tokens.at(1));
        if (!a || !b)
            return ModeLoadStatus::Corrupted;
        const int32_t mask = RecordMask(int(i));
        const int32_t address = *a ^ mask;
        const int32_t value = *b ^ mask;
        if (value < 0 || value > kMaxModeValue)
            return ModeLoadStatus::Corrupted;  // no parameter holds it
        // The value is summed before its address is checked, so skipped records still count toward
        // the checksum.
        sum += uint32_t(value);
        // Truncating division: a negative address gives a negative module or
        // slot, which has no place in the store.
        const int module = ModuleOfAddress(address);
        const int slot = SlotOfAddress(address);
        // Records outside the applied range, such as modules 22..26 in a whole-device file, are
        // dropped without error.
        if (module >= info.firstAppliedModule && module <= info.lastAppliedModule
            && IsStoreSlot(module, slot))
            accepted.push_back({module, slot, value});
    }
    if (ModeChecksum(int32_t(sum)) != *checksum)
        return ModeLoadStatus::Corrupted;

    // Only here, with every record and the checksum verified, is the store changed; every earlier
    // return leaves it as it was.
    for (const Record& r : accepted)
        store.set(r.module, r.slot, r.value);
    return ModeLoadStatus::Accepted;
}

ModeLoadStatus LoadModeBytes(ModeFileKind kind, const QByteArray& bytes, ParameterStore& store)
{
    // The size cap is checked before any decoding.
    if (bytes.size() > kMaxModeFileBytes)
        return ModeLoadStatus::Corrupted;
    QStringList lines;
    if (!DecodeModeFileLines(bytes, &lines) || lines.size() < 2)
        return ModeLoadStatus::Corrupted;
    // Decode and line-count failures report Corrupted; only a readable but wrong header reports
    // FormatError.
    if (!CheckModeHeader(kind, lines))
        return ModeLoadStatus::FormatError;
    return ApplyModeRecords(kind, lines, store);
}
