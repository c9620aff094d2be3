#include "EntryPrintJob.h"

#include "platform/core/Pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace notivar::print {

namespace {

constexpr int kPage = 64; // entries read at a time
constexpr const char* kProgram = "Notivar";

QFont font(qreal points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: text copied from a PDF reads as it was typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QString orNone(const QString& text) {
    return text.isEmpty() ? QStringLiteral("none") : text;
}

// The name the browse shows, else the one saved with the entry.
QString categoryOf(const store::BrowseRow& row) {
    return orNone(row.ctgrDescription.isEmpty() ? row.catName : row.ctgrDescription);
}

QString systemOf(const store::BrowseRow& row) {
    return orNone(row.opsName.isEmpty() ? row.osName : row.opsName);
}

} // namespace

// One pass over the pages: where the next line goes, on which page.
struct EntryPrintJob::Pass {
    QPrinter& printer;
    QPainter* painter; // nullptr while counting
    int only = 0;      // the one page painted (0: every page, on the printer)
    QRectF body{};     // the area between header and footer, device pixels
    QRectF sheet{};    // the printable area
    qreal dpi = 72;
    qreal marginTop = 0;   // of the printable area on the sheet, device pixels
    qreal sheetHeight = 0; // points
    int page = 0;
    qreal y = 0;
    int totalPages = 0;
    // Where the entry being placed began, kept for each page it starts.
    store::inout::SourceMark entryMark{};
    int entryPage = 1;
    qreal entryY = 0;

    bool painting() const { return painter && (only == 0 || page == only); }
    // Painting one page, and that page is done.
    bool past() const { return only != 0 && page > only; }
};

EntryPrintJob::EntryPrintJob(store::inout::EntrySource& source, QString heading)
    : m_source(source), m_heading(std::move(heading)), m_titleFont(font(11, true)),
      m_infoFont(font(8.5)), m_bodyFont(font(10)), m_marginFont(font(8)) {}

// Text laid out for the printer, not for the painter's device, so that a
// preview's painter scaled to the screen shows the printed page.
void EntryPrintJob::drawInBand(Pass& pass, const QString& text, const QRectF& band,
                               Qt::Alignment align) {
    QTextLayout layout(text, m_marginFont, &pass.printer);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(band.width());
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal width = line.naturalTextWidth();
    qreal x = band.left();
    if (align & Qt::AlignRight)
        x = band.right() - width;
    else if (align & Qt::AlignHCenter)
        x = band.left() + (band.width() - width) / 2;
    line.draw(pass.painter, QPointF(x, band.top() + (band.height() - line.height()) / 2));
}

void EntryPrintJob::startPage(Pass& pass) {
    ++pass.page;
    pass.y = pass.body.top();
    if (!pass.painter) {
        if (m_keepStarts)
            m_pageStarts.append({pass.entryMark, pass.entryPage, pass.entryY});
        return;
    }
    if (pass.only == 0 && pass.page > 1)
        pass.printer.newPage();
    if (!pass.painting())
        return;
    QPainter& p = *pass.painter;
    // Set afresh on every page: Qt's PDF writer starts a page without the
    // pen the painter still holds, and strokes with its own default.
    p.setPen(Qt::NoPen);
    p.setPen(QPen(Qt::black, 0));
    const QFontMetricsF fm(m_marginFont, &pass.printer);
    const QRectF band(pass.sheet.left(), pass.sheet.top(), pass.sheet.width(), fm.height());
    drawInBand(pass, QString::fromLatin1(kProgram), band, Qt::AlignLeft);
    drawInBand(pass, m_heading, band, Qt::AlignRight);
    const qreal rule = band.bottom() + fm.height() * 0.3;
    p.drawLine(QPointF(pass.sheet.left(), rule), QPointF(pass.sheet.right(), rule));
}

void EntryPrintJob::endPage(Pass& pass) {
    if (!pass.painting())
        return;
    pass.painter->setPen(Qt::black);
    const QFontMetricsF fm(m_marginFont, &pass.printer);
    const QRectF band(pass.sheet.left(), pass.sheet.bottom() - fm.height(), pass.sheet.width(),
                      fm.height());
    drawInBand(pass,
               QCoreApplication::translate("EntryPrintJob", "Page %1 of %2")
                   .arg(pass.page)
                   .arg(pass.totalPages),
               band, Qt::AlignHCenter);
}

void EntryPrintJob::lineBreak(Pass& pass, qreal height) {
    if (pass.y + height > pass.body.bottom() && pass.y > pass.body.top()) {
        endPage(pass);
        startPage(pass);
    }
}

void EntryPrintJob::placeLayout(Pass& pass, QTextLayout& layout, qreal keepWithNext) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(pass.body.width());
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    const int n = layout.lineCount();
    for (int i = 0; i < n && !pass.past(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lineBreak(pass, line.height() + (i == n - 1 ? keepWithNext : 0));
        if (pass.painting())
            line.draw(pass.painter, QPointF(pass.body.left(), pass.y));
        pass.y += line.height();
    }
}

void EntryPrintJob::placeEntry(Pass& pass, const store::BrowseRow& row) {
    const QFontMetricsF body(m_bodyFont, &pass.printer);
    const QFontMetricsF title(m_titleFont, &pass.printer);
    const QFontMetricsF info(m_infoFont, &pass.printer);
    // The heading of an entry stays with its first lines.
    lineBreak(pass, title.height() + info.height() + 2 * body.height());
    if (pass.painter && pass.only == 0)
        m_bookmarks.append({QStringLiteral("%1  %2").arg(row.recordNumber).arg(row.title),
                            pass.page, (pass.marginTop + pass.y) * 72.0 / pass.dpi,
                            pass.sheetHeight});
    if (pass.painter)
        pass.painter->setPen(Qt::black);

    QTextLayout heading(QStringLiteral("%1   %2").arg(row.recordNumber).arg(row.title), m_titleFont,
                        &pass.printer);
    placeLayout(pass, heading, info.height());
    const QString date = pictures::formatDate(row.dateOfRecord).trimmed();
    QTextLayout details(QCoreApplication::translate(
                            "EntryPrintJob", "Date: %1      Category: %2      Operating system: %3")
                            .arg(orNone(date), categoryOf(row), systemOf(row)),
                        m_infoFont, &pass.printer);
    placeLayout(pass, details, body.height());
    pass.y += body.height() * 0.3;

    // Each line of the description is a paragraph of its own, wrapped to
    // the width; an empty line keeps its height.
    const QStringList lines = row.description.split(QLatin1Char('\n'));
    if (!row.description.isEmpty()) {
        for (QString line : lines) {
            if (pass.past())
                return;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty()) {
                lineBreak(pass, body.height());
                pass.y += body.height();
                continue;
            }
            QTextLayout paragraph(line, m_bodyFont, &pass.printer);
            placeLayout(pass, paragraph);
        }
    }
    // A rule between entries.
    pass.y += body.height() * 0.5;
    if (pass.painting() && pass.y < pass.body.bottom()) {
        pass.painter->setPen(QPen(Qt::gray, 0));
        pass.painter->drawLine(QPointF(pass.body.left(), pass.y),
                               QPointF(pass.body.right(), pass.y));
        pass.painter->setPen(Qt::black);
    }
    pass.y += body.height() * 0.5;
}

void EntryPrintJob::setUp(Pass& pass) const {
    QPrinter& printer = pass.printer;
    pass.dpi = printer.resolution();
    const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
    pass.sheet = QRectF(0, 0, paint.width(), paint.height());
    pass.marginTop = paint.top();
    pass.sheetHeight = printer.pageLayout().fullRectPoints().height();
    const QFontMetricsF margin(m_marginFont, &printer);
    pass.body = pass.sheet.adjusted(0, margin.height() * 2.2, 0, -margin.height() * 2);
    pass.totalPages = m_pages;
}

bool EntryPrintJob::runPass(QPrinter& printer, QPainter* painter,
                            const store::inout::Progress& progress, qint64 doneBefore,
                            qint64 total) {
    Pass pass{printer, painter};
    setUp(pass);
    if (!painter)
        m_pageStarts.clear();
    m_source.rewind();
    qint64 entries = 0;
    pass.entryY = pass.body.top();
    startPage(pass);
    QList<store::BrowseRow> rows;
    for (;;) {
        m_outcome = m_source.nextPage(kPage, rows);
        if (!m_outcome.ok())
            return false;
        if (rows.isEmpty())
            break;
        for (const store::BrowseRow& row : std::as_const(rows)) {
            pass.entryPage = pass.page;
            pass.entryY = pass.y;
            placeEntry(pass, row);
            pass.entryMark = {row.key, pass.entryMark.entries + 1};
        }
        entries += rows.size();
        if (progress && !progress(doneBefore + entries, std::max(total, doneBefore + entries))) {
            m_cancelled = true;
            return false;
        }
    }
    endPage(pass);
    m_pages = pass.page;
    m_entries = entries;
    return true;
}

bool EntryPrintJob::layOut(QPrinter& printer, const store::inout::Progress& progress) {
    m_cancelled = false;
    m_outcome = store::Outcome::success();
    m_keepStarts = true;
    const bool ok =
        runPass(printer, nullptr, progress, 0, progress ? m_source.estimatedCount() : -1);
    m_keepStarts = false;
    return ok;
}

bool EntryPrintJob::paintPage(QPrinter& printer, int page, QPainter& painter) {
    if (page < 1 || page > m_pageStarts.size())
        return false;
    const PageStart& start = m_pageStarts.at(page - 1);
    Pass pass{printer, &painter, page};
    setUp(pass);
    m_outcome = m_source.seek(start.entry);
    if (!m_outcome.ok())
        return false;
    // The entry running onto the page is laid out from its beginning, its
    // lines before the page unpainted.
    pass.page = start.entryPage - 1;
    startPage(pass);
    pass.y = start.entryY;
    pass.entryMark = start.entry;
    QList<store::BrowseRow> rows;
    while (!pass.past()) {
        // As few entries as a page usually holds; more are read when it
        // holds more.
        m_outcome = m_source.nextPage(8, rows);
        if (!m_outcome.ok())
            return false;
        if (rows.isEmpty())
            break;
        for (const store::BrowseRow& row : std::as_const(rows)) {
            if (pass.past())
                break;
            placeEntry(pass, row);
        }
    }
    if (!pass.past())
        endPage(pass); // the last page
    return true;
}

bool EntryPrintJob::print(QPrinter& printer, const store::inout::Progress& progress) {
    m_bookmarks.clear();
    m_cancelled = false;
    m_outcome = store::Outcome::success();
    const qint64 estimate = progress ? m_source.estimatedCount() : -1;
    const qint64 total = estimate >= 0 ? 2 * estimate : -1;
    if (!runPass(printer, nullptr, progress, 0, total))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_outcome = store::Outcome::failure(
            {QCoreApplication::translate("EntryPrintJob", "The printer could not be started"), 0});
        return false;
    }
    const bool ok = runPass(printer, &painter, progress, m_entries, 2 * m_entries);
    if (!ok)
        printer.abort();
    painter.end();
    return ok;
}

} // namespace notivar::print
