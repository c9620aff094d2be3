#include "RelationManager.h"

#include "platform/core/ErrorManager.h"
#include "store/Context.h"
#include "store/Engine.h"
#include "store/StoreErrors.h"
#include "store/TableManager.h"
#include "store/Transaction.h"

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

RelationManager::Frame RelationManager::frameTransaction(Transaction& transaction) {
    TableManager& table = me();
    if (!table.ensureOpen())
        return Frame::NotOpen;
    const EngineStatus st = transaction.begin();
    if (!st.ok()) {
        ErrorManager::instance().show(Msg::TransactionCancelled, table.name(), st.error);
        return Frame::Refused;
    }
    return Frame::Framed;
}

UpdateResult RelationManager::update(bool fromFormWithRecallKey) {
    ErrorManager& errors = ErrorManager::instance();
    TableManager& table = me();
    UsesDuringCall uses(*this);
    Transaction transaction(*table.engine());
    switch (frameTransaction(transaction)) {
    case Frame::NotOpen:
        return UpdateResult::Failed;
    case Frame::Refused:
        return UpdateResult::TransactionFailed;
    case Frame::Framed:
        break;
    }
    Engine& e = *table.engine();
    const Position position = table.position();
    const std::optional<qint64> watched = table.watchedVersion();
    qint64 version = 0;
    EngineStatus st =
        e.updateRecord(table.buffer(), position, watched ? &*watched : nullptr, version);
    if (st.ok())
        st = transaction.commit();
    if (st.ok()) {
        // Keep watching what is now stored, so the next change is checked too.
        if (watched)
            table.watch();
        table.loaded(table.buffer().fieldValue(1).toLongLong(), version);
        return UpdateResult::Ok;
    }
    transaction.rollback();
    if (st.fault == Fault::NoRow) {
        // Changed or removed by another station: show what is stored now.
        table.watch();
        table.fetchByPosition(position);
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
    Transaction transaction(*table.engine());
    switch (frameTransaction(transaction)) {
    case Frame::NotOpen:
        return DeleteResult::Failed;
    case Frame::Refused:
        return DeleteResult::TransactionFailed;
    case Frame::Framed:
        break;
    }
    Engine& e = *table.engine();
    EngineStatus st;
    if (table.isHeld()) {
        // Releasing a held number: remove the row only while it is ours. If
        // another station removed it (and perhaps stored its own record under
        // the number since), the number is released already.
        const qint64 held = table.version();
        st = e.deleteRecord(m_table, position, &held);
        if (st.fault == Fault::NoRow)
            st = {};
    } else {
        // Read the record again by its position inside the transaction.
        RecordBuffer current(m_table);
        qint64 version = 0;
        st = e.fetchPosition(position, current, version);
        if (st.fault == Fault::NoRow)
            st.error = storeError(StoreError::RecordNotAvailable);
        if (st.ok())
            st = e.deleteRecord(m_table, position);
    }
    if (st.ok())
        st = transaction.commit();
    if (!st.ok()) {
        transaction.rollback();
        errors.show(Msg::RecordNotDeleted, table.name(), st.error);
        return DeleteResult::Failed;
    }
    table.forgetHeld();
    table.loaded(0, 0);
    return DeleteResult::Ok;
}

} // namespace notivar::store
