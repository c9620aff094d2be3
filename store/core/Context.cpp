#include "Context.h"

#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QList>

#include <iterator>
#include <mutex>

namespace notivar::store {

namespace {

// The order in which the tables' managers are set up and released.
constexpr TableId kManagerOrder[] = {TableId::Tivet, TableId::UpDate, TableId::OpSys,
                                     TableId::Category};
static_assert(std::size(kManagerOrder) == kTableCount);

std::mutex g_liveMutex;
QList<Context*> g_live;

} // namespace

Context::Context() {
    {
        const std::lock_guard lock(g_liveMutex);
        g_live.append(this);
    }
    for (int i = 0; i < kTableCount; ++i)
        m_buffers[i] = std::make_unique<RecordBuffer>(static_cast<TableId>(i));
    for (int i = 0; i < kFileCount; ++i)
        m_engines[i] = createEngine(static_cast<FileId>(i));
    for (TableId t : kManagerOrder) {
        const auto i = static_cast<size_t>(t);
        m_tables[i] = std::make_unique<TableManager>(*this, t);
        m_relations[i] = std::make_unique<RelationManager>(*this, t);
    }
}

Context::~Context() {
    {
        const std::lock_guard lock(g_liveMutex);
        g_live.removeOne(this);
    }
    // Released in the order they were set up.
    for (TableId t : kManagerOrder) {
        const auto i = static_cast<size_t>(t);
        m_relations[i].reset();
        m_tables[i].reset();
    }
    for (auto& e : m_engines) {
        // Closing discards an open transaction whether or not ROLLBACK answers.
        std::ignore = e->rollback();
        e->close();
    }
}

RecordBuffer& Context::buffer(TableId table) {
    return *m_buffers[static_cast<size_t>(table)];
}

TableManager& Context::table(TableId table) {
    return *m_tables[static_cast<size_t>(table)];
}

RelationManager& Context::relation(TableId table) {
    return *m_relations[static_cast<size_t>(table)];
}

Engine& Context::engine(FileId file) {
    return *m_engines[static_cast<size_t>(file)];
}

int Context::fileUsers(FileId file) const {
    return m_fileUsers[static_cast<size_t>(file)];
}

void Context::fileOpened(FileId file) {
    ++m_fileUsers[static_cast<size_t>(file)];
}

void Context::fileReleased(FileId file) {
    int& users = m_fileUsers[static_cast<size_t>(file)];
    if (users > 0 && --users == 0) {
        // Closing discards an open transaction whether or not ROLLBACK answers.
        std::ignore = engine(file).rollback();
        engine(file).close();
    }
}

void Context::closeFiles() {
    for (auto& t : m_tables)
        t->fileClosed();
    for (auto& e : m_engines) {
        // Closing discards an open transaction whether or not ROLLBACK answers.
        std::ignore = e->rollback();
        e->close();
    }
    m_fileUsers = {};
}

void closeAllFiles() {
    const std::lock_guard lock(g_liveMutex);
    for (Context* c : std::as_const(g_live))
        c->closeFiles();
}

} // namespace notivar::store
