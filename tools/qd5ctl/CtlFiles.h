#pragma once
// The files named on qd5ctl's command line (upload FILE, read --out FILE).
//
// Names are used as the bytes the program received, so a name that is not
// valid UTF-8 still opens; DisplayName() decodes it for messages.  Anything
// that is not a regular file (a FIFO, a device, a folder) is refused before
// a byte is read or written: a FIFO would otherwise block the program in
// open() where neither --timeout nor a signal can end it.

#include <QByteArray>
#include <QString>

// The name for messages (Qt's file-name decoding).
QString DisplayName(const QByteArray& path);

// Reads a regular file.  Opens without blocking, checks the opened file's
// type, then reads at most maxBytes + 1 bytes (so that a caller can tell a
// file that is too long).  False with `error` set otherwise.
bool ReadRegularFile(const QByteArray& path, qint64 maxBytes, QByteArray* out, QString* error);

// Whether `path` can be written as WriteFileAtomically does it: its folder is
// a folder we may create files in, and `path` itself, if it exists, is a
// regular file.  False with `error` set otherwise.
bool CheckWritableTarget(const QByteArray& path, QString* error);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so
// `path` holds either its old content or the whole new one.  An existing
// file keeps its permissions; a new one gets 0666 less the umask.
bool WriteFileAtomically(const QByteArray& path, const QByteArray& bytes, QString* error);
