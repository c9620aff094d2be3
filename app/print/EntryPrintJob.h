#pragma once

#include "store/core/Outcome.h"
#include "store/inout/EntrySource.h"
#include "store/inout/Exporter.h"

#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QPrinter;
class QTextLayout;

namespace notivar::print {

// Where an entry begins in the printed pages, for the PDF's bookmarks.
struct PrintBookmark {
    QString title;
    int page = 0;         // from 1
    qreal top = 0;        // points from the top of the sheet
    qreal pageHeight = 0; // the sheet's height in points
};

// Prints entries on the pages of a printer: each with its number, date,
// category, operating system, title and whole description (line breaks
// kept, long lines wrapped, an entry running on over pages), a header with
// the program's name and what is printed, "Page n of m" at the foot.
// Two passes over the source, the first laying out to count the pages, the
// second painting, so no more than one page of entries is held at a time.
// Laid out for a preview, the first pass keeps where each page begins (the
// place in the source of the entry running onto it), so that any page can
// be painted alone.
class EntryPrintJob {
public:
    EntryPrintJob(store::inout::EntrySource& source, QString heading);

    // Prints every entry of the source. Progress counts entries over both
    // passes; a cancel aborts the printer's job. False when cancelled or
    // failed (outcome() tells which).
    bool print(QPrinter& printer, const store::inout::Progress& progress = {});

    // The first pass alone: counts the pages for `printer`'s page and keeps
    // where each begins (a few bytes a page; print() keeps nothing).
    // Progress counts the entries.
    bool layOut(QPrinter& printer, const store::inout::Progress& progress = {});
    // Paints page `page` (from 1) of the last layOut() as
    // print() paints it, with `painter` in the printer's device pixels and
    // the origin at the corner of its printable area; the page's entries
    // are read from the source again. False when they cannot be read.
    bool paintPage(QPrinter& printer, int page, QPainter& painter);

    int pageCount() const { return m_pages; }
    qint64 entryCount() const { return m_entries; }
    const QList<PrintBookmark>& bookmarks() const { return m_bookmarks; }
    const store::Outcome& outcome() const { return m_outcome; }
    bool cancelled() const { return m_cancelled; }

private:
    struct Pass;
    // Where a page begins: the entry running onto it, from its start.
    struct PageStart {
        store::inout::SourceMark entry; // before that entry
        int entryPage = 1;              // the page it begins on
        qreal entryY = 0;               // and where, device pixels
    };
    void setUp(Pass& pass) const;
    bool runPass(QPrinter& printer, QPainter* painter, const store::inout::Progress& progress,
                 qint64 doneBefore, qint64 total);
    void placeEntry(Pass& pass, const store::BrowseRow& row);
    void placeLayout(Pass& pass, QTextLayout& layout, qreal keepWithNext = 0);
    void lineBreak(Pass& pass, qreal height);
    void startPage(Pass& pass);
    void endPage(Pass& pass);
    void drawInBand(Pass& pass, const QString& text, const QRectF& band, Qt::Alignment align);

    store::inout::EntrySource& m_source;
    QString m_heading;
    QFont m_titleFont;
    QFont m_infoFont;
    QFont m_bodyFont;
    QFont m_marginFont;
    int m_pages = 0;
    qint64 m_entries = 0;
    QList<PrintBookmark> m_bookmarks;
    QList<PageStart> m_pageStarts;
    bool m_keepStarts = false;
    store::Outcome m_outcome;
    bool m_cancelled = false;
};

} // namespace notivar::print
