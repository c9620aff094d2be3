#pragma once

#include "store/core/Tables.h"

#include <QList>

#include <tuple> // std::ignore, for a result dropped on purpose

namespace notivar::store {

class Context;
class TableManager;

enum class [[nodiscard]] UpdateResult{Ok, ChangedByOther, DeletedByOther, Failed,
                                      TransactionFailed};
enum class [[nodiscard]] DeleteResult{Ok, Failed, TransactionFailed};

// A table with the tables related to it (Tivet's parents OpSys and Category;
// their child Tivet). Changes and deletes run inside a transaction.
class RelationManager {
public:
    RelationManager(Context& context, TableId table);

    TableManager& me();
    TableId table() const { return m_table; }
    QList<TableId> related() const;

    // Counts a use of the table and of every table reached through its
    // relations, each once per pass. Files open at their first real access.
    void open();
    void close();
    int lastTouched() const { return m_lastTouched; }

    // Writes the buffer over the record read into it. ChangedByOther: the
    // stored version is in the buffer and "Record Was Not Updated" was shown
    // (the recall-key wording when `fromFormWithRecallKey`). DeletedByOther:
    // the record is gone; the buffer keeps the caller's values and nothing
    // was shown, so the caller can offer what is left to do.
    UpdateResult update(bool fromFormWithRecallKey = true);
    // Removes the record in the buffer (also how a held number is released:
    // a held record that is gone already counts as released). No
    // confirmation here; "Record was not deleted" is shown on failure.
    DeleteResult deleteRecord();

private:
    void touch(int pass, int delta);

    Context& m_context;
    TableId m_table;
    int m_lastTouched = 0;
};

} // namespace notivar::store
