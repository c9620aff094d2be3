/*
 * Pulls rows out of a JSON array one element per call to next(), so the whole document is never
 * held as a tree. next() handles the array's brackets and commas, readObject() the members of an
 * element, and readValue() what stands after each colon, as raw text that is not converted here.
 * They share one forward-only input, so each leaves it just behind what it read. Two kinds of
 * trouble are kept apart: a refused member or element goes into the row's problems and reading
 * goes on, while broken syntax sets m_fileProblem, which ends reading for good.
 */
#include "JsonReader.h"

#include <QCoreApplication>

namespace notivar::store::inout {

namespace {

// Bounds the recursion of readValue(), so a file of nothing but opening brackets is refused before
// it can exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr qint64 kMembersShown = 10; // unknown or repeated members of one element

QString elementPath(qint64 index) {
    return QStringLiteral("$[%1]").arg(index);
}

// False when the field would be longer than any column holds.
bool appendUtf8(QByteArray& out, uint cp) {
    // Picks the UTF-8 length by the size of the code point: 0xE9 takes two bytes, C3 A9, and
    // 0x20AC three, E2 82 AC. The bytes go through addToField() one at a time, so escaped
    // characters count against the same limit as plain ones.
    char bytes[4];
    int n = 0;
    if (cp < 0x80) {
        bytes[n++] = char(cp);
    } else if (cp < 0x800) {
        bytes[n++] = char(0xC0 | (cp >> 6));
        bytes[n++] = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        bytes[n++] = char(0xE0 | (cp >> 12));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (cp & 0x3F));
    } else {
        bytes[n++] = char(0xF0 | (cp >> 18));
        bytes[n++] = char(0x80 | ((cp >> 12) & 0x3F));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (cp & 0x3F));
    }
    for (int i = 0; i < n; ++i)
        if (!addToField(out, static_cast<unsigned char>(bytes[i])))
            return false;
    return true;
}

// The value of one hex digit, or -1 for anything else, including the negative value that stands
// for the end of the input.
int hexValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Peeks before each get, so the first byte that is not a blank stays unread for the caller to
// judge.
void JsonReader::skipBlanks() {
    for (int c = m_in.peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = m_in.peek())
        m_in.get();
}

// Records where the input stands now and keeps only the first problem, so a later one can't hide
// the cause. It returns false in every case, which lets callers write "return syntax(...)".
bool JsonReader::syntax(const QString& reason, const QString& path) {
    if (!m_fileProblem)
        m_fileProblem =
            ImportProblem{QCoreApplication::translate("JsonReader", "line %1, column %2 (%3)")
                              .arg(m_in.line())
                              .arg(m_in.column())
                              .arg(path),
                          reason};
    return false;
}

// Expects the caller to have seen the opening quote and consumes through the closing one. The
// result is the unescaped text; on failure `out` may hold part of it.
bool JsonReader::readString(QByteArray& out, const QString& path) {
    out.clear();
    m_in.get(); // the opening quote
    for (;;) {
        const int c = m_in.get();
        if (c < 0)
            return syntax(
                QCoreApplication::translate("JsonReader", "a string is not closed before the end"),
                path);
        if (c == '"')
            return true;
        if (c < 0x20)
            return syntax(
                QCoreApplication::translate("JsonReader", "a control character inside a string"),
                path);
        int plain = c; // the byte the character stands for, unless it is a \u escape
        if (c == '\\') {
            const int e = m_in.get();
            switch (e) {
            case '"':
            case '\\':
            case '/':
                plain = e;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                // Reads exactly four digits and stops at the first byte that is not one, which
                // also covers the input ending inside the escape.
                auto readHex = [&](uint& v) {
                    v = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int h = hexValue(m_in.get());
                        if (h < 0)
                            return false;
                        v = v << 4 | uint(h);
                    }
                    return true;
                };
                uint cp = 0;
                if (!readHex(cp))
                    return syntax(QCoreApplication::translate(
                                      "JsonReader", "a \\u escape without four hex digits"),
                                  path);
                if (cp >= 0xD800 && cp < 0xDC00) {
                    uint low = 0;
                    if (m_in.get() != '\\' || m_in.get() != 'u' || !readHex(low) || low < 0xDC00 ||
                        low > 0xDFFF)
                        return syntax(
                            QCoreApplication::translate("JsonReader", "half of a surrogate pair"),
                            path);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return syntax(
                        QCoreApplication::translate("JsonReader", "half of a surrogate pair"),
                        path);
                }
                if (!appendUtf8(out, cp))
                    return syntax(fieldTooLong(), path);
                // The bytes are already in `out`; falling through would add `plain`, which still
                // holds the backslash.
                continue;
            }
            default:
                return syntax(
                    QCoreApplication::translate("JsonReader", "an unknown escape in a string"),
                    path);
            }
        }
        if (!addToField(out, plain))
            return syntax(fieldTooLong(), path);
    }
}

// Checks the JSON grammar for numbers while copying the text unchanged; range and meaning are left
// to whoever uses the field. "-", "01", "1." and "1e" are malformed, "-0.5e3" passes.
bool JsonReader::readNumber(QByteArray& out, const QString& path) {
    out.clear();
    bool tooLong = false;
    // Once a byte does not fit, `tooLong` stays set and take() consumes nothing more. The grammar
    // checks below test it so that an overlong number is reported as too long, not as malformed.
    auto take = [&] {
        tooLong = tooLong || !addToField(out, m_in.get());
        return !tooLong;
    };
    auto digits = [&] {
        int n = 0;
        for (int c = m_in.peek(); c >= '0' && c <= '9' && take(); c = m_in.peek())
            ++n;
        return n;
    };
    const QString malformed = QCoreApplication::translate("JsonReader", "a malformed number");
    if (m_in.peek() == '-')
        take();
    // Must be looked at before digits() consumes it. A lone 0 is fine, but "01" has a leading zero
    // and two digits.
    const bool leadingZero = m_in.peek() == '0';
    const int intDigits = digits();
    if (!tooLong && (intDigits == 0 || (leadingZero && intDigits > 1)))
        return syntax(malformed, path);
    if (!tooLong && m_in.peek() == '.' && take() && digits() == 0 && !tooLong)
        return syntax(malformed, path);
    if (!tooLong && (m_in.peek() == 'e' || m_in.peek() == 'E') && take()) {
        if ((m_in.peek() == '+' || m_in.peek() == '-'))
            take();
        if (digits() == 0 && !tooLong)
            return syntax(malformed, path);
    }
    if (tooLong)
        return syntax(fieldTooLong(), path);
    return true;
}

// Matches only the letters of the word. In "nullx" the x stays unread and fails in the caller,
// which expects a comma or a closing bracket there.
bool JsonReader::readWord(const char* word, const QString& path) {
    for (const char* p = word; *p; ++p)
        if (m_in.get() != *p)
            return syntax(QCoreApplication::translate("JsonReader", "an unexpected character"),
                          path);
    return true;
}

// The first byte decides the kind. Members start at depth 0 and each nested level adds one, so
// depth 64 is still read and 65 is refused.
bool JsonReader::readValue(RawField& out, const QString& path, int depth) {
    if (depth > kMaxDepth)
        return syntax(QCoreApplication::translate("JsonReader", "values nested too deeply"), path);
    skipBlanks();
    const int c = m_in.peek();
    out.text.clear();
    if (c == '"') {
        out.kind = RawField::String;
        return readString(out.text, path);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        out.kind = RawField::Number;
        return readNumber(out.text, path);
    }
    if (c == 'n') {
        out.kind = RawField::Null;
        return readWord("null", path);
    }
    // true, false, arrays and objects all end up as Other with empty text, so the row records that
    // a value was given, but not what it was.
    out.kind = RawField::Other;
    if (c == 't')
        return readWord("true", path);
    if (c == 'f')
        return readWord("false", path);
    if (c != '[' && c != '{')
        return c < 0 ? syntax(QCoreApplication::translate("JsonReader",
                                                          "a value is missing before the end"),
                              path)
                     : syntax(QCoreApplication::translate("JsonReader", "an unexpected character"),
                              path);
    // An array or object where a field's value should be: read past it.
    const bool object = c == '{';
    const int close = object ? '}' : ']';
    m_in.get();
    skipBlanks();
    if (m_in.peek() == close) {
        m_in.get();
        return true;
    }
    for (;;) {
        // Nested values are parsed in full and dropped: the reader must find the matching bracket,
        // and a bracket inside a string must not count. Syntax and length errors in them still
        // stop the file.
        RawField ignored;
        if (object) {
            skipBlanks();
            if (m_in.peek() != '"')
                return syntax(QCoreApplication::translate("JsonReader", "a member name is missing"),
                              path);
            QByteArray name;
            if (!readString(name, path))
                return false;
            skipBlanks();
            if (m_in.peek() != ':')
                return syntax(QCoreApplication::translate("JsonReader",
                                                          "a colon is missing after a member name"),
                              path);
            m_in.get();
        }
        if (!readValue(ignored, path, depth + 1))
            return false;
        skipBlanks();
        const int d = m_in.peek();
        if (d != close && d != ',')
            return syntax(
                QCoreApplication::translate("JsonReader", "a comma or closing bracket is missing"),
                path);
        m_in.get();
        if (d == close)
            return true;
    }
}

// Counts each refusal but records only the first kMembersShown; readObject() adds one line for the
// rest.
void JsonReader::refuseMember(RawRow& row, const QString& memberPath, const QString& reason) {
    // An element of a million unknown members is refused without a problem each.
    if (++m_membersRefused <= kMembersShown)
        row.problems.append({memberPath, reason});
}

bool JsonReader::readObject(RawRow& row) {
    const QString path = row.where;
    // The count belongs to one element, so it starts anew here.
    m_membersRefused = 0;
    m_in.get(); // {
    skipBlanks();
    if (m_in.peek() == '}') {
        m_in.get();
        return true;
    }
    for (;;) {
        skipBlanks();
        if (m_in.peek() != '"')
            return syntax(QCoreApplication::translate("JsonReader", "a member name is missing"),
                          path);
        QByteArray name;
        if (!readString(name, path))
            return false;
        // From here on errors name the member, as in "$[3].title", rather than just the element.
        const QString memberPath = path + '.' + shownText(name);
        skipBlanks();
        if (m_in.peek() != ':')
            return syntax(
                QCoreApplication::translate("JsonReader", "a colon is missing after a member name"),
                memberPath);
        m_in.get();
        RawField value;
        // The value is read before the name is looked up, since even a refused member has to be
        // passed over to reach the next one.
        if (!readValue(value, memberPath))
            return false;
        const QString text = QString::fromUtf8(name);
        const std::optional<Column> column = columnByName(text);
        // A name with blanks around it, such as " title", is unknown whatever columnByName() makes
        // of it. For a repeated field the first value stays; an explicit null counts as given,
        // because its kind is Null and not Absent.
        if (!column || text != text.trimmed())
            refuseMember(row, memberPath,
                         QCoreApplication::translate("JsonReader", "unknown field"));
        else if (row.fields[static_cast<int>(*column)].kind != RawField::Absent)
            refuseMember(row, memberPath,
                         QCoreApplication::translate("JsonReader", "the field is given twice"));
        else
            row.fields[static_cast<int>(*column)] = std::move(value);
        skipBlanks();
        const int d = m_in.peek();
        if (d != '}' && d != ',')
            return syntax(
                QCoreApplication::translate("JsonReader", "a comma or closing brace is missing"),
                memberPath);
        m_in.get();
        if (d == '}') {
            // With 13 refused members, ten have their own problem and this line reports the
            // remaining 3.
            if (m_membersRefused > kMembersShown)
                row.problems.append({path, QCoreApplication::translate(
                                               "JsonReader", "%1 more unknown or repeated fields")
                                               .arg(m_membersRefused - kMembersShown)});
            return true;
        }
    }
}

// True means an element was read, not that it is acceptable: the caller must look at row.problems.
// False means either the end or a broken file, and fileProblem() tells which.
bool JsonReader::next(RawRow& row) {
    if (m_ended || m_fileProblem)
        return false;
    skipBlanks();
    if (!m_started) {
        m_started = true;
        if (const QString problem = m_in.skipByteOrderMark(); !problem.isEmpty())
            return syntax(problem, QStringLiteral("$"));
        skipBlanks();
        if (m_in.peek() != '[')
            return syntax(QCoreApplication::translate("JsonReader", "the file is not a JSON array"),
                          QStringLiteral("$"));
        m_in.get();
        skipBlanks();
        if (m_in.peek() == ']') {
            m_in.get();
            m_ended = true;
        }
    } else {
        const int c = m_in.peek();
        if (c != ']' && c != ',')
            return syntax(
                QCoreApplication::translate("JsonReader", "a comma or closing bracket is missing"),
                elementPath(m_index));
        m_in.get();
        // Taken from the byte just consumed, so only a bracket directly after an element ends the
        // array. In "[{},]" the comma promises another element, and the bracket then fails as an
        // unexpected character.
        m_ended = c == ']';
        skipBlanks();
    }
    // Reached for "[]" as well as after the last element; anything but blanks behind the array is
    // an error.
    if (m_ended) {
        skipBlanks();
        if (m_in.peek() >= 0)
            return syntax(QCoreApplication::translate("JsonReader", "text after the array"),
                          QStringLiteral("$"));
        return false;
    }
    // Clears what the previous call left, since readObject() takes a field that is not Absent for
    // a repeated one.
    row = RawRow{};
    row.index = m_index++;
    row.where = elementPath(row.index);
    bool ok;
    if (m_in.peek() == '{') {
        ok = readObject(row);
    } else {
        // Read past the element so that those after it can still be checked.
        RawField ignored;
        ok = readValue(ignored, row.where);
        row.problems.append(
            {row.where, QCoreApplication::translate("JsonReader", "not an object")});
    }
    if (!ok)
        return false;
    skipBlanks();
    return true;
}

// Builds the same form of path as readObject(), so problems found later in a value read alike.
QString JsonReader::fieldWhere(const RawRow& row, Column column) const {
    return row.where + '.' + QLatin1String(columnName(column));
}

} // namespace notivar::store::inout
