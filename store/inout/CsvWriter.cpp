/*
 * Turns entries into CSV records in the inherited buffer: begin() adds the row of names, write()
 * one record per entry, and end() hands over what is left. Header and records walk the columns in
 * the same enum order, which is what keeps a value under its name.
 */
#include "CsvWriter.h"

#include <cstring>

namespace notivar::store::inout {

namespace {

// The text in quotes, its quotes doubled; copied in runs, not byte by byte.
void appendQuoted(QByteArray& out, const QByteArray& text) {
    out += '"';
    const char* p = text.constData();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!quote) {
            out.append(p, end - p);
            break;
        }
        // The run takes the quote along and the next line adds its twin: a"b goes out as a"" and
        // then b.
        out.append(p, quote - p + 1);
        out += '"';
        p = quote + 1;
    }
    out += '"';
}

} // namespace

void CsvWriter::begin(const QString&) {
    for (int i = 0; i < kColumnCount; ++i) {
        if (i)
            put(",");
        put(columnName(static_cast<Column>(i)));
    }
    put("\r\n");
}

void CsvWriter::write(const BrowseRow& row) {
    for (int i = 0; i < kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (i)
            m_out += ',';
        const QByteArray text = columnText(row, column);
        // A date is digits and hyphens or nothing at all, so it needs no quotes.
        if (isNumericColumn(column) || column == Column::Date) {
            m_out += text;
            continue;
        }
        appendQuoted(m_out, text);
    }
    put("\r\n");
}

void CsvWriter::end() {
    flush();
}

} // namespace notivar::store::inout
