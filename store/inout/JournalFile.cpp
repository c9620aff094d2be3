/*
 * Writes the journal out as a JSON array with one record a line, and reads such a file back,
 * appending its records under new numbers. Both sides rest on that layout: the export puts
 * brackets and records on lines of their own, and parseLine sorts each line by itself, so neither
 * side holds the whole file. The import sends record lines through parseLine and checkRecord into
 * one reused RecordBuffer; it first does so for the whole file without storing, then again inside
 * a write transaction.
 */
#include "JournalFile.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RecordBuffer.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"

#include "platform/core/Pictures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <tuple>

#include <limits>

namespace notivar::store::inout {

namespace {

// The fields of a record in the file, and the bytes each text may hold.
struct TextField {
    const char* name;
    // In bytes of UTF-8, not characters: 51 letters "é" make 102 bytes and are too long for
    // catname.
    int capacity;
};
// Together with kNumbers the complete list of names a record may have; checkRecord refuses others.
// kind, saved and date are texts in the file alone and end up as an enum, a time and a day number.
const TextField kTexts[] = {
    {"catname", 100}, {"osname", 40}, {"title", 75}, {"description", kMemoCapacity},
    {"author", 255},  {"kind", 16},   {"saved", 32}, {"date", 10}};
const char* const kNumbers[] = {"journal", "entry", "day", "category", "os"};

// Day 0 and a day without a valid date give an empty text. The import skips an empty date and
// takes the day field, which recordObject writes beside it, so the number is not lost.
QString isoDate(qint32 day) {
    const QDate d = pictures::dateFromDayNumber(day);
    return day == 0 || !d.isValid() ? QString() : d.toString(Qt::ISODate);
}

QJsonObject recordObject(const RecordBuffer& r) {
    const auto& u = r.as<UpDateRecord>();
    const JournalStamp& s = r.stamp();
    QJsonObject o;
    o[QLatin1String("journal")] = double(u.recordNumber);
    o[QLatin1String("entry")] = double(s.entry);
    o[QLatin1String("kind")] = kindName(s.kind);
    // An unset time is written as an empty text, not as a moment in 1970; the import then sets no
    // time either.
    o[QLatin1String("saved")] =
        s.savedAtMs == 0
            ? QString()
            : QDateTime::fromMSecsSinceEpoch(s.savedAtMs, Qt::UTC).toString(Qt::ISODateWithMs);
    o[QLatin1String("author")] = s.author;
    o[QLatin1String("date")] = isoDate(u.dateOfRecord);
    o[QLatin1String("day")] = u.dateOfRecord;
    o[QLatin1String("category")] = u.category;
    o[QLatin1String("catname")] = fieldText(u.catName);
    o[QLatin1String("os")] = u.os;
    o[QLatin1String("osname")] = fieldText(u.osName);
    o[QLatin1String("title")] = fieldText(u.title);
    o[QLatin1String("description")] = r.memoText();
    return o;
}

bool write(QIODevice& device, const QByteArray& bytes) {
    return device.write(bytes) == bytes.size();
}

Outcome deviceFailure(QIODevice& device) {
    return Outcome::failure({device.errorString(), 0});
}

// Counts a use of UpDate and gives it back on every way out.
struct JournalUse {
    explicit JournalUse(Context& c) : context(c) { context.table(TableId::UpDate).open(); }
    ~JournalUse() { context.table(TableId::UpDate).close(); }
    Context& context;
};

// One line of a journal file: "[", "]", or a record object with an
// optional comma after it. False (with `problem` said) for anything else.
enum class Line { Open, Close, Record, Blank };

bool parseLine(const QByteArray& raw, Line& kind, QJsonObject& object, QString& problem) {
    QByteArray line = raw.trimmed();
    if (line.isEmpty()) {
        kind = Line::Blank;
        return true;
    }
    if (line == "[" || line == "]" || line == "[]") {
        kind = line == "]" ? Line::Close : Line::Open;
        return true;
    }
    // The export ends each record but the last with a comma, which is no part of the object. One
    // is taken off; a second would fail to parse.
    if (line.endsWith(','))
        line.chop(1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        problem = error.error != QJsonParseError::NoError
                      ? QCoreApplication::translate("JournalFile",
                                                    "not a journal record (%1 at column %2)")
                            .arg(error.errorString())
                            .arg(error.offset + 1)
                      : QCoreApplication::translate("JournalFile",
                                                    "not a journal record (one object a line)");
        return false;
    }
    kind = Line::Record;
    object = doc.object();
    return true;
}

qint64 capacityOf(const QString& name) {
    for (const TextField& t : kTexts)
        if (name == QLatin1String(t.name))
            return t.capacity;
    return -1;
}

bool isNumberField(const QString& name) {
    for (const char* n : kNumbers)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Checks one record's fields and fills `out` (the journal number is not
// kept: the store numbers the records it appends).
bool checkRecord(const QJsonObject& o, RecordBuffer& out, QStringList& problems) {
    out.clear();
    const int before = int(problems.size());
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString name = it.key();
        const QJsonValue v = it.value();
        if (isNumberField(name)) {
            // 1.5 becomes 1 in the conversion and no longer compares equal, so it is refused; 3.0
            // does and passes.
            if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
                problems << QCoreApplication::translate("JournalFile", "%1 is not a whole number")
                                .arg(name);
            continue;
        }
        const qint64 capacity = capacityOf(name);
        if (capacity < 0) {
            problems << QCoreApplication::translate("JournalFile", "unknown field %1")
                            .arg(shownText(name.toUtf8()));
            continue;
        }
        if (!v.isString()) {
            problems << QCoreApplication::translate("JournalFile", "%1 is not a text").arg(name);
            continue;
        }
        // As the entries' import: a server cannot store one, and a fixed
        // field would end there.
        if (v.toString().contains(QChar(0))) {
            problems
                << QCoreApplication::translate("JournalFile", "%1 holds a NUL character").arg(name);
            continue;
        }
        if (v.toString().toUtf8().size() > capacity)
            problems << QCoreApplication::translate("JournalFile", "%1 is longer than its %2 bytes")
                            .arg(name)
                            .arg(capacity);
    }
    // The loop reports each field at fault, with one problem a field; the steps below stop at the
    // first. They take the type of each value for granted, so they run only when the loop found
    // nothing.
    if (int(problems.size()) > before)
        return false;

    // A missing field reads as 0, and as an empty text in the next helper, so a record need not
    // name them all.
    const auto number = [&](const char* name) {
        return qint64(o.value(QLatin1String(name)).toDouble());
    };
    const auto text = [&](const char* name) { return o.value(QLatin1String(name)).toString(); };
    // Tested in 64 bits before the narrowing casts below: an entry of 4294967296 would otherwise
    // be stored as 0.
    const auto inRange = [&](const char* name, qint64 low, qint64 high) {
        const qint64 n = number(name);
        if (n >= low && n <= high)
            return true;
        problems << QCoreApplication::translate("JournalFile", "%1 %2 is out of range")
                        .arg(QLatin1String(name))
                        .arg(n);
        return false;
    };
    constexpr qint64 kLong = std::numeric_limits<qint32>::max();
    if (!inRange("entry", 0, std::numeric_limits<quint32>::max()) ||
        !inRange("category", -kLong - 1, kLong) || !inRange("os", -kLong - 1, kLong) ||
        !inRange("day", -kLong - 1, kLong))
        return false;

    JournalStamp& s = out.stamp();
    s.entry = quint32(number("entry"));
    const QString kind = text("kind");
    s.kind = kind == QLatin1String("added")     ? JournalKind::Added
             : kind == QLatin1String("changed") ? JournalKind::Changed
             : kind == QLatin1String("deleted") ? JournalKind::Deleted
                                                : JournalKind::Unknown;
    // A record with no kind, or an empty one, is accepted as Unknown; a text that is none of the
    // three is refused.
    if (s.kind == JournalKind::Unknown && !kind.isEmpty()) {
        problems << QCoreApplication::translate("JournalFile",
                                                "kind %1 is not added, changed or deleted")
                        .arg(shownText(kind.toUtf8()));
        return false;
    }
    const QString saved = text("saved");
    if (!saved.isEmpty()) {
        const QDateTime at = QDateTime::fromString(saved, Qt::ISODateWithMs);
        if (!at.isValid()) {
            problems << QCoreApplication::translate(
                            "JournalFile", "saved %1 is not a time (2026-12-21T14:46:38.800Z)")
                            .arg(shownText(saved.toUtf8()));
            return false;
        }
        s.savedAtMs = at.toMSecsSinceEpoch();
    }
    s.author = text("author");

    auto& u = out.as<UpDateRecord>();
    u.addedToTivet = 0;
    u.category = qint32(number("category"));
    u.os = qint32(number("os"));
    u.dateOfRecord = qint32(number("day"));
    const QString date = text("date");
    if (!date.isEmpty()) {
        const qint32 day = pictures::dayNumberFromDate(QDate::fromString(date, Qt::ISODate));
        if (day == 0) {
            problems << QCoreApplication::translate("JournalFile", "date %1 is not a date")
                            .arg(shownText(date.toUtf8()));
            return false;
        }
        // date and day may each come alone. When both are there they must agree; the test for the
        // field's presence is needed because a missing day reads as 0 and would contradict any
        // date.
        if (o.contains(QLatin1String("day")) && day != u.dateOfRecord) {
            problems << QCoreApplication::translate("JournalFile", "date %1 is not day %2")
                            .arg(date)
                            .arg(u.dateOfRecord);
            return false;
        }
        u.dateOfRecord = day;
    }
    writeFixedUtf8(u.catName, sizeof u.catName, text("catname").toUtf8());
    writeFixedUtf8(u.osName, sizeof u.osName, text("osname").toUtf8());
    writeFixedUtf8(u.title, sizeof u.title, text("title").toUtf8());
    out.setMemo(text("description").toUtf8());
    return true;
}

} // namespace

Outcome exportJournal(Context& context, QIODevice& device, JournalExportReport& report) {
    report = {};
    JournalUse use(context);
    if (!context.table(TableId::UpDate).ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    if (!write(device, "[\n"))
        return deviceFailure(device);
    RecordBuffer scratch(TableId::UpDate);
    // Tells a failed device from a failed engine: the callback stops the reading when a write
    // fails, so this is asked before the engine's status.
    bool written = true;
    const EngineStatus st =
        context.engine(FileId::UpDate)
            .readJournal(0, JournalKind::Unknown, scratch,
                         [&](const RecordBuffer& r, Position, qint64) {
                             // The comma is written with the record after it but lands at the end
                             // of the line before: two records give "{..},", a line break and
                             // "{..}". The last then has none, as JSON demands.
                             QByteArray line = report.records ? ",\n" : "";
                             line += QJsonDocument(recordObject(r)).toJson(QJsonDocument::Compact);
                             written = write(device, line);
                             report.records += written ? 1 : 0;
                             return written;
                         });
    if (!written)
        return deviceFailure(device);
    if (!st.ok())
        return Outcome::failure(st.error);
    // The last record's line is still open and needs a break first, so that the bracket stands
    // alone as parseLine expects; with no record the file is "[" and "]" on two lines.
    if (!write(device, report.records ? "\n]\n" : "]\n"))
        return deviceFailure(device);
    return Outcome::success();
}

// Success does not mean that anything was stored: a dry run and a file with problems also return
// it, and summary.written tells them apart. When one record is refused, none is stored.
Outcome importJournal(Context& context, const QString& path, bool dryRun,
                      JournalImportSummary& summary) {
    summary = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure({file.errorString(), 2});
    JournalUse use(context);

    // Two passes over the file, the second only when the first refused
    // nothing, so that memory stays the same whatever its size.
    const auto pass = [&](const std::function<bool(RecordBuffer&)>& store) {
        // Each pass starts over from the top; with an empty store function it only checks. False
        // means that reading or storing failed, while problems in the file go to the summary and
        // the pass reads on, so that they are reported together.
        file.seek(0);
        RecordBuffer record(TableId::UpDate);
        qint64 lineNumber = 0;
        bool opened = false;
        bool closed = false;
        while (!file.atEnd()) {
            const QByteArray raw = file.readLine(qint64(kMemoCapacity) * 7 + 4096);
            ++lineNumber;
            const QString where =
                QCoreApplication::translate("JournalFile", "line %1").arg(lineNumber);
            Line kind;
            QJsonObject object;
            QString problem;
            if (!parseLine(raw, kind, object, problem)) {
                summary.problems.append({where, problem});
                continue;
            }
            if (kind == Line::Blank)
                continue;
            if (kind == Line::Open) {
                opened = true;
                continue;
            }
            if (kind == Line::Close) {
                closed = true;
                continue;
            }
            if (!opened || closed) {
                summary.problems.append({where, QCoreApplication::translate(
                                                    "JournalFile", "a record outside the array")});
                continue;
            }
            QStringList problems;
            if (!checkRecord(object, record, problems)) {
                for (const QString& p : std::as_const(problems))
                    summary.problems.append({where, p});
                continue;
            }
            ++summary.records;
            if (store && !store(record))
                return false;
        }
        // An empty file and one cut off before its closing bracket are caught here; the line named
        // is the last one read.
        if (!opened || !closed)
            summary.problems.append(
                {QCoreApplication::translate("JournalFile", "line %1").arg(lineNumber),
                 QCoreApplication::translate(
                     "JournalFile", "not a journal file: no array of records (export --journal)")});
        return file.error() == QFileDevice::NoError;
    };
    if (!pass({}))
        return Outcome::failure({file.errorString(), 0});
    // A dry run makes no store.
    if (dryRun || !summary.problems.isEmpty())
        return Outcome::success();
    if (!context.table(TableId::UpDate).ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    Engine& e = context.engine(FileId::UpDate);
    if (e.isReadOnly())
        return Outcome::failure(storeError(StoreError::AccessDenied));

    // Begun before the highest number is read, so that no other station can append between that
    // and the commit.
    EngineStatus st = e.begin(true);
    if (!st.ok())
        return Outcome::failure(st.error);
    qint64 next = 0;
    st = e.highestNumber(TableId::UpDate, next);
    summary.firstNumber = next + 1;
    // The second pass counts from 0 again; the first count is kept to compare.
    const qint64 checked = summary.records;
    summary.records = 0;
    e.keepJournalStamps(true);
    e.sizeCacheForBulk(true);
    qint64 version = 0;
    // When the highest number could not be read the pass is left out. An insert that fails puts
    // its status in st and ends the pass.
    const bool read = st.ok() && pass([&](RecordBuffer& r) {
                          r.as<UpDateRecord>().recordNumber = quint32(++next);
                          st = e.insertRecord(r, version);
                          return st.ok();
                      });
    // Put back before the result is looked at, so that the settings do not outlast a failure.
    e.keepJournalStamps(false);
    e.sizeCacheForBulk(false);
    // Commits only when the second pass read to the end, stored as many records as were checked
    // and found no problem. A pass that read on but differs is told as a changed file. An insert's
    // own failure leaves st not ok, so both branches are passed over and its error is kept.
    if (st.ok() && read && summary.records == checked && summary.problems.isEmpty())
        st = e.commit();
    else if (st.ok())
        st = {Fault::Other,
              read ? storeError(StoreError::FileChangedWhileRead)
                   : ErrorInfo{file.errorString(), 0},
              {}};
    if (!st.ok()) {
        // The failure above is the one to tell; a rollback that fails too
        // leaves nothing stored either.
        std::ignore = e.rollback();
        return Outcome::failure(st.error);
    }
    summary.written = true;
    return Outcome::success();
}

} // namespace notivar::store::inout
