/*
 * Holds what the export formats share: their names and suffixes, the text of a column, the flush
 * of the buffer and the choice of writer. Writers collect bytes in m_out and flush() passes them
 * to the device; after one failed write, later output is dropped and failed() stays true.
 */
#include "EntryWriter.h"

#include "platform/core/Pictures.h"
#include "store/inout/CsvWriter.h"
#include "store/inout/HtmlWriter.h"
#include "store/inout/JsonWriter.h"
#include "store/inout/MarkdownWriter.h"

namespace notivar::store::inout {

std::optional<ExportFormat> exportFormatByName(const QString& name) {
    // Case and surrounding blanks do not matter, so " HTM " gives Html; an empty or unknown name
    // gives no format.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (n == QLatin1String("json"))
        return ExportFormat::Json;
    if (n == QLatin1String("md") || n == QLatin1String("markdown"))
        return ExportFormat::Markdown;
    if (n == QLatin1String("html") || n == QLatin1String("htm"))
        return ExportFormat::Html;
    return std::nullopt;
}

const char* exportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv:
        return "csv";
    case ExportFormat::Json:
        return "json";
    case ExportFormat::Markdown:
        return "md";
    case ExportFormat::Html:
        return "html";
    }
    return "";
}

QByteArray columnText(const BrowseRow& row, Column column) {
    switch (column) {
    case Column::Number:
        return QByteArray::number(row.recordNumber);
    case Column::Date: {
        // Day 0 means no date and is kept away from the conversion. A day the calendar cannot
        // express gives an invalid date and so the same blank; the Day column still carries its
        // number.
        const QDate date =
            row.dateOfRecord == 0 ? QDate() : pictures::dateFromDayNumber(row.dateOfRecord);
        return date.isValid() ? date.toString(Qt::ISODate).toLatin1() : QByteArray();
    }
    case Column::Day:
        return QByteArray::number(row.dateOfRecord);
    case Column::Category:
        return QByteArray::number(row.category);
    case Column::CategoryName:
        return row.ctgrDescription.toUtf8();
    case Column::Os:
        return QByteArray::number(row.os);
    case Column::OsName:
        return row.opsName.toUtf8();
    case Column::Title:
        return row.title.toUtf8();
    case Column::Description:
        return row.description.toUtf8();
    case Column::CatName:
        return row.catName.toUtf8();
    case Column::OsNameCopy:
        return row.osName.toUtf8();
    }
    return {};
}

bool EntryWriter::flush() {
    if (!m_out.isEmpty() && !m_failed) {
        // A short write counts as a failure too, since the rest is not tried again.
        if (m_device.write(m_out) != m_out.size())
            m_failed = true;
    }
    // Emptied after a failure as well, so a writer that is still being fed does not pile up bytes
    // nobody will take.
    m_out.resize(0); // keeps its room for the next entries
    return !m_failed;
}

std::unique_ptr<EntryWriter> EntryWriter::create(ExportFormat format, QIODevice& device) {
    switch (format) {
    case ExportFormat::Csv:
        return std::make_unique<CsvWriter>(device);
    case ExportFormat::Json:
        return std::make_unique<JsonWriter>(device);
    case ExportFormat::Markdown:
        return std::make_unique<MarkdownWriter>(device);
    case ExportFormat::Html:
        return std::make_unique<HtmlWriter>(device);
    }
    // Every enumerator returns above, so only a value from outside the enum ends in null.
    return nullptr;
}

} // namespace notivar::store::inout
