/*
 * Turns picture strings such as "@n_5", "@s20" or "@d2" into Picture objects, and uses those to
 * convert between integers and the text shown or typed. A Picture holds just a kind, a width and a
 * grouping choice; its conversion methods branch on the kind and hand numbers and dates to the
 * free functions in pictures. Dates travel as day counts from kEpoch, with 0 standing for no date.
 * Typed text that is refused makes the parsers return false and leaves the caller's value as it
 * was.
 */
#include "Pictures.h"

#include <QRegularExpression>

namespace notivar {

namespace {

// Day 0 is 28 December 1800.
const QDate kEpoch(1800, 12, 28);

} // namespace

Picture Picture::parse(const QString& picture, QString* error) {
    Picture p;
    QString s = picture.trimmed();
    if (s.startsWith(QLatin1Char('@')))
        s.remove(0, 1);
    // Kept in the caller's letter case and set before any check, so a refused picture can still be
    // named in the error.
    p.m_text = QLatin1Char('@') + s;
    const QString lower = s.toLower();
    static const QRegularExpression number(QStringLiteral("^n(_?)(\\d+)$"));
    static const QRegularExpression text(QStringLiteral("^s(\\d+)$"));
    QString digits;
    int widest = 0;
    if (auto m = number.match(lower); m.hasMatch()) {
        p.m_kind = Kind::Number;
        // The underscore switches grouping off: "n_5" gives plain digits, "n5" gives commas.
        p.m_grouped = m.captured(1).isEmpty();
        digits = m.captured(2);
        widest = kMaxNumberWidth;
    } else if (auto t = text.match(lower); t.hasMatch()) {
        p.m_kind = Kind::Text;
        digits = t.captured(1);
        widest = kMaxTextWidth;
    } else if (lower == QLatin1String("d2b") || lower == QLatin1String("d2")) {
        p.m_kind = Kind::Date;
        p.m_width = 10;
    }
    QString why;
    if (p.m_kind == Kind::Invalid) {
        why = QStringLiteral("unknown picture \"%1\"").arg(p.m_text);
    } else if (p.m_kind != Kind::Date) {
        bool ok = false;
        const qlonglong width = digits.toLongLong(&ok); // fails only past 18 digits
        // A failed conversion also yields 0, so ok is tested first; otherwise a width of too many
        // digits would be reported as missing.
        if (ok && width <= 0)
            why = QStringLiteral("picture \"%1\" has no width").arg(p.m_text);
        else if (!ok || width > widest)
            why = QStringLiteral("picture \"%1\" is wider than the %2 positions %3")
                      .arg(p.m_text)
                      .arg(widest)
                      .arg(p.m_kind == Kind::Number ? QStringLiteral("a number can use")
                                                    : QStringLiteral("a text can hold"));
        else
            p.m_width = int(width);
    }
    if (!why.isEmpty()) {
        p.m_kind = Kind::Invalid;
        p.m_width = 0;
        if (error)
            *error = why;
    }
    return p;
}

QString Picture::format(int64_t value) const {
    switch (m_kind) {
    case Kind::Number:
        return pictures::formatNumber(value, m_width, m_grouped);
    case Kind::Date:
        return pictures::formatDate(value);
    case Kind::Text:
        return formatText(QString::number(value));
    case Kind::Invalid:
        break;
    }
    return QString::number(value);
}

// Under a number or date picture the text is read as an integer and passed to format(), so "4"
// under a date picture gives " 1/01/1801"; unreadable text comes back unchanged. The calls cannot
// loop, since format() returns here only for the text kind, which the first branch finishes.
QString Picture::formatText(const QString& value) const {
    if (m_kind == Kind::Text) {
        QString s = value.left(m_width);
        // A cut must not leave half of a surrogate pair.
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
        return s;
    }
    int64_t v = 0;
    if (m_kind != Kind::Invalid && pictures::parseNumber(value, &v))
        return format(v);
    return value;
}

bool Picture::parse(const QString& text, int64_t* value) const {
    switch (m_kind) {
    case Kind::Number:
        return pictures::parseNumber(text, value);
    case Kind::Date: {
        int32_t day = 0;
        if (!pictures::parseDate(text, &day))
            return false;
        *value = day;
        return true;
    }
    case Kind::Text:
    case Kind::Invalid:
        break;
    }
    return false;
}

namespace pictures {

QString formatNumber(int64_t value, int width, bool grouped) {
    // Negating the lowest int64_t directly would overflow. Adding 1 before negating and giving it
    // back as unsigned yields 9223372036854775808.
    QString digits = QString::number(value < 0 ? -(value + 1) + uint64_t(1) : uint64_t(value));
    if (grouped) {
        // Works from the right: "1234567" becomes "1234,567", then "1,234,567". The sign is added
        // afterwards, or "-123" would turn into "-,123".
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    // Too wide for the picture: shown whole rather than cut or starred.
    return digits.rightJustified(width, QLatin1Char(' '), false);
}

QDate dateFromDayNumber(int64_t day) {
    // Bounds the argument before the date arithmetic; the year test below sets the exact upper
    // end. Day 1 is 29 December 1800.
    if (day < 1 || day > 3'000'000)
        return {};
    const QDate d = kEpoch.addDays(day);
    return d.year() <= 9999 ? d : QDate();
}

int32_t dayNumberFromDate(const QDate& date) {
    if (!date.isValid() || date <= kEpoch || date.year() > 9999)
        return 0;
    return int32_t(kEpoch.daysTo(date));
}

QString formatDate(int64_t day) {
    const QDate d = dateFromDayNumber(day);
    if (!d.isValid())
        return {};
    // The month is padded with a blank and the day with a zero, giving the ten positions of the
    // date picture: " 3/07/2024".
    return QStringLiteral("%1/%2/%3")
        .arg(d.month(), 2, 10, QLatin1Char(' '))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

int expandTwoDigitYear(int yy, int referenceYear) {
    // With reference year 2024 the limit is 44, so 44 means 2044 and 45 means 1945.
    const int limit = referenceYear % 100 + 20;
    return yy <= limit ? 2000 + yy : 1900 + yy;
}

bool parseDate(const QString& text, int32_t* day, int referenceYear) {
    const QString s = text.trimmed();
    if (s.isEmpty()) {
        *day = 0;
        return true;
    }
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{2}|\\d{4})$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    const int month = m.captured(1).toInt();
    const int dayOfMonth = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        if (referenceYear == 0)
            referenceYear = QDate::currentDate().year();
        year = expandTwoDigitYear(year, referenceYear);
    }
    // Starting at 1801 keeps accepted dates after the epoch, so a typed date never yields 0, the
    // value of an empty entry.
    if (year < 1801 || year > 9999)
        return false;
    // The pattern checks digits only; QDate refuses days the month lacks, such as 2/30.
    const QDate d(year, month, dayOfMonth);
    if (!d.isValid())
        return false;
    *day = dayNumberFromDate(d);
    return true;
}

bool parseNumber(const QString& text, int64_t* value) {
    QString s = text.trimmed();
    if (s.isEmpty()) {
        *value = 0;
        return true;
    }
    // Commas must be followed by three digits: "1,234" passes, "12,34" does not.
    static const QRegularExpression re(QStringLiteral("^-?\\s*\\d{1,3}(,?\\d{3})*$|^-?\\s*\\d+$"));
    if (!re.match(s).hasMatch())
        return false;
    // Blanks go too, because the pattern allows "- 5", which toLongLong would refuse.
    s.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

} // namespace pictures
} // namespace notivar
