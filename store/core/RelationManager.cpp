#include "RelationManager.h"

#include "platform/core/ErrorManager.h"
#include "store/core/Context.h"
#include "store/core/Engine.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"
#include "store/core/Transaction.h"

namespace notivar::store {

namespace {

// The uses a change or delete counts on the relation for its own length.
class UsesDuringCall {
public:
    explicit UsesDuringCall(RelationManager& relation) : m_relation(relation) { relation.open(); }
    ~UsesDuringCall() { m_relation.close(); }
    UsesDuringCall(const UsesDuringCall&) = delete;
    UsesDuringCall& operator=(const UsesDuringCall&) = delete;

private:
    RelationManager& m_relation;
};

} // namespace

RelationManager::RelationManager(Context& context, TableId table)
    : m_context(context), m_table(table) {}

TableManager& RelationManager::me() {
    return m_context.table(m_table);
}

QList<TableId> RelationManager::related() const {
    switch (m_table) {
    case TableId::Tivet:
        return {TableId::OpSys, TableId::Category}; // its parents, many to one
    case TableId::Category:
    case TableId::OpSys:
        return {TableId::Tivet}; // one to many, no rule
    case TableId::UpDate:
        break;
    }
    return {};
}

void RelationManager::touch(int pass, int delta) {
    if (m_lastTouched == pass)
        return;
    m_lastTouched = pass;
    if (delta > 0)
        me().open();
    else
        me().close();
    for (TableId t : related())
        m_context.relation(t).touch(pass, delta);
}

void RelationManager::open() {
    touch(m_context.nextPass(), +1);
}

void RelationManager::close() {
    touch(m_context.nextPass(), -1);
}

UpdateResult RelationManager::update(bool fromFormWithRecallKey) {
    ErrorManager& errors = ErrorManager::instance();
    TableManager& table = me();
    UsesDuringCall uses(*this);
    if (!table.ensureOpen())
        return UpdateResult::Failed;
    Engine& e = *table.engine();
    const Position position = table.position();
    const std::optional<qint64> watched = table.watchedVersion();
    qint64 version = 0;
    bool begun = false;
    const EngineStatus st = runTransaction(
        e, table.name(),
        [&] {
            return e.updateRecord(table.buffer(), position, watched ? &*watched : nullptr, version);
        },
        &begun);
    if (st.ok()) {
        // Keep watching what is now stored, so the next change is checked too.
        if (watched)
            table.watch();
        table.loaded(table.buffer().fieldValue(1).toLongLong(), version);
        return UpdateResult::Ok;
    }
    if (st.fault == Fault::Lost)
        return UpdateResult::Failed; // the user gave up waiting; the buffer keeps his changes
    if (!begun) {
        errors.show(Msg::TransactionCancelled, table.name(), st.error);
        return UpdateResult::TransactionFailed;
    }
    if (st.fault == Fault::NoRow) {
        // Changed or removed by another station: show what is stored now.
        const RecordSnapshot mine = table.buffer().snapshot();
        table.watch();
        if (table.fetchByPosition(position).notFound()) {
            table.buffer().restore(mine);
            return UpdateResult::DeletedByOther;
        }
        errors.show(fromFormWithRecallKey ? Msg::RecordChangedByOther
                                          : Msg::RecordChangedByOtherPlain,
                    table.name());
        return UpdateResult::ChangedByOther;
    }
    errors.show(Msg::RecordNotUpdated, table.name(), st.error);
    return UpdateResult::Failed;
}

DeleteResult RelationManager::deleteRecord() {
    ErrorManager& errors = ErrorManager::instance();
    TableManager& table = me();
    const Position position = table.position();
    UsesDuringCall uses(*this);
    if (!table.ensureOpen())
        return DeleteResult::Failed;
    Engine& e = *table.engine();
    const bool held = table.isHeld();
    const qint64 heldVersion = table.version();
    bool begun = false;
    const EngineStatus st = runTransaction(
        e, table.name(),
        [&] {
            if (held) {
                // Releasing a held number: remove the row only while it is
                // ours. If another station removed it (and perhaps stored its
                // own record under the number since), it is released already.
                EngineStatus s = e.deleteRecord(m_table, position, &heldVersion);
                if (s.fault == Fault::NoRow)
                    s = {};
                return s;
            }
            // Read the record again by its position inside the transaction.
            RecordBuffer current(m_table);
            qint64 version = 0;
            EngineStatus s = e.fetchPosition(position, current, version);
            if (s.fault == Fault::NoRow)
                s.error = storeError(StoreError::RecordNotAvailable);
            if (s.ok())
                s = e.deleteRecord(m_table, position);
            return s;
        },
        &begun);
    if (!st.ok()) {
        if (st.fault == Fault::Lost)
            return DeleteResult::Failed; // the user gave up waiting for the server
        if (!begun) {
            errors.show(Msg::TransactionCancelled, table.name(), st.error);
            return DeleteResult::TransactionFailed;
        }
        errors.show(Msg::RecordNotDeleted, table.name(), st.error);
        return DeleteResult::Failed;
    }
    table.forgetHeld();
    table.loaded(0, 0);
    return DeleteResult::Ok;
}

} // namespace notivar::store
