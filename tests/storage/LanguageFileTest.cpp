/*
 * Tests the one-line language file. Writing stores a single letter followed by CRLF, and reading
 * returns the language only when the first line is exactly one of those letters, otherwise
 * nullopt.
 */
#include "common/Language.h"
#include "storage/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty array means the file could not be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates any earlier content, so each case sees only its own bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(LanguageFile, WritesOneLineAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mod.dat");
    ASSERT_TRUE(WriteLanguageFile(path, LanguageEnglish));
    EXPECT_EQ(readAll(path), "E\r\n");
    EXPECT_EQ(ReadLanguageFile(path), int(LanguageEnglish));
    ASSERT_TRUE(WriteLanguageFile(path, LanguageChinese));
    EXPECT_EQ(readAll(path), "C\r\n");
    EXPECT_EQ(ReadLanguageFile(path), int(LanguageChinese));
}

// Only the first line is read, and its line ending may be LF, CRLF or missing. Lowercase letters,
// whole words, a blank first line, an empty file, a 5000-character line and a missing file all
// give nullopt.
TEST(LanguageFile, OnlyAnExactFirstLineCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mod.dat");
    const std::pair<QByteArray, std::optional<int>> cases[] = {
        {"E\r\nC\r\n", 0},
        {"C", 1},
        {"E\n", 0},
        {"e\r\n", std::nullopt},
        {"English\r\n", std::nullopt},
        {"\r\nE\r\n", std::nullopt},
        {"", std::nullopt},
        {QByteArray(5000, 'C'), std::nullopt},
    };
    for (const auto& [bytes, expected] : cases) {
        writeAll(path, bytes);
        EXPECT_EQ(ReadLanguageFile(path), expected) << bytes.left(20).constData();
    }
    EXPECT_EQ(ReadLanguageFile(dir.filePath("missing.dat")), std::nullopt);
}

// Writing does not create missing parent folders.
TEST(LanguageFile, WriteIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WriteLanguageFile(dir.filePath("no/such/mod.dat"), LanguageChinese));
}
