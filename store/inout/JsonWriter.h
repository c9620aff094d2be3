#pragma once

#include "store/inout/EntryWriter.h"

namespace notivar::store::inout {

// One array of objects, one object per line, keys in column order; text
// as UTF-8 with only what JSON requires escaped.
class JsonWriter : public EntryWriter {
public:
    using EntryWriter::EntryWriter;
    void begin(const QString& heading) override;
    void write(const BrowseRow& row) override;
    void end() override;

private:
    bool m_first = true;
};

} // namespace notivar::store::inout
