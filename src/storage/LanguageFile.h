#pragma once
// "mod.dat": the remembered interface language, one line "C" (Chinese) or
// "E" (English) followed by CR LF.  Only the first line counts when read.

#include <QString>

#include <optional>

inline constexpr char kLanguageFileName[] = "mod.dat";

// Replaces the file with the one line for languageFlag (1 "C", 0 "E").
// Returns false when the file cannot be written.
bool WriteLanguageFile(const QString& path, int languageFlag);

// The language of the file's first line: "C" gives 1, "E" gives 0.  No value
// when the file is missing or unreadable or its first line is anything else.
std::optional<int> ReadLanguageFile(const QString& path);
