#include "Context.h"

#include "store/RelationManager.h"
#include "store/TableManager.h"

namespace notivar::store {

Context::Context()
{
    for (int i = 0; i < kTableCount; ++i)
        m_buffers[i] = std::make_unique<RecordBuffer>(static_cast<TableId>(i));
    for (int i = 0; i < kFileCount; ++i)
        m_engines[i] = createEngine(static_cast<FileId>(i));
    for (int i = 0; i < kTableCount; ++i) {
        m_tables[i] = std::make_unique<TableManager>(*this, static_cast<TableId>(i));
        m_relations[i] = std::make_unique<RelationManager>(*this, static_cast<TableId>(i));
    }
}

Context::~Context()
{
    m_relations = {};
    m_tables = {};
    for (auto& e : m_engines) {
        e->rollback();
        e->close();
    }
}

RecordBuffer& Context::buffer(TableId table)
{
    return *m_buffers[static_cast<size_t>(table)];
}

TableManager& Context::table(TableId table)
{
    return *m_tables[static_cast<size_t>(table)];
}

RelationManager& Context::relation(TableId table)
{
    return *m_relations[static_cast<size_t>(table)];
}

Engine& Context::engine(FileId file)
{
    return *m_engines[static_cast<size_t>(file)];
}

int Context::fileUsers(FileId file) const
{
    return m_fileUsers[static_cast<size_t>(file)];
}

void Context::fileOpened(FileId file)
{
    ++m_fileUsers[static_cast<size_t>(file)];
}

void Context::fileReleased(FileId file)
{
    int& users = m_fileUsers[static_cast<size_t>(file)];
    if (users > 0 && --users == 0) {
        engine(file).rollback();
        engine(file).close();
    }
}

} // namespace notivar::store
