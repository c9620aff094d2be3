#pragma once

#include "store/inout/Columns.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace notivar::store::inout {

// Bytes of a file read a chunk at a time, with the line (from 1) and column
// of the next byte, so a reader can say where a problem is without holding
// the file.
class InputBuffer {
public:
    explicit InputBuffer(QIODevice& device) : m_device(device) {}

    // The next byte, or -1 at the end (or on a read error: see failed()).
    int peek() {
        if (m_at == m_data.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_data[m_at]);
    }
    int get() {
        const int c = peek();
        if (c < 0)
            return c;
        ++m_at;
        ++m_offset;
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
        return c;
    }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }
    qint64 offset() const { return m_offset; }
    bool failed() const { return m_failed; }

    // At the start of a file: skips a UTF-8 byte-order mark. Empty when the
    // file can be read on; else why it cannot (another encoding's mark).
    QString skipByteOrderMark();

private:
    bool fill();

    QIODevice& m_device;
    QByteArray m_data;
    qsizetype m_at = 0;
    qint64 m_line = 1;
    qint64 m_column = 1;
    qint64 m_offset = 0;
    bool m_failed = false;
};

// Adds a byte to a field being read. A field holds at most kLongestField
// bytes: blanks past that are dropped, as trailing blanks do not count, and
// any other byte makes the field longer than a column can take (false).
// The reader stops there, so a hostile field costs no more memory than that.
inline bool addToField(QByteArray& field, int c) {
    if (field.size() < kLongestField) {
        field += char(c);
        return true;
    }
    return c == ' ';
}

// Why a reader stops at a field that addToField refused.
QString fieldTooLong();

} // namespace notivar::store::inout
