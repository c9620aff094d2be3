#pragma once

#include "store/inout/Columns.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace notivar::store::inout {

// Where in a file and what is wrong: "line 12" or "$[3].title".
struct ImportProblem {
    QString where;
    QString reason;
};

// A name or value from a file as a message quotes it: at most about 100
// characters, so a hostile field cannot make a message of its size.
QString shownText(const QByteArray& utf8);

// One field as read: its text (UTF-8 as in the file) and what kind of value
// held it. A CSV field is Text, read as a number or a text as its column
// wants; JSON says which it is.
struct RawField {
    enum Kind { Absent, Text, String, Number, Null, Other };
    Kind kind = Absent;
    QByteArray text;
};

// One entry as read from a file, before its values are checked.
struct RawRow {
    qint64 index = 0; // 0 for the first entry of the file
    QString where;    // "line 12", "$[3]"
    std::array<RawField, kColumnCount> fields;
    QList<ImportProblem> problems; // what reading it found wrong (a malformed row)
};

// Reads the entries of a file one at a time.
class RowReader {
public:
    virtual ~RowReader() = default;
    // The next entry; false at the end of the file, or when the file cannot
    // be read on (then fileProblem() says why and where).
    virtual bool next(RawRow& row) = 0;
    // A problem that stops the whole file: a bad header, broken syntax.
    virtual const ImportProblem* fileProblem() const = 0;
    // Bytes read so far, for progress.
    virtual qint64 offset() const = 0;
    // Where a field of an entry is named in problems: "line 12, title",
    // "$[3].title".
    virtual QString fieldWhere(const RawRow& row, Column column) const = 0;
};

} // namespace notivar::store::inout
