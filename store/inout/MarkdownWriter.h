#pragma once

#include "store/inout/EntryWriter.h"

namespace notivar::store::inout {

// One section per entry: a heading with number and title, a list of the
// other fields, the description in a fenced block so its line breaks stay.
class MarkdownWriter : public EntryWriter {
public:
    using EntryWriter::EntryWriter;
    void begin(const QString& heading) override;
    void write(const BrowseRow& row) override;
    void end() override;
};

} // namespace notivar::store::inout
