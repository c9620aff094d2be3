#pragma once

#include "store/core/JournalStamp.h"
#include "store/core/Records.h"
#include "store/core/Tables.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <new>

namespace notivar::store {

// The record image and memo as they were at one moment: the form's SAVED
// snapshot and its history copy.
struct RecordSnapshot {
    QByteArray image;
    QByteArray memo; // UTF-8
    bool operator==(const RecordSnapshot&) const = default;
};

// One table's record buffer in one context: the fixed image and, for Tivet
// and UpDate, the memo beside it.
class RecordBuffer {
public:
    explicit RecordBuffer(TableId table);

    TableId table() const { return m_table; }
    const TableInfo& info() const { return tableInfo(m_table); }
    int imageSize() const { return info().imageSize; }
    char* image() { return m_image; }
    const char* image() const { return m_image; }

    template <class R> R& as() { return *std::launder(reinterpret_cast<R*>(m_image)); }
    template <class R> const R& as() const {
        return *std::launder(reinterpret_cast<const R*>(m_image));
    }

    // The memo as UTF-8 bytes (at most kMemoCapacity) and as text; setting
    // cuts at a character boundary. Empty for tables without a memo.
    const QByteArray& memo() const { return m_memo; }
    void setMemo(const QByteArray& utf8);
    QString memoText() const { return QString::fromUtf8(m_memo); }
    void setMemoText(const QString& text);

    // Numbers 0, strings blank, memo empty, stamp blank.
    void clear();

    // The provenance of an UpDate record (JournalStamp.h); unused elsewhere.
    JournalStamp& stamp() { return m_stamp; }
    const JournalStamp& stamp() const { return m_stamp; }

    RecordSnapshot snapshot() const;
    bool differsFrom(const RecordSnapshot& snapshot) const;
    void restore(const RecordSnapshot& snapshot);
    // Copies one field (image field or memo, by field number) from a snapshot.
    void restoreField(int fieldNumber, const RecordSnapshot& from);

    // Generic access by field number: integers as qint64, strings and the memo
    // as QString (trailing blanks dropped). Setting cuts strings to size.
    QVariant fieldValue(int fieldNumber) const;
    void setFieldValue(int fieldNumber, const QVariant& value);

private:
    TableId m_table;
    alignas(8) char m_image[kMaxImageSize];
    QByteArray m_memo;
    JournalStamp m_stamp;
};

} // namespace notivar::store
