#pragma once

#include "store/core/Engine.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <memory>
#include <utility>

namespace notivar::store::test {

// The record-file engine with failures on demand: the Nth call of one kind
// (and the `times` - 1 after it) fails as the disk would, without a real
// lock or a full disk, so every failure path inside a transaction can be
// walked. Calls of every kind are counted from the engine's making.
class FailingEngine : public Engine {
public:
    enum class Call { Begin, Write, Commit }; // Write: insert, update or delete

    struct Plan {
        Call call = Call::Write;
        int nth = 0; // 0: never
        int times = 1;
        int seen[3] = {0, 0, 0};
        // Fail as a server connection that breaks: Lost. With `landed` the
        // commit (or a write outside a transaction) went through before the
        // answer was lost, and recover() says so.
        bool lost = false;
        bool landed = false;
    };

    FailingEngine(FileId file, std::shared_ptr<Plan> plan)
        : m_real(file), m_plan(std::move(plan)) {}

    EngineStatus injected() const {
        if (m_plan->lost)
            return {Fault::Lost,
                    ErrorInfo::unnumbered(QStringLiteral("server closed the connection")),
                    {}};
        return {Fault::Other, {QStringLiteral("disk I/O error"), 10}, {}};
    }
    EngineStatus recover(bool& committed) override {
        committed = std::exchange(m_landed, false);
        return {};
    }

    EngineStatus open(const QString& path, const OpenOptions& options) override {
        return m_real.open(path, options);
    }
    void close() override { m_real.close(); }
    bool isOpen() const override { return m_real.isOpen(); }
    bool isReadOnly() const override { return m_real.isReadOnly(); }
    EngineStatus prepareTable(TableId table, bool create) override {
        return m_real.prepareTable(table, create);
    }
    EngineStatus rebuildKeys(TableId table) override { return m_real.rebuildKeys(table); }

    EngineStatus begin(bool immediate) override {
        return fails(Call::Begin) ? injected() : m_real.begin(immediate);
    }
    EngineStatus commit() override {
        if (!fails(Call::Commit))
            return m_real.commit();
        return landing([this] { return m_real.commit(); });
    }
    EngineStatus rollback() override { return m_real.rollback(); }
    bool inTransaction() const override { return m_real.inTransaction(); }

    EngineStatus highestNumber(TableId table, qint64& number) override {
        return m_real.highestNumber(table, number);
    }
    // A failed write has written nothing: the engine rolls a failed
    // statement back, and the injected failure never reaches the engine.
    EngineStatus insertRecord(const RecordBuffer& record, qint64& version) override {
        if (!fails(Call::Write))
            return m_real.insertRecord(record, version);
        return landing([&] { return m_real.insertRecord(record, version); });
    }
    EngineStatus updateRecord(const RecordBuffer& record, Position position,
                              const qint64* expectedVersion, qint64& version) override {
        if (!fails(Call::Write))
            return m_real.updateRecord(record, position, expectedVersion, version);
        return landing(
            [&] { return m_real.updateRecord(record, position, expectedVersion, version); });
    }
    EngineStatus deleteRecord(TableId table, Position position,
                              const qint64* expectedVersion = nullptr) override {
        if (!fails(Call::Write))
            return m_real.deleteRecord(table, position, expectedVersion);
        return landing([&] { return m_real.deleteRecord(table, position, expectedVersion); });
    }

    EngineStatus fetchPosition(Position position, RecordBuffer& out, qint64& version) override {
        return m_real.fetchPosition(position, out, version);
    }
    EngineStatus fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                          Position& position, qint64& version) override {
        return m_real.fetchKey(key, values, out, position, version);
    }
    EngineStatus readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                             RecordBuffer& scratch, const RecordVisitor& visit) override {
        return m_real.readOrdered(key, seek, from, limit, scratch, visit);
    }
    EngineStatus browse(Key order, Seek seek, const KeyTuple& from, int limit, RowContent content,
                        QList<BrowseRow>& rows) override {
        return m_real.browse(order, seek, from, limit, content, rows);
    }
    EngineStatus browseRow(Key order, Position position, RowContent content,
                           BrowseRow& row) override {
        return m_real.browseRow(order, position, content, row);
    }
    EngineStatus readDescription(Position position, QString& description) override {
        return m_real.readDescription(position, description);
    }
    EngineStatus numberRange(TableId table, qint64& lowest, qint64& highest) override {
        return m_real.numberRange(table, lowest, highest);
    }
    EngineStatus attach(FileId other) override { return m_real.attach(other); }
    EngineStatus detach(FileId other) override { return m_real.detach(other); }
    SearchIndex* searchIndex() override { return m_real.searchIndex(); }
    const Collator& collator() const override { return m_real.collator(); }
    QVariant fold(const QString& text) const override { return m_real.fold(text); }
    QVariant foldPrefix(const QString& prefix) const override { return m_real.foldPrefix(prefix); }

private:
    // The injected failure; a lost answer of a call that landed runs it first.
    template <class F> EngineStatus landing(F real) {
        if (m_plan->lost && m_plan->landed) {
            const bool alone = !m_real.inTransaction();
            const EngineStatus st = real();
            if (!st.ok())
                return st;
            // Inside a transaction only its commit can land.
            m_landed = alone || !m_real.inTransaction();
        }
        return injected();
    }

    bool fails(Call call) {
        const int n = ++m_plan->seen[int(call)];
        return call == m_plan->call && m_plan->nth > 0 && n >= m_plan->nth &&
               n < m_plan->nth + m_plan->times;
    }

    SqlCipherEngine m_real;
    std::shared_ptr<Plan> m_plan;
    bool m_landed = false;
};

} // namespace notivar::store::test
