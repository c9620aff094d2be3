#pragma once

#include "store/inout/RowReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace notivar::store::inout {

// One entry of an import file, its values checked against the fields they
// go into. Numbers not given are 0; texts are UTF-8 without trailing blanks
// (as the fixed fields keep them).
struct ImportEntry {
    QString where;
    quint32 number = 0; // as the file gives it; the store may number afresh
    qint32 day = 0;
    qint32 category = 0;
    QByteArray categoryName; // resolves the category (CTGR:DESCRIPTION)
    qint32 os = 0;
    QByteArray osName; // resolves the operating system (OPS:NAME)
    QByteArray title;
    QByteArray description;
    QByteArray catName;    // TIVT:CATNAME
    QByteArray osNameCopy; // TIVT:OSNAME
    // The file gives the entry's own copies; else they follow the record the
    // name finds, as the entry form's picker copies them.
    bool catNameGiven = false;
    bool osNameCopyGiven = false;
};

// Checks every value of `row` and fills `entry`; each problem found is
// appended (the row's own reading problems first). True when there is none.
bool checkRow(const RowReader& reader, const RawRow& row, ImportEntry& entry,
              QList<ImportProblem>& problems);

} // namespace notivar::store::inout
