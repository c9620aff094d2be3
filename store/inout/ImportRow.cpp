/*
 * Turns the raw fields of one row into a typed entry. checkRow() sends the columns through a
 * Checker, which tests a field's kind, then its content, then its range or length. A refusal
 * records a problem and yields 0 or an empty text, so the checks go on and one pass reports on the
 * whole row. Names that are missing are then filled from their counterparts. When the answer is
 * false, the entry is still filled with whatever passed.
 */
#include "ImportRow.h"

#include "platform/core/Pictures.h"
#include "store/core/Records.h"

#include <QCoreApplication>

#include <limits>

namespace notivar::store::inout {

namespace {

// Decodes each sequence into cp, then judges the value. For E2 82 AC the lead byte gives more = 2
// and cp = 2, the next makes it 0x82, the last 0x20AC, which is at least 0x800 and passes. ED A0
// 80 comes to 0xD800, a surrogate, and fails. Empty input passes.
bool isUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned c = *p++;
        if (c < 0x80)
            continue;
        int more;
        unsigned cp;
        // Lead bytes C0 and C1 could only start overlong forms of ASCII, 80 to BF are continuation
        // bytes, and F5 upwards would pass U+10FFFF, so all of these end in the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // p is already past the lead byte, so this makes sure the continuation bytes exist before
        // they are read.
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (p[i] & 0x3F);
        }
        p += more;
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

// Drops spaces only, not tabs or line breaks, and works on its own copy, so the raw row keeps its
// bytes.
QByteArray withoutTrailingBlanks(QByteArray text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text.truncate(n);
    return text;
}

// Checks one row's fields and adds refusals to the caller's list. It keeps references, so the
// reader, the row and the list must outlive it. Once m_ok is false it stays so.
class Checker {
public:
    Checker(const RowReader& reader, const RawRow& row, QList<ImportProblem>& problems)
        : m_reader(reader), m_row(row), m_problems(problems) {}

    const RawField& field(Column c) const { return m_row.fields[static_cast<int>(c)]; }
    bool given(Column c) const {
        // A blank Text is a missing value in a numeric column but a real, empty text elsewhere. A
        // blank String still counts as given, so integer() refuses it for its kind.
        const RawField& f = field(c);
        return f.kind != RawField::Absent && f.kind != RawField::Null &&
               !(f.kind == RawField::Text && f.text.trimmed().isEmpty() && isNumericColumn(c));
    }
    void refuse(Column c, const QString& reason) {
        m_problems.append({m_reader.fieldWhere(m_row, c), reason});
        m_ok = false;
    }
    bool ok() const { return m_ok; }

    // An integer within [low, high]; absent, null or blank gives 0.
    qint64 integer(Column c, qint64 low, qint64 high) {
        if (!given(c))
            return 0;
        const RawField& f = field(c);
        if (f.kind != RawField::Text && f.kind != RawField::Number) {
            refuse(c, QCoreApplication::translate("ImportRow", "not a number"));
            return 0;
        }
        bool ok = false;
        const QByteArray t = f.text.trimmed();
        // Fractions, exponents and values beyond 64 bits fail here, so 1.0 and 1e3 are refused
        // even when the kind is Number, and the range test below sees a value that has not
        // wrapped.
        const qint64 v = t.toLongLong(&ok);
        if (!ok) {
            refuse(c, QCoreApplication::translate("ImportRow", "\"%1\" is not a whole number")
                          .arg(shownText(t)));
            return 0;
        }
        if (v < low || v > high) {
            refuse(c, QCoreApplication::translate("ImportRow", "%1 is out of range (%2 to %3)")
                          .arg(v)
                          .arg(low)
                          .arg(high));
            return 0;
        }
        return v;
    }

    QByteArray text(Column c) {
        const RawField& f = field(c);
        if (f.kind == RawField::Absent || f.kind == RawField::Null)
            return {};
        if (f.kind != RawField::Text && f.kind != RawField::String) {
            refuse(c, QCoreApplication::translate("ImportRow", "not a text"));
            return {};
        }
        if (!isUtf8(f.text)) {
            refuse(c, QCoreApplication::translate("ImportRow", "the text is not UTF-8"));
            return {};
        }
        // A server cannot store one, and an export would write it raw.
        if (f.text.contains('\0')) {
            refuse(c, QCoreApplication::translate("ImportRow", "the text holds a NUL character"));
            return {};
        }
        const QByteArray t = withoutTrailingBlanks(f.text);
        // Counted in bytes, not characters, after the trailing blanks are gone: 42 bytes ending in
        // 2 spaces fit a capacity of 40. A longer text is refused, never cut.
        if (t.size() > columnCapacity(c)) {
            refuse(c,
                   QCoreApplication::translate("ImportRow", "%1 bytes, longer than the field's %2")
                       .arg(t.size())
                       .arg(columnCapacity(c)));
            return {};
        }
        return t;
    }

private:
    const RowReader& m_reader;
    const RawRow& m_row;
    QList<ImportProblem>& m_problems;
    bool m_ok = true;
};

} // namespace

bool checkRow(const RowReader& reader, const RawRow& row, ImportEntry& entry,
              QList<ImportProblem>& problems) {
    // Clears what an earlier row may have left in an entry the caller uses again.
    entry = ImportEntry{};
    entry.where = row.where;
    problems += row.problems;
    Checker check(reader, row, problems);
    constexpr qint64 kLongMin = std::numeric_limits<qint32>::min();
    constexpr qint64 kLongMax = std::numeric_limits<qint32>::max();

    // The range is exactly that of quint32, so the cast cannot change the value; the qint32 casts
    // below rest on their limits in the same way.
    entry.number = quint32(check.integer(Column::Number, 0, std::numeric_limits<quint32>::max()));
    const qint64 day = check.integer(Column::Day, kLongMin, kLongMax);
    // Set only by a date that parsed, which keeps "no date" apart from any day number.
    std::optional<qint32> dateDay;
    if (check.field(Column::Date).kind != RawField::Absent &&
        check.field(Column::Date).kind != RawField::Null) {
        const RawField& f = check.field(Column::Date);
        const QByteArray t = f.text.trimmed();
        if (f.kind != RawField::Text && f.kind != RawField::String) {
            check.refuse(Column::Date, QCoreApplication::translate("ImportRow", "not a date"));
        } else if (!t.isEmpty()) {
            const QDate date = QDate::fromString(QString::fromLatin1(t), Qt::ISODate);
            // fromString() can accept a date with more behind it, so the length is tested as well:
            // 2024-03-05 passes, 2024-03-05T10:00 does not. 0 serves as the mark of failure
            // because day 0 means no date.
            const qint32 d =
                date.isValid() && t.size() == 10 ? pictures::dayNumberFromDate(date) : 0;
            if (d == 0)
                check.refuse(Column::Date, QCoreApplication::translate(
                                               "ImportRow", "\"%1\" is not a date (YYYY-MM-DD)")
                                               .arg(shownText(t)));
            else
                dateDay = d;
        }
    }
    // A file may carry both columns, as the CSV export does, but they must agree. A blank Day is
    // not compared; a Day of 0 written out beside a date is refused.
    if (dateDay && check.given(Column::Day) && day != *dateDay)
        check.refuse(Column::Day, QCoreApplication::translate(
                                      "ImportRow", "day %1 is not the date's day number %2")
                                      .arg(day)
                                      .arg(*dateDay));
    // The date decides when there is one. Otherwise the Day number stands, so a day without a
    // calendar date, exported with a blank date, comes back unchanged.
    entry.day = dateDay ? *dateDay : qint32(day);

    entry.category = qint32(check.integer(Column::Category, kLongMin, kLongMax));
    entry.os = qint32(check.integer(Column::Os, kLongMin, kLongMax));
    entry.categoryName = check.text(Column::CategoryName);
    entry.osName = check.text(Column::OsName);
    entry.title = check.text(Column::Title);
    entry.description = check.text(Column::Description);
    entry.catName = check.text(Column::CatName);
    entry.osNameCopy = check.text(Column::OsNameCopy);
    // Either name stands for the other when a file gives only one.
    const auto absent = [&](Column c) {
        // Asks about the field's presence, not its content: an empty Text counts as given and is
        // not filled from the other name.
        const RawField::Kind k = check.field(c).kind;
        return k == RawField::Absent || k == RawField::Null;
    };
    // Both flags are taken from the row itself, so a name copied below can still be told from one
    // the file gave.
    entry.catNameGiven = !absent(Column::CatName);
    entry.osNameCopyGiven = !absent(Column::OsNameCopy);
    // With only one of the pair present, one of these two steps copies it to the other; with both
    // missing, both stay empty.
    if (!entry.catNameGiven)
        entry.catName = entry.categoryName;
    if (absent(Column::CategoryName))
        entry.categoryName = entry.catName;
    if (!entry.osNameCopyGiven)
        entry.osNameCopy = entry.osName;
    if (absent(Column::OsName))
        entry.osName = entry.osNameCopy;
    // The Checker knows only its own refusals, so the problems the reader found are asked for
    // separately.
    return check.ok() && row.problems.isEmpty();
}

} // namespace notivar::store::inout
