#pragma once

#include "store/inout/InputBuffer.h"
#include "store/inout/RowReader.h"

#include <optional>

namespace notivar::store::inout {

// RFC 4180 records: a header row naming the columns (in any order, any
// subset), fields separated by commas, quoted fields with doubled quotes and
// line breaks inside, records ended by CRLF or LF. A UTF-8 byte-order mark
// and empty lines are skipped. A row with a stray quote or the wrong number
// of fields is refused on its own; an unknown column, an unclosed quote or a
// field longer than any column holds stops the file. Fields past the
// header's are counted, not kept.
class CsvReader : public RowReader {
public:
    explicit CsvReader(QIODevice& device) : m_in(device) {}

    bool next(RawRow& row) override;
    const ImportProblem* fileProblem() const override {
        return m_fileProblem ? &*m_fileProblem : nullptr;
    }
    qint64 offset() const override { return m_in.offset(); }
    QString fieldWhere(const RawRow& row, Column column) const override;

private:
    enum class FieldEnd { Comma, Record, Input, TooLong, Unclosed };
    // One field into `field`; `malformed` says what is wrong with it, when
    // it is not empty already.
    FieldEnd readField(QByteArray& field, QString& malformed);
    // Skips empty lines; false at the end of the input.
    bool skipEmptyLines();
    bool readHeader();

    InputBuffer m_in;
    bool m_started = false;
    bool m_ended = false;
    QList<Column> m_columns; // by position in the header
    std::optional<ImportProblem> m_fileProblem;
    qint64 m_index = 0;
};

} // namespace notivar::store::inout
