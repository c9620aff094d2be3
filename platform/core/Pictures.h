#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace notivar {

// Display pictures shared by every window: how a stored value is shown and
// how an entry's text is read back. A picture is written with or without its
// leading "@" ("@n_10" and "n_10" are the same picture).
//
//   @n_N   integer right-aligned in N positions, blank-filled, no separators.
//          A number wider than N is shown whole, never cut or starred.
//   @nN    the same with "," thousands separators.
//   @d2b   date as month/day/four-digit year in 10 positions, the month's tens
//          digit blank when zero, the day always two digits; day 0 is blank.
//          (@d2 is accepted as the same picture.)
//   @sN    text of N characters (N bytes of UTF-8 in an entry).
class Picture {
public:
    enum class Kind { Invalid, Number, Date, Text };

    // The widest pictures a layout can use: a number needs at most 26
    // positions (a 64-bit value with separators), and no text is longer than
    // a description (32767). Wider ones are refused, so no window pads or
    // cuts a value to an absurd width.
    static constexpr int kMaxNumberWidth = 32;
    static constexpr int kMaxTextWidth = 32767;

    Picture() = default;
    // An invalid picture for an unknown or too wide one; error says which.
    static Picture parse(const QString& picture, QString* error = nullptr);

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != Kind::Invalid; }
    // Positions the picture shows; for @sN also the entry's limit in bytes.
    int width() const { return m_width; }
    bool grouped() const { return m_grouped; }
    QString text() const { return m_text; }

    // Formats a number (Number pictures) or a day number (Date pictures).
    QString format(int64_t value) const;
    // Formats a text (Text pictures): at most width() characters, trailing
    // blanks removed. Number and Date pictures read the text as a number.
    QString formatText(const QString& value) const;

    // Reads an entry's text back. Blank gives 0. Returns false for text the
    // picture cannot hold (letters in a number, an impossible date).
    bool parse(const QString& text, int64_t* value) const;

private:
    Kind m_kind = Kind::Invalid;
    int m_width = 0;
    bool m_grouped = false;
    QString m_text;
};

namespace pictures {

QString formatNumber(int64_t value, int width, bool grouped = false);

// Day numbers count from 28 December 1800 (day 4 is 1 January 1801); 0 means
// no date. Days before 1 (and after 31 December 9999) have no QDate.
QDate dateFromDayNumber(int64_t day);
int32_t dayNumberFromDate(const QDate& date); // 0 for an invalid date

// " 1/05/2006" for 5 January 2006; blank for 0 or a day without a date.
QString formatDate(int64_t day);

// Reads month/day/year as typed into a date entry: "1/5/2006", "01/05/2006",
// " 1/05/2006" or "1/5/06" ("-" and "." also separate). Blank reads as 0.
// A two-digit year yy is taken as 20yy when yy <= (referenceYear % 100) + 20,
// else as 19yy: a sliding window that keeps dates up to twenty years ahead in
// this century (in 2026: 00-46 are 2000-2046, 47-99 are 1947-1999).
// referenceYear 0 means the current year. Impossible dates (2/31/2006, month
// 13) and years outside 1801..9999 are refused.
bool parseDate(const QString& text, int32_t* day, int referenceYear = 0);

// Year for a two-digit year under the window above.
int expandTwoDigitYear(int yy, int referenceYear);

// Reads an integer as typed: optional blanks, an optional "-", digits; ","
// separators are allowed. Blank reads as 0.
bool parseNumber(const QString& text, int64_t* value);

} // namespace pictures
} // namespace notivar
