/*
 * Writes entries as a JSON array through the buffer inherited from EntryWriter. begin() must come
 * first and end() last, as they open and close the array; m_first carries the comma state between
 * the calls.
 */
#include "JsonWriter.h"

namespace notivar::store::inout {

namespace {

void appendJsonString(QByteArray& out, const QByteArray& utf8) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    // Plain bytes are copied in whole runs, and each escaped byte ends one. Bytes from 0x80 up
    // count as plain, so UTF-8 passes unchanged.
    const char* run = p; // the start of bytes that need no escape
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(run, end - run);
    out += '"';
}

} // namespace

void JsonWriter::begin(const QString&) {
    put("[");
    m_first = true;
}

void JsonWriter::write(const BrowseRow& row) {
    // The comma goes before each later object, so none trails the last.
    m_out += m_first ? "\n  {" : ",\n  {";
    m_first = false;
    for (int i = 0; i < kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (i)
            m_out += ", ";
        m_out += '"';
        m_out += columnName(column);
        m_out += "\": ";
        const QByteArray text = columnText(row, column);
        if (isNumericColumn(column))
            m_out += text;
        else
            appendJsonString(m_out, text);
    }
    put("}");
}

void JsonWriter::end() {
    // Without any entry the output is "[]".
    put(m_first ? "]\n" : "\n]\n");
    flush();
}

} // namespace notivar::store::inout
