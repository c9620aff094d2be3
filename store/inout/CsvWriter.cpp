#include "CsvWriter.h"

namespace notivar::store::inout {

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
        if (isNumericColumn(column) || column == Column::Date) {
            m_out += text;
            continue;
        }
        m_out += '"';
        for (char c : text) {
            if (c == '"')
                m_out += '"';
            m_out += c;
        }
        m_out += '"';
    }
    put("\r\n");
}

void CsvWriter::end() {
    flush();
}

} // namespace notivar::store::inout
