/*
 * Reads filter files after size and type checks, and writes a channel's EQ export. Every failure
 * becomes a message in the requested language, including the file name.
 */
#include "ui/eq/EqFiles.h"

#include "common/BilingualTexts.h"
#include "graph/EqExchange.h"
#include "model/ParameterNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ReadEqFile(const QString& path, int lang, QByteArray* bytes, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    auto fail = [&](const QString& why) {
        *error = Texts::EqFileUnreadable.pick(lang).arg(name, why);
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(lang == LanguageEnglish ? QStringLiteral("no such file") : QStringLiteral("文件不存在"));
    // Only regular files go on, so a folder or a device is refused before any open.
    if (!info.isFile())
        return fail(lang == LanguageEnglish ? QStringLiteral("not a regular file") : QStringLiteral("不是普通文件"));
    if (info.size() > kMaxEqFileBytes)
        return fail(Texts::EqFileTooLong.pick(lang));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    *bytes = file.read(kMaxEqFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes->size() > kMaxEqFileBytes)
        return fail(Texts::EqFileTooLong.pick(lang));
    return true;
}

bool WriteEqExport(const ParameterStore& store, int module, const QString& path, int lang, QString* error)
{
    const std::optional<EqChannelInfo> channel = EqChannelInfoOf(module);
    if (!channel) {
        *error = Texts::EqNoEqOnPage.pick(lang);
        return false;
    }
    // The format follows the path's ending, case-insensitively: "eq.CSV" gives CSV and any other
    // ending gives text.
    const EqExportFormat format =
        path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? EqExportFormat::Csv : EqExportFormat::Text;
    const QByteArray text = ExportEq(store, *channel, format, ChannelKey(module)).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = Texts::EqFileNotSaved.pick(lang).arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}
