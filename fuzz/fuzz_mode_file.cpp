// Feeds arbitrary bytes to the mode-file loader, for both kinds.
//
// The first byte chooses the kind (bit 0) and whether the rest is a stored
// file (bit 1 clear) or plain lines that are scrambled first (bit 1 set), so
// the fuzzer reaches the record, count and checksum checks as easily as the
// decoding.  Checked here: no crash or undefined behaviour, a rejected file
// leaves the store exactly as it was, and nothing outside the store is ever
// written.

#include "storage/LineScramble.h"
#include "storage/ModeFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray scrambledLines(const QByteArray& plain)
{
    QByteArray out;
    for (const QByteArray& line : plain.split('\n'))
        out += ScrambleLine(QString::fromLatin1(line)).toLatin1() + "\r\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > size_t(kMaxModeFileBytes) / 2)
        return 0;
    const ModeFileKind kind = (data[0] & 1) ? ModeFileKind::HintEq : ModeFileKind::WholeDevice;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 2)
        bytes = scrambledLines(bytes);

    ParameterStore store;
    store.fill(0x5A5A5A5A);
    const ParameterStore before = store;
    const ModeLoadStatus status = LoadModeBytes(kind, bytes, store);
    if (status != ModeLoadStatus::Accepted && !store.sameValues(before))
        abort();
    if (store.droppedWrites() != 0)
        abort();
    return 0;
}
