/*
 * Fills a store with known rows, exports it to memory and counts its records for the import and
 * export tests. The two insert helpers fill a record buffer and hand it straight to the table's
 * engine between open and close, so a test picks the record numbers itself and no journal record
 * is written. A store error is reported through QTest::qFail, which marks the test as failed but
 * lets the helper run on to its close.
 */
#pragma once

#include "store/StoreFixture.h"
#include "store/engine/postgres/ServerSetting.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/inout/Exporter.h"
#include "store/inout/Importer.h"
#include "store/inout/OrderedEntries.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

namespace notivar::store::test {

// A category or operating system under a number of our choosing.
inline void addName(Context& ctx, TableId table, qint32 number, const QString& name) {
    RecordBuffer& b = ctx.buffer(table);
    b.clear();
    b.setFieldValue(1, number);
    b.setFieldValue(2, name);
    qint64 version = 0;
    TableManager& t = ctx.table(table);
    t.open();
    t.ensureOpen();
    if (const auto st = t.engine()->insertRecord(b, version); !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    t.close();
}

// Tests fill this by position, as in {5, 82000, 1, ...}, so the order of the members is part of
// its use and a new one belongs at the end.
struct EntryValues {
    quint32 number = 0; // 0: the next one
    qint32 day = 0;
    qint32 category = 0;
    QString catName;
    qint32 os = 0;
    QString osName;
    QString title;
    QByteArray description;
};

inline void addEntry(Context& ctx, const EntryValues& v) {
    RecordBuffer b(TableId::Tivet);
    b.clear();
    auto& r = b.as<TivetRecord>();
    r.recordNumber = v.number;
    r.dateOfRecord = v.day;
    r.category = v.category;
    setFieldText(r.catName, v.catName);
    r.os = v.os;
    setFieldText(r.osName, v.osName);
    setFieldText(r.title, v.title);
    b.setMemo(v.description);
    TableManager& t = ctx.table(TableId::Tivet);
    t.open();
    t.ensureOpen();
    qint64 version = 0;
    if (const auto st = t.engine()->insertRecord(b, version); !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    t.close();
}

inline QByteArray exportAll(Context& ctx, inout::ExportFormat format,
                            Key order = Key::TivetRecordNumber) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    inout::OrderedEntries source(ctx, order);
    inout::ExportReport report;
    // A failed export just warns here: the bytes written up to then are returned, and the caller's
    // comparison has to catch it.
    const Outcome out = inout::exportEntries(source, format, device, report);
    if (!out.ok())
        qWarning("export failed: %s", qPrintable(out.error.text));
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline qint64 rowCount(Context& ctx, TableId table) {
    qint64 n = 0;
    TableManager& t = ctx.table(table);
    t.open();
    // Without a server, a journal file that does not exist yet counts as no rows and the read is
    // skipped.
    if (table == TableId::UpDate && !usesServer() &&
        !QFile::exists(QString::fromLatin1(fileName(FileId::UpDate)))) {
        t.close();
        return 0;
    }
    if (const auto st = t.readAll(tableInfo(table).keys[0].key,
                                  [&](const RecordBuffer&) {
                                      ++n;
                                      return true;
                                  });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    t.close();
    return n;
}

} // namespace notivar::store::test
