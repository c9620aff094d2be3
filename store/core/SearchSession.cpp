#include "SearchSession.h"

#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"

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
        return {Fault::Other, storeError(StoreError::NoSearchIndex), {}};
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

EngineStatus buildSearchIndex(SearchIndex& index,
                              const std::function<bool(qint64, qint64)>& progress) {
    SearchIndexState state;
    EngineStatus st = index.state(state);
    if (!st.ok())
        return st;
    if (!state.present)
        return {Fault::Missing, storeError(StoreError::SearchIndexMissing), {}};
    const qint64 total = state.remaining();
    int batch = 500;
    while (!state.complete()) {
        QElapsedTimer clock;
        clock.start();
        st = index.buildStep(batch, state);
        if (!st.ok())
            return st;
        // Aim each batch at about kBatchMs of holding the write lock.
        const qint64 ms = std::max<qint64>(1, clock.elapsed());
        batch = int(std::clamp<qint64>(batch * SearchSession::kBatchMs / ms, 50, 20000));
        if (progress && !progress(std::clamp<qint64>(total - state.remaining(), 0, total), total))
            break;
    }
    return {};
}

EngineStatus SearchSession::build(const std::function<bool(qint64, qint64)>& progress) {
    SearchIndexState state;
    EngineStatus st = prepare(state);
    if (!st.ok())
        return st;
    if (!state.present)
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    return buildSearchIndex(*index(), progress);
}

} // namespace notivar::store
