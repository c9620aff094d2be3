/*
 * Keeps the search index of one store ready: open() must come first, since index() yields null
 * until then and the calls needing it fail. prepare() creates a missing index where writing is
 * allowed, and build() repeats buildStep() until the state is complete. The batch size carries
 * over between steps, so it keeps adapting.
 */
#include "SearchSession.h"

#include "store/Context.h"
#include "store/RelationManager.h"
#include "store/TableManager.h"

#include <QElapsedTimer>

#include <algorithm>

namespace notivar::store {

SearchSession::SearchSession(Context& context) : m_context(context) {}

SearchSession::~SearchSession() {
    if (m_open)
        m_context.relation(TableId::Tivet).close();
}

bool SearchSession::open() {
    if (!m_open) {
        m_context.relation(TableId::Tivet).open();
        // Set before the tables are checked, so after a failed open() the destructor still closes
        // the relation and a retry does not open it twice.
        m_open = true;
    }
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys})
        if (!m_context.table(t).ensureOpen())
            return false;
    return true;
}

SearchIndex* SearchSession::index() {
    return m_open ? m_context.engine(FileId::Notivar).searchIndex() : nullptr;
}

EngineStatus SearchSession::prepare(SearchIndexState& state) {
    SearchIndex* ix = index();
    if (!ix)
        return {Fault::Other, {QStringLiteral("This store has no search index"), 0}, {}};
    EngineStatus st = ix->state(state);
    if (!st.ok() || state.present)
        return st;
    if (m_context.engine(FileId::Notivar).isReadOnly())
        return st; // searched as it is: the index stays missing
    st = ix->create();
    if (!st.ok())
        return st;
    return ix->state(state);
}

EngineStatus SearchSession::buildStep(SearchIndexState& state) {
    SearchIndex* ix = index();
    if (!ix)
        return {Fault::Other, {QStringLiteral("This store has no search index"), 0}, {}};
    QElapsedTimer clock;
    clock.start();
    const EngineStatus st = ix->buildStep(m_batch, state);
    // Aim each batch at about kBatchMs of holding the write lock.
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    // Scales by time taken: a batch of 1000 that took twice kBatchMs is followed by one of 500,
    // within 50 to 20000.
    m_batch = int(std::clamp<qint64>(m_batch * kBatchMs / ms, 50, 20000));
    return st;
}

EngineStatus SearchSession::build(const std::function<bool(qint64, qint64)>& progress) {
    SearchIndexState state;
    EngineStatus st = prepare(state);
    if (!st.ok())
        return st;
    // prepare() reports no error when a read-only engine lacks the index, so that case becomes one
    // here.
    if (!state.present)
        return {Fault::ReadOnly, {QStringLiteral("Access Denied"), 5}, {}};
    const qint64 total = state.remaining();
    while (st.ok() && !state.complete()) {
        st = buildStep(state);
        // Stopping through progress returns an ok status with the state still incomplete.
        if (st.ok() && progress &&
            !progress(std::clamp<qint64>(total - state.remaining(), 0, total), total))
            break;
    }
    return st;
}

} // namespace notivar::store
