#include "TableManager.h"

#include "platform/core/ErrorManager.h"
#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/core/Engine.h"
#include "store/core/StoreErrors.h"
#include "store/core/Transaction.h"

#include <QDir>

#include <limits>

namespace notivar::store {

int lockRecoverMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("NOTIVAR_LOCK_RECOVER_MS", &ok);
    return ok && ms >= 0 ? ms : defaultLockRecoverMs();
}

namespace {

constexpr int kNumberingAttempts = 3;

// The highest number the table's number field holds.
qint64 highestStorable(TableId table) {
    return tableInfo(table).fields[0].type == FieldType::ULong
               ? qint64(std::numeric_limits<quint32>::max())
               : qint64(std::numeric_limits<qint32>::max());
}

} // namespace

namespace {
TableManager::LifeObserver g_lifeObserver;
} // namespace

void TableManager::setLifeObserver(LifeObserver observer) {
    g_lifeObserver = std::move(observer);
}

TableManager::TableManager(Context& context, TableId table) : m_context(context), m_table(table) {
    if (g_lifeObserver)
        g_lifeObserver(table, true);
}

TableManager::~TableManager() {
    if (g_lifeObserver)
        g_lifeObserver(m_table, false);
}

QString TableManager::name() const {
    return QString::fromLatin1(info().label);
}

RecordBuffer& TableManager::buffer() {
    return m_context.buffer(m_table);
}

Engine* TableManager::engine() {
    return &m_context.engine(info().file);
}

void TableManager::open() {
    ++m_uses;
}

void TableManager::close() {
    if (m_uses == 0)
        return;
    if (--m_uses == 0 && m_fileOpen) {
        m_fileOpen = false;
        m_readOnly = false;
        m_held = false;
        m_order.reset();
        m_context.fileReleased(info().file);
    }
}

bool TableManager::ensureOpen() {
    if (m_uses == 0) {
        ErrorManager::instance().show(Msg::FileUsageError, name());
        return false;
    }
    if (m_fileOpen)
        return true;
    return openProcedure();
}

bool TableManager::openProcedure() {
    ErrorManager& errors = ErrorManager::instance();
    Engine& e = *engine();
    const FileId file = info().file;
    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(fileName(file)));
    Engine::OpenOptions options;
    // LOCKRECOVER: how long a locked file is waited for. Tests shorten it.
    options.lockRecoverMs = lockRecoverMs();
    // A file already open in this context serves this table as it is.
    const bool shared = m_context.fileUsers(file) > 0 && e.isOpen();
    if (shared)
        options.write = !e.isReadOnly();

    // A server that cannot be reached is said in libpq's words, and the user
    // may try again; "No" leaves the file closed, without ending the program.
    const auto openEngine = [&](const Engine::OpenOptions& o) {
        for (;;) {
            const EngineStatus st = e.open(path, o);
            if (st.fault != Fault::Lost ||
                errors.show(Msg::ServerUnreachable, name(), st.error, st.error.text) != Yes)
                return st;
        }
    };
    bool rebuilt = false;
    QString denied; // the server's refusal of writing, said once reading works
    for (int pass = 0; pass < 2; ++pass) {
        EngineStatus st;
        if (!e.isOpen())
            st = openEngine(options);
        if (st.ok())
            st = readRiding(e, name(), [&] { return e.prepareTable(m_table, false); });
        if (st.fault == Fault::Missing) {
            // CREATE: make the file or the table, empty, then judge again.
            st = {};
            if (!e.isOpen()) {
                Engine::OpenOptions create = options;
                create.create = true;
                st = openEngine(create);
            }
            if (st.ok())
                st = e.prepareTable(m_table, true);
            if (!st.ok() && st.fault != Fault::ReadOnly && st.fault != Fault::Busy &&
                st.fault != Fault::Denied && st.fault != Fault::Lost) {
                errors.show(Msg::FileCreationError, name(), st.error);
                if (!shared)
                    e.close();
                return false;
            }
        }
        if (st.fault == Fault::Corrupt && !rebuilt) {
            rebuilt = true;
            if (!repairKeys(st.error))
                return false;
            st = e.prepareTable(m_table, false);
        }
        switch (st.fault) {
        case Fault::None:
            m_fileOpen = true;
            m_readOnly = e.isReadOnly();
            m_context.fileOpened(file);
            if (!denied.isEmpty())
                errors.show(Msg::AccessDeniedByServer, name(), {}, denied);
            return true;
        case Fault::Denied:
            // The role may not even read what opening reads: try reading
            // alone, and say the server's words once that works.
            if (options.write && !shared) {
                e.close();
                options.write = false;
                denied = st.error.errorText();
                continue;
            }
            if (!shared)
                e.close();
            errors.show(Msg::ServerRefused, name(), st.error);
            return false;
        case Fault::Busy:
        case Fault::ReadOnly:
            if (options.write && !shared) {
                e.close();
                options.write = false;
                errors.show(Msg::AccessDenied, name());
                continue;
            }
            break;
        case Fault::Lost:
            if (!shared)
                e.close();
            return false; // the user gave up waiting for the server
        case Fault::Mislinked:
            errors.show(Msg::EngineMislinked, name(), st.error);
            e.close();
            return false;
        default:
            break;
        }
        errors.show(Msg::FileAccessError, name(), st.error);
        if (!shared)
            e.close();
        return false;
    }
    errors.show(Msg::FileAccessError, name(), storeError(StoreError::AccessDenied));
    return false;
}

bool TableManager::repairKeys(const ErrorInfo&) {
    ErrorManager& errors = ErrorManager::instance();
    errors.show(Msg::InvalidKey, name());
    const EngineStatus st = engine()->rebuildKeys(m_table);
    if (!st.ok()) {
        errors.show(Msg::KeyNotBuilt, name(), st.error);
        return false;
    }
    return true;
}

bool TableManager::repairFile(const ErrorInfo&) {
    ErrorManager& errors = ErrorManager::instance();
    errors.show(Msg::InvalidKey, name());
    Maintenance* maintenance = backend().maintenance();
    const EngineStatus st =
        maintenance ? maintenance->rebuildFile(info().file, nullptr, {})
                    : EngineStatus{Fault::Other, storeError(StoreError::RebuildNotAvailable), {}};
    if (!st.ok()) {
        errors.show(Msg::KeyNotBuilt, name(), st.error);
        return false;
    }
    return true;
}

void TableManager::loaded(Position position, qint64 version) {
    m_position = position;
    m_version = version;
    if (m_watchNext)
        m_watchedVersion = version;
    else
        m_watchedVersion.reset();
    m_watchNext = false;
}

void TableManager::clearBuffer() {
    buffer().clear();
}

bool TableManager::numberOnce(ErrorInfo& error, bool& retrievalFailed, bool& gaveUp) {
    Engine& e = *engine();
    // The write lock is held from reading the highest number until the
    // record that holds the new one is stored.
    qint64 number = 0;
    qint64 version = 0;
    const EngineStatus st = runTransaction(e, name(), [&]() -> EngineStatus {
        retrievalFailed = false;
        qint64 highest = 0;
        EngineStatus s = e.highestNumber(m_table, highest);
        if (!s.ok()) {
            retrievalFailed = s.fault != Fault::Lost;
            return s;
        }
        if (highest >= highestStorable(m_table)) {
            // The next number would wrap round in the field: store nothing.
            return {Fault::Other, storeError(StoreError::NoRecordNumberLeft), {}};
        }
        number = highest + 1;
        buffer().setFieldValue(1, number);
        return e.insertRecord(buffer(), version);
    });
    if (!st.ok()) {
        error = st.error;
        gaveUp = st.fault == Fault::Lost;
        return false;
    }
    m_position = number;
    m_version = version;
    m_watchedVersion.reset();
    return true;
}

bool TableManager::primeRecord(bool suppressClear) {
    if (!ensureOpen())
        return false;
    if (!suppressClear)
        buffer().clear();
    ErrorManager& errors = ErrorManager::instance();
    for (;;) {
        ErrorInfo error;
        for (int attempt = 0; attempt < kNumberingAttempts; ++attempt) {
            bool retrievalFailed = false;
            bool gaveUp = false;
            if (numberOnce(error, retrievalFailed, gaveUp)) {
                m_held = true;
                return true;
            }
            if (gaveUp)
                return false; // the user said so while the server was away
            if (retrievalFailed) {
                errors.show(Msg::RecordRetrievalError, name(), error);
                return false;
            }
        }
        if (errors.show(Msg::AutoIncrementError, name(), error) != Yes)
            return false;
    }
}

bool TableManager::insert() {
    if (!ensureOpen())
        return false;
    if (!m_held) {
        // Number first; the buffer's values stay.
        if (!primeRecord(true))
            return false;
    }
    // Rewrite the held row only while it is still ours: another station may
    // have removed it, and may even have stored a record of its own under
    // the same number since.
    qint64 version = 0;
    EngineStatus st;
    for (;;) {
        st = engine()->updateRecord(buffer(), m_position, &m_version, version);
        if (st.fault != Fault::Lost)
            break;
        // A rewrite whose answer was lost is looked up, never sent blind: a
        // second one would find its own version changed and store the
        // entry twice.
        bool committed = false;
        if (!recoverConnection(*engine(), name(), st, committed))
            return false; // given up: the entry stays held, the buffer as typed
        if (committed) {
            version = m_version + 1; // as the rewrite counts it
            st = {};
            break;
        }
    }
    if (st.fault == Fault::NoRow)
        st = storeAgain(version);
    ErrorManager& errors = ErrorManager::instance();
    if (st.fault == Fault::Duplicate) {
        errors.show(Msg::DuplicateKeyError, name(), st.error,
                    QString::fromLatin1(keyDef(st.duplicateKey.value_or(info().keys[0].key)).name));
        return false;
    }
    if (st.fault == Fault::Lost)
        return false; // given up, as above
    if (!st.ok()) {
        errors.show(Msg::RecordInsertError, name(), st.error);
        return false;
    }
    m_held = false;
    m_position = buffer().fieldValue(1).toLongLong();
    m_version = version;
    m_watchedVersion.reset();
    return true;
}

EngineStatus TableManager::storeAgain(qint64& version) {
    Engine& e = *engine();
    const qint64 wanted = buffer().fieldValue(1).toLongLong();
    const EngineStatus st = runTransaction(e, name(), [&]() -> EngineStatus {
        buffer().setFieldValue(1, wanted);
        RecordBuffer stored(m_table);
        qint64 storedVersion = 0;
        EngineStatus s = e.fetchPosition(wanted, stored, storedVersion);
        if (s.ok() && wanted == m_position) {
            // Our number went to another station: number the entry afresh, as
            // priming without clearing would. A number the user chose himself
            // stays and is reported as a duplicate below.
            qint64 highest = 0;
            s = e.highestNumber(m_table, highest);
            if (s.ok() && highest >= highestStorable(m_table))
                s = {Fault::Other, storeError(StoreError::NoRecordNumberLeft), {}};
            if (s.ok())
                buffer().setFieldValue(1, highest + 1);
        } else if (s.fault == Fault::NoRow) {
            s = {};
        }
        if (s.ok())
            s = e.insertRecord(buffer(), version);
        return s;
    });
    if (!st.ok())
        buffer().setFieldValue(1, wanted);
    return st;
}

Outcome TableManager::fetch(Key key) {
    if (!ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    Position pos = 0;
    qint64 version = 0;
    EngineStatus st = readRiding(*engine(), name(), [&] {
        return engine()->fetchKey(key, buffer(), buffer(), pos, version);
    });
    if (st.fault == Fault::Corrupt && repairKeys(st.error))
        st = engine()->fetchKey(key, buffer(), buffer(), pos, version);
    if (st.fault == Fault::NoRow)
        return Outcome::missing();
    if (!st.ok())
        return Outcome::failure(st.error);
    loaded(pos, version);
    return Outcome::success();
}

Outcome TableManager::fetch(const QString& keyName) {
    const auto key = keyByName(keyName);
    if (!key || keyDef(*key).table != m_table)
        return Outcome::failure(storeError(StoreError::InvalidKeyName));
    return fetch(*key);
}

Outcome TableManager::fetchByPosition(Position position) {
    if (!ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    qint64 version = 0;
    const EngineStatus st = readRiding(
        *engine(), name(), [&] { return engine()->fetchPosition(position, buffer(), version); });
    if (st.fault == Fault::NoRow)
        return Outcome::missing();
    if (!st.ok())
        return Outcome::failure(st.error);
    loaded(position, version);
    return Outcome::success();
}

void TableManager::setOrder(Key key) {
    m_order = key;
    m_cursorSet = false;
}

void TableManager::setOrderFrom(Key key) {
    m_order = key;
    m_cursor = keyTupleOf(key, buffer(), 0, *engine());
    if (keyDef(key).primary)
        m_cursor.parts[0] = buffer().fieldValue(1).toLongLong();
    else
        m_cursor.parts[m_cursor.count - 1] = std::numeric_limits<qint64>::min();
    m_cursorSet = true;
    m_cursorInclusive = true;
}

Outcome TableManager::readOne(Seek seek) {
    if (!m_order)
        return Outcome::failure(storeError(StoreError::NoOrderSet));
    if (!ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    bool found = false;
    Position pos = 0;
    qint64 version = 0;
    RecordBuffer scratch(m_table);
    const auto visit = [&](const RecordBuffer& r, Position p, qint64 v) {
        buffer().restore(r.snapshot());
        pos = p;
        version = v;
        found = true;
        return false;
    };
    EngineStatus st = readRiding(*engine(), name(), [&] {
        return engine()->readOrdered(*m_order, seek, m_cursor, 1, scratch, visit);
    });
    if (st.fault == Fault::Corrupt && repairKeys(st.error))
        st = engine()->readOrdered(*m_order, seek, m_cursor, 1, scratch, visit);
    if (!st.ok())
        return Outcome::failure(st.error);
    if (!found)
        return Outcome::missing();
    m_cursor = keyTupleOf(*m_order, buffer(), pos, *engine());
    m_cursorSet = true;
    m_cursorInclusive = false;
    loaded(pos, version);
    return Outcome::success();
}

Outcome TableManager::next() {
    if (!m_cursorSet)
        return readOne(Seek::First);
    return readOne(m_cursorInclusive ? Seek::AtOrAfter : Seek::After);
}

Outcome TableManager::previous() {
    if (!m_cursorSet)
        return readOne(Seek::Last);
    return readOne(Seek::Before);
}

Outcome TableManager::first(Key key) {
    setOrder(key);
    return next();
}

Outcome TableManager::last(Key key) {
    setOrder(key);
    return previous();
}

Outcome TableManager::readAll(Key key, const std::function<bool(const RecordBuffer&)>& visit) {
    if (!ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    constexpr int kBatch = 256;
    RecordBuffer scratch(m_table);
    KeyTuple from;
    Seek seek = Seek::First;
    bool repaired = false;
    for (;;) {
        int n = 0;
        bool stop = false;
        const EngineStatus st = readRiding(*engine(), name(), [&] {
            n = 0;
            return engine()->readOrdered(key, seek, from, kBatch, scratch,
                                         [&](const RecordBuffer& r, Position p, qint64) {
                                             ++n;
                                             from = keyTupleOf(key, r, p, *engine());
                                             stop = !visit(r);
                                             return !stop;
                                         });
        });
        if (st.fault == Fault::Corrupt && !repaired && !stop) {
            // Key values resume the read exactly where it broke off.
            repaired = true;
            if (!repairKeys(st.error))
                return Outcome::failure(st.error);
            if (n > 0)
                seek = Seek::After;
            continue;
        }
        if (!st.ok())
            return Outcome::failure(st.error);
        if (stop || n < kBatch)
            return Outcome::success();
        seek = Seek::After;
    }
}

} // namespace notivar::store
