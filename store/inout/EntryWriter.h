#pragma once

#include "store/core/Engine.h"
#include "store/inout/Columns.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace notivar::store::inout {

enum class ExportFormat { Csv, Json, Markdown, Html };

// "csv", "json", "md" (or "markdown"), "html"; case-insensitive.
std::optional<ExportFormat> exportFormatByName(const QString& name);
// The file name suffix a format's files are given ("csv", "json", "md", "html").
const char* exportSuffix(ExportFormat format);

// A column's value of one entry as exported: UTF-8, numbers in decimal,
// the date as yyyy-MM-dd (blank for no date or a day without a calendar date).
QByteArray columnText(const BrowseRow& row, Column column);

// Writes entries one at a time to a device, buffered; the same entries give
// the same bytes. Nothing is held beyond the entry being written.
class EntryWriter {
public:
    explicit EntryWriter(QIODevice& device) : m_device(device) {}
    virtual ~EntryWriter() = default;

    // `heading`: what the entries are ("Notivar entries by title"), shown by
    // the readable formats.
    virtual void begin(const QString& heading) = 0;
    virtual void write(const BrowseRow& row) = 0;
    virtual void end() = 0;
    // Hands what is buffered to the device; false when the device refused
    // it. The failure stays in failed(), which the exporter asks at the end,
    // so a caller may leave this answer.
    bool flush();
    bool failed() const { return m_failed; }
    QString errorText() const { return m_device.errorString(); }

    static std::unique_ptr<EntryWriter> create(ExportFormat format, QIODevice& device);

protected:
    void put(const QByteArray& bytes) {
        m_out += bytes;
        if (m_out.size() >= kFlushAt)
            flush();
    }
    void put(const char* text) { put(QByteArray::fromRawData(text, int(qstrlen(text)))); }
    QByteArray m_out;

private:
    static constexpr int kFlushAt = 1 << 16;
    QIODevice& m_device;
    bool m_failed = false;
};

} // namespace notivar::store::inout
