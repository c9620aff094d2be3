/*
 * Builds one HTML page: begin() writes the head and the heading, write() a section for each entry,
 * end() the closing tags and the last flush. The heading and the entries' texts go through
 * escaped() before they join the markup, while numbers and dates go in as columnText() gives them.
 */
#include "HtmlWriter.h"

namespace notivar::store::inout {

namespace {

// Going byte by byte works for UTF-8, since the bytes of a multi-byte character are all 0x80 or
// above and never match these four. One pass also means that the ampersands it adds are not
// escaped again. A<B grows from 3 bytes to 6.
QByteArray escaped(const QByteArray& utf8) {
    QByteArray out;
    out.reserve(utf8.size() + 16);
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Expects the number as plain digits, as only the name is escaped. 3 and Tools give "3 Tools"; 3
// with an empty name gives "3".
QByteArray numberAndName(const QByteArray& number, const QByteArray& name) {
    return name.isEmpty() ? number : number + ' ' + escaped(name);
}

} // namespace

void HtmlWriter::begin(const QString& heading) {
    const QByteArray h = escaped(heading.toUtf8());
    put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    put(h);
    put("</title>\n<style>\n"
        "body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; }\n"
        "section { border-top: 1px solid #ccc; }\n"
        "dt { float: left; clear: left; width: 11em; font-weight: bold; }\n"
        "dd { margin-left: 11em; }\n"
        "pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f6f6f6; "
        "padding: 0.5em; }\n"
        "</style>\n</head>\n<body>\n<h1>");
    put(h);
    put("</h1>\n");
}

void HtmlWriter::write(const BrowseRow& row) {
    const QByteArray number = columnText(row, Column::Number);
    const QByteArray title = columnText(row, Column::Title);
    const QByteArray date = columnText(row, Column::Date);
    m_out += "<section id=\"entry-" + number + "\">\n<h2>" + number;
    if (!title.isEmpty())
        m_out += ". " + escaped(title);
    // The day number is shown beside the date, so a day without a calendar date can still be read
    // from the page.
    m_out += "</h2>\n<dl>\n<dt>Date</dt><dd>" + (date.isEmpty() ? QByteArray("none") : date) +
             " (day " + columnText(row, Column::Day) + ")</dd>\n";
    m_out +=
        "<dt>Category</dt><dd>" +
        numberAndName(columnText(row, Column::Category), columnText(row, Column::CategoryName)) +
        "</dd>\n";
    const QByteArray catName = columnText(row, Column::CatName);
    // Shown only where the two names differ, compared byte by byte, so a change of case counts. An
    // empty saved name beside a filled one differs too and gives a blank value.
    if (catName != columnText(row, Column::CategoryName))
        m_out += "<dt>Saved category name</dt><dd>" + escaped(catName) + "</dd>\n";
    m_out += "<dt>Operating system</dt><dd>" +
             numberAndName(columnText(row, Column::Os), columnText(row, Column::OsName)) +
             "</dd>\n";
    const QByteArray osName = columnText(row, Column::OsNameCopy);
    if (osName != columnText(row, Column::OsName))
        m_out += "<dt>Saved system name</dt><dd>" + escaped(osName) + "</dd>\n";
    m_out += "</dl>\n";
    const QByteArray description = columnText(row, Column::Description);
    if (!description.isEmpty())
        m_out += "<pre>" + escaped(description) + "</pre>\n";
    // The parts above went straight into m_out; this put() is where the buffer's size is checked,
    // once per section.
    put("</section>\n");
}

void HtmlWriter::end() {
    put("</body>\n</html>\n");
    flush();
}

} // namespace notivar::store::inout
