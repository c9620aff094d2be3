#pragma once

#include "store/inout/EntryWriter.h"

namespace notivar::store::inout {

// One standalone page, one section per entry, the description in <pre>.
class HtmlWriter : public EntryWriter {
public:
    using EntryWriter::EntryWriter;
    void begin(const QString& heading) override;
    void write(const BrowseRow& row) override;
    void end() override;
};

} // namespace notivar::store::inout
