/*
 * Reads and writes the one-line language file: the write goes through QSaveFile, so the old file
 * stays in place unless commit succeeds, and the read accepts only a first line of exactly C or E.
 */
#include "storage/LanguageFile.h"

#include "common/Language.h"

#include <QFile>
#include <QSaveFile>

bool WriteLanguageFile(const QString& path, int languageFlag)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = languageFlag == LanguageEnglish ? "E\r\n" : "C\r\n";
    if (file.write(line) != line.size())
        return false;
    return file.commit();
}

std::optional<int> ReadLanguageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first line matters; read no more than a few bytes of it.
    QByteArray line = file.readLine(16);
    // Strips CR LF or a lone LF, so either line ending compares equal.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line == "C")
        return int(LanguageChinese);
    if (line == "E")
        return int(LanguageEnglish);
    return std::nullopt;
}
