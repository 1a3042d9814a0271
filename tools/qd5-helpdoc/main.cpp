// qd5-helpdoc: turns the user's guide (Markdown, one file per language) into
// one PDF with Qt's own text engine.  Runs at build time on the offscreen
// platform, so it needs no display; QtGui only.
//
//   qd5-helpdoc --out qd5_help.pdf [--title TEXT] guide.zh.md guide.en.md
//
// Each guide starts on a new page.  Relative image links are resolved from
// the folder of the guide that names them and scaled to the text width.
// Chinese text needs a CJK font (Noto Sans CJK from fonts-noto-cjk); without
// one the PDF is still written and a warning is printed.

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kBodyPointSize = 10.0;

QString PickFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK SC", "Noto Sans CJK", "Noto Sans SC", "WenQuanYi Micro Hei",
                             "Droid Sans Fallback"}) {
        const QString n = QString::fromLatin1(name);
        if (families.contains(n))
            return n;
    }
    std::fprintf(stderr, "qd5-helpdoc: warning: no CJK font found, Chinese text may not show\n");
    return QString();
}

// Tables from Markdown come without rules; give them thin ones and some air.
void StyleTables(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(2);  // device pixels at 300 dpi
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderBrush(QColor(140, 140, 140));
            f.setBorderCollapse(true);
            f.setCellPadding(3);
            f.setCellSpacing(0);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(f);
        }
        StyleTables(child);
    }
}

// Code blocks (the Markdown reader marks them with a language property) on
// a light grey ground.
void ShadeCodeBlocks(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (!bf.hasProperty(QTextFormat::BlockCodeLanguage) && !bf.hasProperty(QTextFormat::BlockCodeFence))
            continue;
        QTextBlockFormat f;
        f.setBackground(QColor(238, 238, 238));
        f.setLeftMargin(8);
        QTextCursor(b).mergeBlockFormat(f);
    }
}

// Pictures are scaled down to the width of the text.
void FitImages(QTextDocument& doc, double width)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !frag.charFormat().isImageFormat())
                continue;
            QTextImageFormat f = frag.charFormat().toImageFormat();
            const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
            const QImage img = res.value<QImage>();
            if (img.isNull() || img.width() <= 0)
                continue;
            const double w = std::min(width, double(img.width()));
            f.setWidth(w);
            f.setHeight(w * img.height() / img.width());
            QTextCursor c(&doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
}

// Loads one guide into its own document, with its folder as the base of
// relative links, so that its pictures are found.
std::unique_ptr<QTextDocument> LoadGuide(const QString& path, const QFont& font, double textWidth)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qd5-helpdoc: cannot read %s\n", qPrintable(path));
        return nullptr;
    }
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font);
    doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
    doc->setMarkdown(QString::fromUtf8(file.readAll()));
    FitImages(*doc, textWidth);
    return doc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qd5-helpdoc"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the user's guide as one PDF."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PDF to write."), QStringLiteral("FILE"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Title of the PDF."), QStringLiteral("TEXT"),
                                   QStringLiteral("QD5 Editor"));
    parser.addOptions({out, title});
    parser.addPositionalArgument(QStringLiteral("guide.md"), QStringLiteral("Guides, each starting on a new page."));
    parser.process(app);
    const QStringList guides = parser.positionalArguments();
    if (!parser.isSet(out) || guides.isEmpty()) {
        std::fprintf(stderr, "qd5-helpdoc: usage: qd5-helpdoc --out FILE.pdf GUIDE.md...\n");
        return 2;
    }

    QPdfWriter writer(parser.value(out));
    writer.setTitle(parser.value(title));
    writer.setCreator(QStringLiteral("qd5-helpdoc"));
    writer.setResolution(300);
    // No printer margins: QTextDocument::print() puts 2 cm of its own around
    // the text and the page number into the bottom one.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    QFont font(PickFamily());
    font.setPointSizeF(kBodyPointSize);
    // Text width in the units print() lays out in (pixels at 96 per inch,
    // less its two 2 cm margins).
    const int margin = int(2 / 2.54 * 96);
    const double textWidth = writer.pageLayout().paintRectPixels(96).width() - 2 * margin;

    QTextDocument book;
    book.setDefaultFont(font);
    QTextCursor cursor(&book);
    bool first = true;
    std::vector<std::unique_ptr<QTextDocument>> parts;
    for (const QString& path : guides) {
        std::unique_ptr<QTextDocument> part = LoadGuide(path, font, textWidth);
        if (!part)
            return 1;
        // Pictures live in the part's resources; hand them over to the book.
        for (QTextBlock b = part->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QString name = it.fragment().charFormat().toImageFormat().name();
                    book.addResource(QTextDocument::ImageResource, QUrl(name),
                                     part->resource(QTextDocument::ImageResource, QUrl(name)));
                }
        if (!first) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(part.get()).mergeBlockFormat(pageBreak);
            cursor.insertBlock(pageBreak);
        }
        cursor.insertFragment(QTextDocumentFragment(part.get()));
        first = false;
        parts.push_back(std::move(part));
    }
    StyleTables(book.rootFrame());
    ShadeCodeBlocks(book);

    book.print(&writer);
    if (!QFileInfo(parser.value(out)).size()) {
        std::fprintf(stderr, "qd5-helpdoc: nothing written to %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    return 0;
}
