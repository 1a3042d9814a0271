#pragma once
// The two mode-file formats, as pure functions over lines and bytes.
//
// A ".Nddt" file holds modules 0..26 of the ParameterStore (modules 0..21
// are applied on load), an ".EQdt" file the three hint EQ modules 22..24.
// Plain layout of a file with N records, line index i from 0:
//
//   0          key word + (ModelCode XOR mask)     "J3 152" / "J3EQ 149"
//   1          "Tarvo " + (BrandCode XOR mask)     "Tarvo 89" / "Tarvo 84"
//   2 .. N+1   ((module*256 + slot) XOR i) + " " + (value XOR i)
//   N+2        "Intoal: " + (N + 2)                lines before this one
//   N+3        "CCCCK: " + ModeChecksum(sum of all values)
//
// Each module m contributes the slots 0..SlotCountOf(m) (one more than a
// bulk transfer moves).  Every line is scrambled (ScrambleLine) and ends in
// CR LF; the file is 8-bit text without a byte order mark.
//
// Loading checks everything (every pair, header, count, every record,
// checksum) before a single value is written, so a rejected file never
// changes the store.  Records whose module lies outside the kind's applied
// range, or whose module/slot has no place in the store, are skipped (but
// still summed).  A record value outside 0..65535 fits no parameter (the box
// takes 16 bits) and makes the file damaged, whatever its checksum says.

#include "model/ParameterStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

enum class ModeFileKind : int {
    WholeDevice = 0, // ".Nddt"
    HintEq = 1,      // ".EQdt"
};

inline constexpr int ModelCode = 192;
inline constexpr int BrandCode = 1;

// What a loaded file asks to be written to the box.
enum class ModeUpload {
    WholeDevice,  // every module
    HintEq,       // the hint EQ modules 22..24
};

struct ModeFileKindInfo {
    const char* extension;   // with the dot
    const char* folderName;  // under the mode directory
    const char* keyWord;     // first header token, with its trailing space
    int headerMask;
    int firstWrittenModule;
    int lastWrittenModule;
    int firstAppliedModule;
    int lastAppliedModule;
    ModeUpload upload;       // what goes to the box after a good load
};

// clang-format off
inline constexpr ModeFileKindInfo kModeFileKinds[2] = {
    {".Nddt", "KxMode",   "J3 ",   0x58, 0, 26,  0, 21, ModeUpload::WholeDevice},
    {".EQdt", "HintMode", "J3EQ ", 0x55, 22, 24, 22, 24, ModeUpload::HintEq},
};
// clang-format on

inline const ModeFileKindInfo& InfoOf(ModeFileKind kind) { return kModeFileKinds[int(kind) == 1 ? 1 : 0]; }
inline QString ModeExtension(ModeFileKind kind) { return QString::fromLatin1(InfoOf(kind).extension); }

// Highest slot written for a module (records per module = this + 1).
int ModeHighestSlot(int module);
// Number of records of a file of this kind (1636 / 81).
int ModeRecordCount(ModeFileKind kind);

// The XOR mask of a record line: its own 0-based line index.
constexpr int32_t RecordMask(int lineIndex) { return lineIndex; }

// ((S XOR 65535) + 1) rem 256 on wrapping 32-bit numbers; the remainder
// takes the sign of the dividend (S = -5 gives -251).
int32_t ModeChecksum(int32_t sum);

// The plain (unscrambled) lines of a file holding the store's values.
QStringList BuildModePlainLines(ModeFileKind kind, const ParameterStore& store);
// The bytes of a file: every plain line scrambled, each followed by CR LF.
QByteArray EncodeModeFile(ModeFileKind kind, const ParameterStore& store);

enum class ModeLoadStatus {
    Accepted,
    FormatError, // header numbers wrong or unreadable ("文件格式错误!")
    Corrupted,   // anything else that keeps the file from loading ("数据文件损坏!")
};

// Splits file bytes into lines (LF or CR LF ends a line; a last line
// without an ending counts) and unscrambles each.  Fails (false) when a
// line holds a pair that is not hexadecimal.
bool DecodeModeFileLines(const QByteArray& bytes, QStringList* plainLines);

// Checks the two header lines: token 1 of line 0 XOR mask must be
// ModelCode, token 1 of line 1 XOR mask BrandCode.  The key words are not
// compared.  A missing line or token, or a token that is no number, is a
// wrong header too.
bool CheckModeHeader(ModeFileKind kind, const QStringList& plainLines);

// Checks the count line, every record (values 0..kMaxModeValue) and the
// checksum of all plain lines; only when all of it holds are the records of
// the kind's applied range written into the store.  Returns Accepted or Corrupted; the store is
// left as it was unless Accepted.
ModeLoadStatus ApplyModeRecords(ModeFileKind kind, const QStringList& plainLines, ParameterStore& store);

// The whole load of a file's bytes: decode, header, records.  Files longer
// than kMaxModeFileBytes are refused as corrupted.
ModeLoadStatus LoadModeBytes(ModeFileKind kind, const QByteArray& bytes, ParameterStore& store);

// The largest value a record may carry: parameters are 16 bits on the wire.
inline constexpr int32_t kMaxModeValue = 65535;

// Far above the largest real file (a ".Nddt" file is under 80 KB).
inline constexpr qint64 kMaxModeFileBytes = 1024 * 1024;
