/*
 * Renders each entry as a Markdown section: a heading with number and title, a list of its
 * properties, and the description in a fenced block. One-line fields are escaped through
 * inlineText(), while the description is copied as it is and relies on its fence.
 */
#include "MarkdownWriter.h"

#include <algorithm>
#include <cstring>

namespace notivar::store::inout {

namespace {

// A one-line field as Markdown text: punctuation that Markdown would read
// as markup is escaped, line breaks become blanks.
QByteArray inlineText(const QByteArray& utf8) {
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        if (c == '\r' || c == '\n') {
            out += ' ';
            continue;
        }
        // strchr() also finds the terminating null, so a null byte has to be ruled out first.
        // "C++" becomes "C\+\+".
        if (c != '\0' && std::strchr("\\`*_{}[]()<>#+-.!|~", c))
            out += '\\';
        out += c;
    }
    return out;
}

// The number is written alone when there is no name to follow it.
QByteArray numberAndName(const QByteArray& number, const QByteArray& name) {
    return name.isEmpty() ? number : number + ' ' + inlineText(name);
}

} // namespace

void MarkdownWriter::begin(const QString& heading) {
    put("# ");
    put(inlineText(heading.toUtf8()));
    put("\n");
}

void MarkdownWriter::write(const BrowseRow& row) {
    const QByteArray title = columnText(row, Column::Title);
    m_out += "\n## ";
    m_out += columnText(row, Column::Number);
    if (!title.isEmpty())
        m_out += ". " + inlineText(title);
    m_out += "\n\n- Date: ";
    const QByteArray date = columnText(row, Column::Date);
    m_out += (date.isEmpty() ? QByteArray("none") : date) + " (day " +
             columnText(row, Column::Day) + ")\n";
    m_out += "- Category: " + numberAndName(columnText(row, Column::Category),
                                            columnText(row, Column::CategoryName));
    const QByteArray catName = columnText(row, Column::CatName);
    // The name copied into the entry is shown only where it differs from the category's name, for
    // instance after a rename.
    if (catName != columnText(row, Column::CategoryName))
        m_out += " (saved with the entry as " + inlineText(catName) + ")";
    m_out += "\n- Operating system: " +
             numberAndName(columnText(row, Column::Os), columnText(row, Column::OsName));
    const QByteArray osName = columnText(row, Column::OsNameCopy);
    if (osName != columnText(row, Column::OsName))
        m_out += " (saved with the entry as " + inlineText(osName) + ")";
    m_out += '\n';

    const QByteArray description = columnText(row, Column::Description);
    if (!description.isEmpty()) {
        // A fence longer than any run of backticks inside, so nothing in the
        // text can close it.
        int longest = 0, run = 0;
        for (char c : description) {
            // Any other character resets the run. If the longest run is four backticks, the fence
            // gets five; without any it has the minimum of three.
            run = c == '`' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const QByteArray fence(std::max(3, longest + 1), '`');
        m_out += '\n' + fence + "text\n" + description;
        // The closing fence must start on a line of its own.
        if (!description.endsWith('\n'))
            m_out += '\n';
        m_out += fence + '\n';
    }
    put("");
}

void MarkdownWriter::end() {
    flush();
}

} // namespace notivar::store::inout
