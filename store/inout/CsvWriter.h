#pragma once

#include "store/inout/EntryWriter.h"

namespace notivar::store::inout {

// RFC 4180: UTF-8 without a byte-order mark, a header row of column names,
// every text field quoted (quotes doubled, line breaks kept inside), numbers
// bare, CRLF after every record.
class CsvWriter : public EntryWriter {
public:
    using EntryWriter::EntryWriter;
    void begin(const QString& heading) override;
    void write(const BrowseRow& row) override;
    void end() override;
};

} // namespace notivar::store::inout
