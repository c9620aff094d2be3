#include "PdfOutline.h"

#include <QFile>
#include <QRegularExpression>

namespace notivar::print {

namespace {

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// The text of object `number` at `offset`, up to its "endobj".
QByteArray readObject(QFile& file, qint64 offset) {
    QByteArray out;
    file.seek(offset);
    while (!file.atEnd()) {
        out += file.read(4096);
        const qsizetype end = out.indexOf("endobj");
        if (end >= 0)
            return out.left(end);
        if (out.size() > (64 << 20))
            break;
    }
    return {};
}

QByteArray hexText(const QString& text) {
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex() + '>';
}

QByteArray ref(qint64 number) {
    return QByteArray::number(number) + " 0 R";
}

QByteArray xrefLine(qint64 offset) {
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

} // namespace

bool addPdfOutline(const QString& path, const QList<PrintBookmark>& bookmarks, QString* error) {
    if (bookmarks.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return fail(error, file.errorString());
    const qint64 size = file.size();
    file.seek(std::max<qint64>(0, size - 1024));
    const QByteArray tail = file.read(1024);
    const auto number = [&](const QByteArray& text, const char* pattern) -> qint64 {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    const qsizetype trailerAt = tail.lastIndexOf("trailer");
    if (trailerAt < 0)
        return fail(error, QStringLiteral("no trailer"));
    const QByteArray trailer = tail.mid(trailerAt);
    const qint64 objects = number(trailer, "/Size\\s+(\\d+)");
    const qint64 root = number(trailer, "/Root\\s+(\\d+)\\s+0\\s+R");
    const qint64 info = number(trailer, "/Info\\s+(\\d+)\\s+0\\s+R");
    const qint64 xref = number(trailer, "startxref\\s+(\\d+)");
    if (objects <= 0 || root <= 0 || xref <= 0)
        return fail(error, QStringLiteral("an unexpected trailer"));

    // Object offsets from the cross-reference table (one section, as Qt writes it).
    const auto offsetOf = [&](qint64 object) -> qint64 {
        file.seek(xref);
        const QByteArray head = file.read(64);
        const qsizetype firstLine = head.indexOf('\n');
        const qsizetype secondLine = head.indexOf('\n', firstLine + 1);
        if (!head.startsWith("xref") || secondLine < 0)
            return -1;
        file.seek(xref + secondLine + 1 + object * 20);
        return file.read(10).toLongLong();
    };
    const QByteArray catalog = readObject(file, offsetOf(root));
    const qint64 pages = number(catalog, "/Pages\\s+(\\d+)\\s+0\\s+R");
    if (pages <= 0)
        return fail(error, QStringLiteral("no page tree"));
    const QByteArray pageTree = readObject(file, offsetOf(pages));
    const qsizetype kidsAt = pageTree.indexOf("/Kids");
    const qsizetype kidsEnd = pageTree.indexOf(']', kidsAt);
    if (kidsAt < 0 || kidsEnd < 0)
        return fail(error, QStringLiteral("no page list"));
    QList<qint64> pageObjects;
    static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (const QRegularExpressionMatch& m :
         kid.globalMatch(QString::fromLatin1(pageTree.mid(kidsAt, kidsEnd - kidsAt))))
        pageObjects.append(m.captured(1).toLongLong());

    // The outline: its root, one item per bookmark, then the catalogue again.
    const qint64 outlines = objects;
    const qint64 firstItem = objects + 1;
    const qint64 count = bookmarks.size();
    QList<qint64> offsets;
    file.seek(size);
    qint64 at = size;
    const auto put = [&](const QByteArray& bytes) {
        file.write(bytes);
        at += bytes.size();
    };
    put("\n");
    offsets.append(at);
    put(QByteArray::number(outlines) + " 0 obj\n<< /Type /Outlines /First " + ref(firstItem) +
        " /Last " + ref(firstItem + count - 1) + " /Count " + QByteArray::number(count) +
        " >>\nendobj\n");
    for (qint64 i = 0; i < count; ++i) {
        const PrintBookmark& b = bookmarks[i];
        const qint64 page = pageObjects.value(b.page - 1, -1);
        QByteArray item = QByteArray::number(firstItem + i) + " 0 obj\n<< /Title " +
                          hexText(b.title) + " /Parent " + ref(outlines);
        if (i > 0)
            item += " /Prev " + ref(firstItem + i - 1);
        if (i + 1 < count)
            item += " /Next " + ref(firstItem + i + 1);
        if (page > 0)
            item += " /Dest [" + ref(page) + " /XYZ 0 " +
                    QByteArray::number(b.pageHeight - b.top, 'f', 1) + " null]";
        item += " >>\nendobj\n";
        offsets.append(at);
        put(item);
    }
    const qint64 catalogAt = at;
    put(QByteArray::number(root) + " 0 obj\n<< /Type /Catalog /Pages " + ref(pages) +
        " /Outlines " + ref(outlines) + " /PageMode /UseOutlines >>\nendobj\n");

    const qint64 newXref = at;
    QByteArray table = "xref\n" + QByteArray::number(root) + " 1\n" + xrefLine(catalogAt) +
                       QByteArray::number(outlines) + ' ' + QByteArray::number(count + 1) + '\n';
    for (qint64 o : std::as_const(offsets))
        table += xrefLine(o);
    table += "trailer\n<< /Size " + QByteArray::number(objects + count + 1) + " /Root " +
             ref(root) + (info > 0 ? " /Info " + ref(info) : QByteArray()) + " /Prev " +
             QByteArray::number(xref) + " >>\nstartxref\n" + QByteArray::number(newXref) +
             "\n%%EOF\n";
    put(table);
    if (!file.flush())
        return fail(error, file.errorString());
    return true;
}

} // namespace notivar::print
