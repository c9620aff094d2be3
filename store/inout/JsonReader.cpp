#include "JsonReader.h"

namespace notivar::store::inout {

namespace {

constexpr int kMaxDepth = 64;

QString elementPath(qint64 index) {
    return QStringLiteral("$[%1]").arg(index);
}

void appendUtf8(QByteArray& out, uint cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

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

void JsonReader::skipBlanks() {
    for (int c = m_in.peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = m_in.peek())
        m_in.get();
}

bool JsonReader::syntax(const QString& reason, const QString& path) {
    if (!m_fileProblem)
        m_fileProblem = ImportProblem{
            QStringLiteral("line %1, column %2 (%3)").arg(m_in.line()).arg(m_in.column()).arg(path),
            reason};
    return false;
}

bool JsonReader::readString(QByteArray& out, const QString& path) {
    out.clear();
    m_in.get(); // the opening quote
    for (;;) {
        const int c = m_in.get();
        if (c < 0)
            return syntax(QStringLiteral("a string is not closed before the end"), path);
        if (c == '"')
            return true;
        if (c < 0x20)
            return syntax(QStringLiteral("a control character inside a string"), path);
        if (c != '\\') {
            out += char(c);
            continue;
        }
        const int e = m_in.get();
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += char(e);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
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
                return syntax(QStringLiteral("a \\u escape without four hex digits"), path);
            if (cp >= 0xD800 && cp < 0xDC00) {
                uint low = 0;
                if (m_in.get() != '\\' || m_in.get() != 'u' || !readHex(low) || low < 0xDC00 ||
                    low > 0xDFFF)
                    return syntax(QStringLiteral("half of a surrogate pair"), path);
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return syntax(QStringLiteral("half of a surrogate pair"), path);
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            return syntax(QStringLiteral("an unknown escape in a string"), path);
        }
    }
}

bool JsonReader::readNumber(QByteArray& out, const QString& path) {
    out.clear();
    auto digits = [&] {
        int n = 0;
        for (int c = m_in.peek(); c >= '0' && c <= '9'; c = m_in.peek(), ++n)
            out += char(m_in.get());
        return n;
    };
    if (m_in.peek() == '-')
        out += char(m_in.get());
    const bool leadingZero = m_in.peek() == '0';
    const int intDigits = digits();
    if (intDigits == 0 || (leadingZero && intDigits > 1))
        return syntax(QStringLiteral("a malformed number"), path);
    if (m_in.peek() == '.') {
        out += char(m_in.get());
        if (digits() == 0)
            return syntax(QStringLiteral("a malformed number"), path);
    }
    if (m_in.peek() == 'e' || m_in.peek() == 'E') {
        out += char(m_in.get());
        if (m_in.peek() == '+' || m_in.peek() == '-')
            out += char(m_in.get());
        if (digits() == 0)
            return syntax(QStringLiteral("a malformed number"), path);
    }
    return true;
}

bool JsonReader::readWord(const char* word, const QString& path) {
    for (const char* p = word; *p; ++p)
        if (m_in.get() != *p)
            return syntax(QStringLiteral("an unexpected character"), path);
    return true;
}

bool JsonReader::readValue(RawField& out, const QString& path, int depth) {
    if (depth > kMaxDepth)
        return syntax(QStringLiteral("values nested too deeply"), path);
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
    out.kind = RawField::Other;
    if (c == 't')
        return readWord("true", path);
    if (c == 'f')
        return readWord("false", path);
    if (c != '[' && c != '{')
        return c < 0 ? syntax(QStringLiteral("a value is missing before the end"), path)
                     : syntax(QStringLiteral("an unexpected character"), path);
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
        RawField ignored;
        if (object) {
            skipBlanks();
            if (m_in.peek() != '"')
                return syntax(QStringLiteral("a member name is missing"), path);
            QByteArray name;
            if (!readString(name, path))
                return false;
            skipBlanks();
            if (m_in.peek() != ':')
                return syntax(QStringLiteral("a colon is missing after a member name"), path);
            m_in.get();
        }
        if (!readValue(ignored, path, depth + 1))
            return false;
        skipBlanks();
        const int d = m_in.peek();
        if (d != close && d != ',')
            return syntax(QStringLiteral("a comma or closing bracket is missing"), path);
        m_in.get();
        if (d == close)
            return true;
    }
}

bool JsonReader::readObject(RawRow& row) {
    const QString path = row.where;
    m_in.get(); // {
    skipBlanks();
    if (m_in.peek() == '}') {
        m_in.get();
        return true;
    }
    for (;;) {
        skipBlanks();
        if (m_in.peek() != '"')
            return syntax(QStringLiteral("a member name is missing"), path);
        QByteArray name;
        if (!readString(name, path))
            return false;
        const QString memberPath = path + '.' + QString::fromUtf8(name);
        skipBlanks();
        if (m_in.peek() != ':')
            return syntax(QStringLiteral("a colon is missing after a member name"), memberPath);
        m_in.get();
        RawField value;
        if (!readValue(value, memberPath))
            return false;
        const std::optional<Column> column = columnByName(QString::fromUtf8(name));
        if (!column || QString::fromUtf8(name) != QString::fromUtf8(name).trimmed())
            row.problems.append({memberPath, QStringLiteral("unknown field")});
        else if (row.fields[static_cast<int>(*column)].kind != RawField::Absent)
            row.problems.append({memberPath, QStringLiteral("the field is given twice")});
        else
            row.fields[static_cast<int>(*column)] = std::move(value);
        skipBlanks();
        const int d = m_in.peek();
        if (d != '}' && d != ',')
            return syntax(QStringLiteral("a comma or closing brace is missing"), memberPath);
        m_in.get();
        if (d == '}')
            return true;
    }
}

bool JsonReader::next(RawRow& row) {
    if (m_ended || m_fileProblem)
        return false;
    skipBlanks();
    if (!m_started) {
        m_started = true;
        if (m_in.peek() == 0xEF) {
            m_in.get();
            if (m_in.get() != 0xBB || m_in.get() != 0xBF)
                return syntax(QStringLiteral("the file is not UTF-8"), QStringLiteral("$"));
            skipBlanks();
        }
        if (m_in.peek() != '[')
            return syntax(QStringLiteral("the file is not a JSON array"), QStringLiteral("$"));
        m_in.get();
        skipBlanks();
        if (m_in.peek() == ']') {
            m_in.get();
            m_ended = true;
        }
    } else {
        const int c = m_in.peek();
        if (c != ']' && c != ',')
            return syntax(QStringLiteral("a comma or closing bracket is missing"),
                          elementPath(m_index));
        m_in.get();
        m_ended = c == ']';
        skipBlanks();
    }
    if (m_ended) {
        skipBlanks();
        if (m_in.peek() >= 0)
            return syntax(QStringLiteral("text after the array"), QStringLiteral("$"));
        return false;
    }
    row = RawRow{};
    row.index = m_index++;
    row.where = elementPath(row.index);
    bool ok;
    if (m_in.peek() == '{') {
        ok = readObject(row);
    } else {
        RawField ignored;
        ok = readValue(ignored, row.where);
        row.problems.append({row.where, QStringLiteral("not an object")});
    }
    if (!ok)
        return false;
    skipBlanks();
    return true;
}

QString JsonReader::fieldWhere(const RawRow& row, Column column) const {
    return row.where + '.' + QLatin1String(columnName(column));
}

} // namespace notivar::store::inout
