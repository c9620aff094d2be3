#include "CsvReader.h"

namespace notivar::store::inout {

namespace {

QString lineWhere(qint64 line) {
    return QStringLiteral("line %1").arg(line);
}

} // namespace

bool CsvReader::readRecord(QList<QByteArray>& fields, qint64& line, QString& malformed) {
    fields.clear();
    malformed.clear();
    // Empty lines between records carry nothing.
    for (;;) {
        const int c = m_in.peek();
        if (c == '\r' || c == '\n')
            m_in.get();
        else if (c < 0)
            return false;
        else
            break;
    }
    line = m_in.line();
    QByteArray field;
    bool inQuotes = false;
    bool quoted = false;     // this field began with a quote
    bool afterQuote = false; // its closing quote has been read
    auto endField = [&] {
        fields.append(field);
        field.clear();
        quoted = afterQuote = false;
    };
    for (;;) {
        const int c = m_in.get();
        if (c < 0) {
            if (inQuotes) {
                m_fileProblem = ImportProblem{
                    lineWhere(line), QStringLiteral("a quoted field is not closed before the end")};
                return false;
            }
            endField();
            return true;
        }
        if (inQuotes) {
            if (c == '"') {
                if (m_in.peek() == '"') {
                    m_in.get();
                    field += '"';
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                field += char(c);
            }
            continue;
        }
        switch (c) {
        case ',':
            endField();
            continue;
        case '\r':
            if (m_in.peek() == '\n')
                m_in.get();
            endField();
            return true;
        case '\n':
            endField();
            return true;
        case '"':
            if (field.isEmpty() && !quoted) {
                inQuotes = quoted = true;
                continue;
            }
            if (malformed.isEmpty())
                malformed = QStringLiteral("a quote inside a field that is not quoted");
            break;
        default:
            if (afterQuote && malformed.isEmpty())
                malformed = QStringLiteral("text after the closing quote of a field");
        }
        field += char(c);
    }
}

bool CsvReader::readHeader() {
    m_started = true;
    if (m_in.peek() == 0xEF) {
        // A byte-order mark, if that is what it is.
        m_in.get();
        if (m_in.get() != 0xBB || m_in.get() != 0xBF) {
            m_fileProblem = ImportProblem{lineWhere(1), QStringLiteral("the file is not UTF-8")};
            return false;
        }
    }
    QList<QByteArray> names;
    qint64 line = 0;
    QString malformed;
    if (!readRecord(names, line, malformed))
        return false;
    if (!malformed.isEmpty()) {
        m_fileProblem = ImportProblem{lineWhere(line), QStringLiteral("header: ") + malformed};
        return false;
    }
    for (const QByteArray& n : std::as_const(names)) {
        const QString name = QString::fromUtf8(n);
        const std::optional<Column> column = columnByName(name);
        if (!column) {
            m_fileProblem =
                ImportProblem{lineWhere(line), QStringLiteral("unknown column \"%1\"").arg(name)};
            return false;
        }
        if (m_columns.contains(*column)) {
            m_fileProblem = ImportProblem{lineWhere(line),
                                          QStringLiteral("column \"%1\" is named twice").arg(name)};
            return false;
        }
        m_columns.append(*column);
    }
    return true;
}

bool CsvReader::next(RawRow& row) {
    if (m_ended || m_fileProblem)
        return false;
    if (!m_started && !readHeader()) {
        m_ended = true;
        return false;
    }
    QList<QByteArray> fields;
    qint64 line = 0;
    QString malformed;
    if (!readRecord(fields, line, malformed)) {
        m_ended = true;
        return false;
    }
    row = RawRow{};
    row.index = m_index++;
    row.where = lineWhere(line);
    if (!malformed.isEmpty())
        row.problems.append({row.where, QStringLiteral("malformed row: ") + malformed});
    if (fields.size() != m_columns.size())
        row.problems.append({row.where, QStringLiteral("malformed row: %1 fields where the "
                                                       "header names %2")
                                            .arg(fields.size())
                                            .arg(m_columns.size())});
    const qsizetype n = std::min(fields.size(), m_columns.size());
    for (qsizetype i = 0; i < n; ++i) {
        RawField& f = row.fields[static_cast<int>(m_columns[i])];
        f.kind = RawField::Text;
        f.text = fields[i];
    }
    return true;
}

QString CsvReader::fieldWhere(const RawRow& row, Column column) const {
    return row.where + QStringLiteral(", ") + QLatin1String(columnName(column));
}

} // namespace notivar::store::inout
