/*
 * Builds the objects one user of the store works through, a record buffer, table manager and
 * relation manager per table and an engine per file, and closes the files again. Users of a file
 * are counted, and the last release rolls back and closes its engine. Live contexts are kept in
 * one mutex-guarded list, so closeAllFiles can reach them.
 */
#include "Context.h"

#include "store/RelationManager.h"
#include "store/TableManager.h"

#include <QList>

#include <mutex>

namespace notivar::store {

namespace {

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
    for (int i = 0; i < kTableCount; ++i) {
        m_tables[i] = std::make_unique<TableManager>(*this, static_cast<TableId>(i));
        m_relations[i] = std::make_unique<RelationManager>(*this, static_cast<TableId>(i));
    }
}

Context::~Context() {
    {
        const std::lock_guard lock(g_liveMutex);
        g_live.removeOne(this);
    }
    // The managers were made with a reference to this context, so they go before the engines are
    // closed.
    m_relations = {};
    m_tables = {};
    for (auto& e : m_engines) {
        e->rollback();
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
    // A release at zero does nothing, so the count cannot fall below zero.
    if (users > 0 && --users == 0) {
        engine(file).rollback();
        engine(file).close();
    }
}

void Context::closeFiles() {
    for (auto& t : m_tables)
        t->fileClosed();
    for (auto& e : m_engines) {
        e->rollback();
        e->close();
    }
    // Uses counted before this are forgotten, and their later releases find zero.
    m_fileUsers = {};
}

void closeAllFiles() {
    // Held throughout: a destructor must take this lock first, so no listed context goes away
    // mid-walk.
    const std::lock_guard lock(g_liveMutex);
    for (Context* c : std::as_const(g_live))
        c->closeFiles();
}

} // namespace notivar::store
