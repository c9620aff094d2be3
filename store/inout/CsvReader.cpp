/*
 * Reads comma-separated text one record per call of next(). The first call also reads the header,
 * which fills m_columns; from then on the n-th field of a record belongs to the n-th column named
 * there. Header and records both rest on readField(), whose result tells what ended the field.
 * Problems go two ways: one that spoils the rest of the input is put in m_fileProblem and ends the
 * reading, while a badly formed record is still returned, with its problems listed in it.
 */
#include "CsvReader.h"

#include <QCoreApplication>

namespace notivar::store::inout {

namespace {

QString lineWhere(qint64 line) {
    return QCoreApplication::translate("CsvReader", "line %1").arg(line);
}

QString notClosed() {
    return QCoreApplication::translate("CsvReader", "a quoted field is not closed before the end");
}

} // namespace

// `malformed` is written only while empty, so over several fields of a record the first defect is
// the one reported.
CsvReader::FieldEnd CsvReader::readField(QByteArray& field, QString& malformed) {
    field.clear();
    bool inQuotes = false;
    bool quoted = false;     // this field began with a quote
    bool afterQuote = false; // its closing quote has been read
    for (;;) {
        const int c = m_in.get();
        // The end of the input closes an unquoted field normally, so the last record needs no line
        // ending.
        if (c < 0)
            return inQuotes ? FieldEnd::Unclosed : FieldEnd::Input;
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote stands for one: "a""b" in the input gives a"b. A quote followed
                // by anything else closes the field.
                if (m_in.peek() != '"') {
                    inQuotes = false;
                    afterQuote = true;
                    continue;
                }
                m_in.get();
            }
            if (!addToField(field, c))
                return FieldEnd::TooLong;
            continue;
        }
        switch (c) {
        case ',':
            return FieldEnd::Comma;
        // CR LF, a lone CR and a lone LF are equal ends of a record; inside quotes they were taken
        // as text above.
        case '\r':
            if (m_in.peek() == '\n')
                m_in.get();
            return FieldEnd::Record;
        case '\n':
            return FieldEnd::Record;
        case '"':
            // A quote opens a quoted field only as its first character. In a"b it is reported,
            // kept as text, and the reading goes on to the field's end.
            if (field.isEmpty() && !quoted) {
                inQuotes = quoted = true;
                continue;
            }
            if (malformed.isEmpty())
                malformed = QCoreApplication::translate(
                    "CsvReader", "a quote inside a field that is not quoted");
            break;
        default:
            if (afterQuote && malformed.isEmpty())
                malformed = QCoreApplication::translate("CsvReader",
                                                        "text after the closing quote of a field");
        }
        if (!addToField(field, c))
            return FieldEnd::TooLong;
    }
}

bool CsvReader::skipEmptyLines() {
    // Empty lines between records carry nothing.
    for (;;) {
        // Peeked at first, so that the first character of the next record stays in the input.
        const int c = m_in.peek();
        if (c == '\r' || c == '\n')
            m_in.get();
        else
            return c >= 0;
    }
}

bool CsvReader::readHeader() {
    m_started = true;
    if (const QString problem = m_in.skipByteOrderMark(); !problem.isEmpty()) {
        m_fileProblem = ImportProblem{lineWhere(1), problem};
        return false;
    }
    // An input with nothing but line breaks has no header and no rows, and sets no problem here.
    if (!skipEmptyLines())
        return false;
    // Taken before the names are read, as a quoted one may run over several lines.
    const qint64 line = m_in.line();
    // Name by name, so that the first bad one stops the reading.
    QByteArray name;
    QString malformed;
    for (;;) {
        const FieldEnd end = readField(name, malformed);
        if (end == FieldEnd::Unclosed) {
            m_fileProblem = ImportProblem{lineWhere(line), notClosed()};
            return false;
        }
        if (!malformed.isEmpty()) {
            m_fileProblem = ImportProblem{
                lineWhere(line),
                QCoreApplication::translate("CsvReader", "header: %1").arg(malformed)};
            return false;
        }
        // A name that grew too long was cut off, so it is not looked up but reported as unknown.
        const std::optional<Column> column =
            end == FieldEnd::TooLong ? std::nullopt : columnByName(QString::fromUtf8(name));
        if (!column) {
            m_fileProblem = ImportProblem{
                lineWhere(line), QCoreApplication::translate("CsvReader", "unknown column \"%1\"")
                                     .arg(shownText(name))};
            return false;
        }
        if (m_columns.contains(*column)) {
            m_fileProblem = ImportProblem{
                lineWhere(line),
                QCoreApplication::translate("CsvReader", "column \"%1\" is named twice")
                    .arg(shownText(name))};
            return false;
        }
        m_columns.append(*column);
        if (end != FieldEnd::Comma)
            return true;
    }
}

bool CsvReader::next(RawRow& row) {
    if (m_ended || m_fileProblem)
        return false;
    if ((!m_started && !readHeader()) || !skipEmptyLines()) {
        m_ended = true;
        return false;
    }
    row = RawRow{};
    row.index = m_index++;
    // The line the record starts on, even when a quoted field carries it over further lines.
    row.where = lineWhere(m_in.line());
    QString malformed;
    QByteArray extra;
    qint64 count = 0;
    for (;;) {
        // Fields beyond the header are read into `extra` and dropped; they must still be read to
        // be counted and to reach the next record.
        const bool named = count < m_columns.size();
        RawField* f = named ? &row.fields[static_cast<int>(m_columns[count])] : nullptr;
        const FieldEnd end = readField(f ? f->text : extra, malformed);
        if (end == FieldEnd::Unclosed || end == FieldEnd::TooLong) {
            m_fileProblem =
                end == FieldEnd::Unclosed
                    ? ImportProblem{row.where, notClosed()}
                    : ImportProblem{named ? fieldWhere(row, m_columns[count]) : row.where,
                                    fieldTooLong()};
            m_ended = true;
            return false;
        }
        // Set just for the fields present, so columns missing from a short record keep the kind
        // that RawRow{} gave them.
        if (f)
            f->kind = RawField::Text;
        ++count;
        if (end != FieldEnd::Comma)
            break;
    }
    if (!malformed.isEmpty())
        row.problems.append(
            {row.where,
             QCoreApplication::translate("CsvReader", "malformed row: %1").arg(malformed)});
    // With three columns, "1,2" counts two fields and "1,2,3," four, since an empty field follows
    // the last comma. Either row is returned with this problem.
    if (count != m_columns.size())
        row.problems.append({row.where, QCoreApplication::translate(
                                            "CsvReader", "malformed row: %1 fields where the "
                                                         "header names %2")
                                            .arg(count)
                                            .arg(m_columns.size())});
    return true;
}

QString CsvReader::fieldWhere(const RawRow& row, Column column) const {
    return row.where + QStringLiteral(", ") + QLatin1String(columnName(column));
}

} // namespace notivar::store::inout
