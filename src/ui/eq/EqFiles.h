#pragma once
// Reading a filter file and writing a channel's EQ to one, with the reason
// in the language given when it does not work.

#include "model/ParameterStore.h"

#include <QByteArray>
#include <QString>

// A filter file is a few kilobytes; anything past this is no filter file.
inline constexpr qint64 kMaxEqFileBytes = 1 << 20;

// Reads a regular file of at most kMaxEqFileBytes.  A missing file, a
// folder, a device or a pipe (which could block), a file that cannot be read
// or one that is too long: false and why in `error`.
bool ReadEqFile(const QString& path, int languageFlag, QByteArray* bytes, QString* error);

// Writes the EQ of `module` (text, or CSV when the name ends in ".csv") to
// `path`, all or nothing.
bool WriteEqExport(const ParameterStore& store, int module, const QString& path, int languageFlag,
                   QString* error);
