/*
 * Moves entries from a source to a device: a page is read, written entry by entry, flushed and
 * reported, until an empty page ends the loop.
 */
#include "Exporter.h"

#include "store/inout/ExportFile.h"

namespace notivar::store::inout {

namespace {
constexpr int kPage = 256;

// The device's text, and the system's error number where it keeps one.
ErrorInfo writeError(const EntryWriter& writer, QIODevice& device) {
    const auto* file = qobject_cast<const ExportFile*>(&device);
    return {writer.errorText(), file ? file->error().code : 0};
}
} // namespace

Outcome exportEntries(EntrySource& source, ExportFormat format, QIODevice& device,
                      ExportReport& report, const Progress& progress) {
    report = {};
    const std::unique_ptr<EntryWriter> writer = EntryWriter::create(format, device);
    const qint64 total = progress ? source.estimatedCount() : -1;
    writer->begin(QStringLiteral("Notivar entries ") + source.description());
    QList<BrowseRow> rows;
    for (;;) {
        const Outcome out = source.nextPage(kPage, rows);
        if (!out.ok())
            return out;
        if (rows.isEmpty())
            break;
        for (const BrowseRow& row : std::as_const(rows))
            writer->write(row);
        report.entries += rows.size();
        if (!writer->flush())
            return Outcome::failure(writeError(*writer, device));
        // The total is raised when the estimate falls short: with 100 expected and 256 done, the
        // call gets 256 and 256. An unknown total of -1 becomes the done count in the same way.
        if (progress && !progress(report.entries, std::max(total, report.entries))) {
            // Cancelling counts as success with this flag set. end() is not called, so the output
            // lacks its closing part.
            report.cancelled = true;
            return Outcome::success();
        }
    }
    writer->end();
    // end() returns nothing, so a failure of its last flush is picked up here.
    if (writer->failed())
        return Outcome::failure(writeError(*writer, device));
    return Outcome::success();
}

} // namespace notivar::store::inout
