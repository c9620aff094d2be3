/*
 * Fills pages of browse rows from the journal's key indexes. Each fill method turns its input (a
 * record's position, a typed locator or a thumb step from 0 to 100) into a key tuple and leaves
 * the paging to the inherited fillFrom(). Whether the order starts with a number or with text
 * decides how locators, steps and prefixes are handled. The journal table is opened by ready() on
 * first use, and the destructor gives that use back.
 */
#include "JournalBrowseView.h"

#include "store/core/BrowseSteps.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"

#include <algorithm>

namespace notivar::store {

using namespace steps;

namespace {

// The optional keys leave out records whose components are all blank or zero.
bool leftOut(Key order, const RecordBuffer& r) {
    const KeyDef& def = keyDef(order);
    for (int i = 0; i < def.componentCount; ++i) {
        const QVariant v = r.fieldValue(def.components[i]);
        // One component with content keeps the record in the key: text counts when not empty,
        // other types when not zero. A record with category 0 but a catName is not left out of an
        // order over both.
        if (v.typeId() == QMetaType::QString ? !v.toString().isEmpty() : v.toLongLong() != 0)
            return false;
    }
    return true;
}

// The journal has one copy of names and numbers, so the entry's columns and the related category
// and system columns are filled from the same fields. The key goes along with the row, and
// thumbEstimate() works from it without fetching the record again.
BrowseRow rowOf(Key order, const RecordBuffer& r, Position position, const Engine& engine) {
    const auto& u = r.as<UpDateRecord>();
    BrowseRow row;
    row.position = position;
    row.recordNumber = r.stamp().entry;
    row.catName = fieldText(u.catName);
    row.osName = fieldText(u.osName);
    row.ctgrDescription = row.catName;
    row.opsName = row.osName;
    row.dateOfRecord = u.dateOfRecord;
    row.title = fieldText(u.title);
    row.description = r.memoText();
    row.os = u.os;
    row.category = u.category;
    row.opsOs = u.os;
    row.ctgrCategory = u.category;
    row.key = keyTupleOf(order, r, position, engine);
    return row;
}

} // namespace

JournalBrowseView::JournalBrowseView(Context& context) : m_context(context) {}

JournalBrowseView::~JournalBrowseView() {
    if (m_open)
        m_context.table(TableId::UpDate).close();
}

const QList<Key>& JournalBrowseView::orders() {
    static const QList<Key> kOrders{Key::UpDateCatOsTitle, Key::UpDateOsCatTitle,
                                    Key::UpDateCategory, Key::UpDateOS, Key::UpDateTitle};
    return kOrders;
}

bool JournalBrowseView::isJournalOrder(Key key) {
    return orders().contains(key);
}

void JournalBrowseView::setOrder(Key order) {
    // A key of another table is ignored and the order stays as it was, since the reads here run on
    // the journal's engine.
    if (isJournalOrder(order))
        m_order = order;
}

Engine& JournalBrowseView::engine() const {
    return m_context.engine(FileId::UpDate);
}

bool JournalBrowseView::numericLead() const {
    const KeyDef& def = keyDef(m_order);
    // Key components number the fields from 1, the field array starts at 0.
    return tableInfo(TableId::UpDate).fields[def.components[0] - 1].type != FieldType::String;
}

bool JournalBrowseView::ready(Outcome& outcome) {
    TableManager& journal = m_context.table(TableId::UpDate);
    // open() is counted once per view, to match the single close() in the destructor, while
    // ensureOpen() is asked on each call.
    if (!m_open) {
        journal.open();
        m_open = true;
    }
    if (!journal.ensureOpen()) {
        outcome = Outcome::failure(storeError(StoreError::FileNotOpen));
        return false;
    }
    return true;
}

EngineStatus JournalBrowseView::read(Seek seek, const KeyTuple& from, int limit,
                                     QList<BrowseRow>& rows) {
    Engine& e = engine();
    const auto visit = [&](const RecordBuffer& r, Position position, qint64) {
        rows.append(rowOf(m_order, r, position, e));
        return true;
    };
    // The list may already hold rows, as in the second read of leadRange(), and a read that meets
    // damage may have added some of its own. Only the latter are dropped before the retry, or they
    // would appear twice.
    const int kept = static_cast<int>(rows.size());
    EngineStatus st = e.readOrdered(m_order, seek, from, limit, m_scratch, visit);
    if (st.fault == Fault::Corrupt && m_context.table(TableId::UpDate).repairKeys(st.error)) {
        rows.resize(kept);
        st = e.readOrdered(m_order, seek, from, limit, m_scratch, visit);
    }
    return st;
}

Outcome JournalBrowseView::record(Position position, RecordBuffer& out) {
    Outcome outcome;
    if (!ready(outcome))
        return outcome;
    qint64 version = 0;
    return fromStatus(engine().fetchPosition(position, out, version));
}

Outcome JournalBrowseView::fillAround(Position position, int before, int after,
                                      QList<BrowseRow>& rows, int& current) {
    rows.clear();
    current = -1;
    Outcome out = record(position, m_scratch);
    if (!out.ok())
        return out;
    // A record the order leaves out still yields a tuple, so the page shows the place where it
    // would stand. No row there is the record itself, hence current goes back to -1.
    const bool inOrder = !leftOut(m_order, m_scratch);
    const KeyTuple from = keyTupleOf(m_order, m_scratch, position, engine());
    out = fillFrom(from, before, after, rows, current);
    if (out.ok() && !inOrder)
        current = -1;
    return out;
}

Outcome JournalBrowseView::fillFromLocator(const QString& locator, int before, int after,
                                           QList<BrowseRow>& rows, int& current) {
    rows.clear();
    current = -1;
    Outcome out;
    if (!ready(out))
        return out;
    // A locator that is no number converts to 0, so the page then starts from key value 0.
    const QVariant first =
        numericLead() ? QVariant(locator.trimmed().toLongLong()) : engine().foldPrefix(locator);
    return fillFrom(leadingTuple(m_order, first), before, after, rows, current);
}

EngineStatus JournalBrowseView::leadRange(qint64& low, qint64& high) {
    QList<BrowseRow> edge;
    EngineStatus st = read(Seek::First, {}, 1, edge);
    // Both ends go into one list, lowest first. An empty index leaves fewer than two rows and
    // gives 0 and 0; a single record is found by both reads, so low equals high.
    if (st.ok())
        st = read(Seek::Last, {}, 1, edge);
    low = edge.size() == 2 ? edge[0].key.parts[0].toLongLong() : 0;
    high = edge.size() == 2 ? edge[1].key.parts[0].toLongLong() : 0;
    return st;
}

int JournalBrowseView::thumbEstimate(const BrowseRow& row) {
    if (numericLead()) {
        qint64 low = 0;
        qint64 high = 0;
        // Equal ends would divide by zero below. With leads from 10 to 50, a row at 20 gives (20 -
        // 10) * 100 / 40 = 25; the clamp holds a row whose lead now lies outside the ends.
        if (!leadRange(low, high).ok() || high <= low)
            return 0;
        return static_cast<int>(
            std::clamp<qint64>((row.key.parts[0].toLongLong() - low) * 100 / (high - low), 0, 100));
    }
    return m_steps.valueOf(engine(), row.key.parts[0]) * 100 / kLetterSpan;
}

Outcome JournalBrowseView::fillAtStep(int step, int before, int after, QList<BrowseRow>& rows,
                                      int& current) {
    rows.clear();
    current = -1;
    Outcome out;
    if (!ready(out))
        return out;
    step = std::clamp(step, 0, 100);
    QVariant first;
    if (numericLead()) {
        qint64 low = 0;
        qint64 high = 0;
        const EngineStatus st = leadRange(low, high);
        if (!st.ok())
            return fromStatus(st);
        // The reverse of thumbEstimate(): with leads from 10 to 50, step 25 gives 10 + 40 * 25 /
        // 100 = 20. The value need not exist as a key, it is only where the page starts.
        first = low + (high - low) * step / 100;
    } else {
        first = m_steps.start(engine(), step * kLetterSpan / 100);
    }
    out = fillFrom(leadingTuple(m_order, first), before, after, rows, current);
    if (out.ok() && current < 0 && !rows.isEmpty())
        current = static_cast<int>(rows.size()) - 1; // past the last row: stand on the last
    return out;
}

QString JournalBrowseView::locatorField(const BrowseRow& row) const {
    switch (m_order) {
    case Key::UpDateCatOsTitle:
        return row.catName;
    case Key::UpDateOsCatTitle:
        return row.osName;
    case Key::UpDateCategory:
        return QString::number(row.category);
    case Key::UpDateOS:
        return QString::number(row.os);
    default:
        return row.title;
    }
}

bool JournalBrowseView::beginsWith(const QString& text, const QString& prefix) const {
    // Numbers match by their written digits, so "1" fits 1, 12 and 105 alike.
    if (numericLead())
        return text.startsWith(prefix);
    const Engine& e = engine();
    return foldedBytes(e.fold(text)).startsWith(foldedBytes(e.foldPrefix(prefix)));
}

} // namespace notivar::store
