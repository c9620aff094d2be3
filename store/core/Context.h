#pragma once

#include "store/core/Engine.h"
#include "store/core/RecordBuffer.h"
#include "store/core/Records.h"
#include "store/core/Tables.h"

#include <array>
#include <cstdint>
#include <memory>

namespace notivar::store {

class TableManager;
class RelationManager;

// Everything a window context has of its own: a record buffer, a table
// manager and a relation manager per table, a connection per record file,
// and the request and response slots. A context ends when its window closes;
// its connections close with it.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    TivetRecord& tivet() { return buffer(TableId::Tivet).as<TivetRecord>(); }
    UpDateRecord& upDate() { return buffer(TableId::UpDate).as<UpDateRecord>(); }
    CategoryRecord& category() { return buffer(TableId::Category).as<CategoryRecord>(); }
    OpSysRecord& opSys() { return buffer(TableId::OpSys).as<OpSysRecord>(); }

    RecordBuffer& buffer(TableId table);
    TableManager& table(TableId table);
    RelationManager& relation(TableId table);

    // PASSEDREQUEST and PASSEDRESPONSE of this context.
    uint8_t& passedRequest() { return m_passedRequest; }
    uint8_t& passedResponse() { return m_passedResponse; }

    // The connection of one record file (opened by the table managers).
    Engine& engine(FileId file);
    // Tables of that file whose manager has it open; the file closes at 0.
    int fileUsers(FileId file) const;
    void fileOpened(FileId file);
    void fileReleased(FileId file);

    // Number of the open or close pass that the relation managers run now.
    int nextPass() { return ++m_pass; }

    // Rolls back what is under way and closes every file of this context.
    // Uses stay counted, so the context stays usable: the next real access
    // opens the file again.
    void closeFiles();

private:
    std::array<std::unique_ptr<RecordBuffer>, kTableCount> m_buffers;
    std::array<std::unique_ptr<Engine>, kFileCount> m_engines;
    std::array<int, kFileCount> m_fileUsers{};
    std::array<std::unique_ptr<TableManager>, kTableCount> m_tables;
    std::array<std::unique_ptr<RelationManager>, kTableCount> m_relations;
    uint8_t m_passedRequest = 0;
    uint8_t m_passedResponse = 0;
    int m_pass = 0;
};

// closeFiles() on every live context of the process: the program's fatal
// end calls it so that no transaction or lock outlives the message.
void closeAllFiles();

} // namespace notivar::store
