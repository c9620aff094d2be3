#pragma once

#include "store/inout/InputBuffer.h"
#include "store/inout/RowReader.h"

#include <optional>

namespace notivar::store::inout {

// One JSON array of objects whose members are the columns (any order, any
// subset), read an object at a time. An element that is not an object, an
// unknown or repeated member is refused with its path ("$[3].title"); broken
// syntax, or a string or number longer than any column holds, stops the
// file at its line and column.
class JsonReader : public RowReader {
public:
    explicit JsonReader(QIODevice& device) : m_in(device) {}

    bool next(RawRow& row) override;
    const ImportProblem* fileProblem() const override {
        return m_fileProblem ? &*m_fileProblem : nullptr;
    }
    qint64 offset() const override { return m_in.offset(); }
    QString fieldWhere(const RawRow& row, Column column) const override;

private:
    void skipBlanks();
    bool syntax(const QString& reason, const QString& path);
    bool readString(QByteArray& out, const QString& path);
    bool readNumber(QByteArray& out, const QString& path);
    bool readWord(const char* word, const QString& path);
    // Any value, kept as text when it is a string or number.
    bool readValue(RawField& out, const QString& path, int depth = 0);
    bool readObject(RawRow& row);
    void refuseMember(RawRow& row, const QString& memberPath, const QString& reason);

    InputBuffer m_in;
    bool m_started = false;
    bool m_ended = false;
    std::optional<ImportProblem> m_fileProblem;
    qint64 m_index = 0;
    qint64 m_membersRefused = 0; // of the element being read
};

} // namespace notivar::store::inout
