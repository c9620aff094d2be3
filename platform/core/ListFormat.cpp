/*
 * Parses a list format string in one pass from left to right, with no backtracking.
 * ListFormat::parse() lets Reader take each column's width and data alignment, then loops over the
 * column's flags, header and picture until a digit or a finished picture ends it. A failing step
 * leaves its reason in one local text, and a reason there discards the columns already read.
 */
#include "ListFormat.h"

#include "Pictures.h"

namespace notivar {

namespace {

class Reader {
public:
    explicit Reader(const QString& s) : m_s(s) {}

    bool atEnd() const { return m_pos >= m_s.size(); }
    // The null character at the end matches no letter, digit or sign, so callers may look ahead
    // without a length check.
    QChar peek() const { return atEnd() ? QChar() : m_s.at(m_pos); }
    int pos() const { return m_pos; }
    void skip() { ++m_pos; }

    bool readNumber(int* value) {
        const int start = m_pos;
        while (!atEnd() && peek().isDigit())
            ++m_pos;
        // Six digits at most, so toInt() cannot overflow; the position has moved past the digits
        // even when this fails.
        if (m_pos == start || m_pos - start > 6)
            return false;
        *value = m_s.mid(start, m_pos - start).toInt();
        return true;
    }

    // Text up to the next `end`, which is consumed. False if there is none.
    bool readUntil(QChar end, QString* text) {
        const int close = m_s.indexOf(end, m_pos);
        if (close < 0)
            return false;
        *text = m_s.mid(m_pos, close - m_pos);
        m_pos = close + 1;
        return true;
    }

    // An optional alignment letter with an optional "(indent)".
    bool readAlignment(ListColumn::Align* align, int* indent, QString* error) {
        // A missing letter is not an error: nothing is consumed and the caller's defaults stand.
        // "R(-3)" gives Right and -3, while "R()" fails because the brackets need a number.
        const QChar c = peek().toUpper();
        if (c == QLatin1Char('L'))
            *align = ListColumn::Align::Left;
        else if (c == QLatin1Char('R') || c == QLatin1Char('D'))
            *align = ListColumn::Align::Right;
        else if (c == QLatin1Char('C'))
            *align = ListColumn::Align::Center;
        else
            return true;
        skip();
        if (peek() == QLatin1Char('(')) {
            skip();
            bool negative = false;
            if (peek() == QLatin1Char('-')) {
                negative = true;
                skip();
            }
            if (!readNumber(indent) || peek() != QLatin1Char(')')) {
                *error = QStringLiteral("bad indent at %1").arg(m_pos);
                return false;
            }
            if (negative)
                *indent = -*indent;
            skip();
        }
        return true;
    }

private:
    // Held by reference: the string must outlive the reader.
    const QString& m_s;
    int m_pos = 0;
};

} // namespace

std::optional<ListFormat> ListFormat::parse(const QString& format, QString* error) {
    QString why;
    ListFormat result;
    Reader r(format);
    while (!r.atEnd()) {
        ListColumn col;
        if (!r.readNumber(&col.width)) {
            why = QStringLiteral("column width expected at %1").arg(r.pos());
            break;
        }
        if (!r.readAlignment(&col.align, &col.indent, &why))
            break;
        bool failed = false;
        bool pictureSeen = false;
        while (!r.atEnd() && !failed && !pictureSeen) {
            const QChar c = r.peek();
            // In "20L~A~30R" the 3 ends the first column, after the header's alignment was found
            // missing; the next round reads width 30.
            if (c.isDigit())
                break; // the next column
            if (c == QLatin1Char('|')) {
                col.divider = true;
                r.skip();
            } else if (c.toUpper() == QLatin1Char('M')) {
                col.resizable = true;
                r.skip();
            } else if (c == QLatin1Char('~')) {
                r.skip();
                // A header may hold "|", "@" or digits, since its text is taken whole up to the
                // closing sign.
                if (!r.readUntil(QLatin1Char('~'), &col.header)) {
                    why = QStringLiteral("header without closing ~ at %1").arg(r.pos());
                    failed = true;
                } else if (!r.readAlignment(&col.headerAlign, &col.headerIndent, &why)) {
                    failed = true;
                }
            } else if (c == QLatin1Char('@')) {
                r.skip();
                QString pic;
                QString bad;
                if (!r.readUntil(QLatin1Char('@'), &pic) || pic.isEmpty()) {
                    why = QStringLiteral("picture without closing @ at %1").arg(r.pos());
                    failed = true;
                } else if (!Picture::parse(pic, &bad).isValid()) {
                    why = QStringLiteral("%1 at %2").arg(bad).arg(r.pos());
                    failed = true;
                } else {
                    // A "|" or "M" must come before the picture; after it the outer loop expects a
                    // width and fails.
                    col.picture = QLatin1Char('@') + pic;
                    pictureSeen = true; // a picture ends its column
                }
            } else {
                why = QStringLiteral("unexpected '%1' at %2").arg(c).arg(r.pos());
                failed = true;
            }
        }
        if (failed)
            break;
        result.m_columns.append(col);
    }
    // An empty string reaches this point without a reason set, so it is refused here.
    if (why.isEmpty() && result.m_columns.isEmpty())
        why = QStringLiteral("no columns");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return result;
}

int ListFormat::totalWidth() const {
    int w = 0;
    for (const ListColumn& c : m_columns)
        w += c.width;
    return w;
}

} // namespace notivar
