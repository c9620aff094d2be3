/*
 * Gives the entry at one position as a source of a single page, holding a use of the Tivet
 * relation from construction to destruction.
 */
#include "SingleEntry.h"

#include "store/core/Context.h"
#include "store/core/RelationManager.h"

namespace notivar::store::inout {

SingleEntry::SingleEntry(Context& context, Position position)
    : m_context(context), m_view(context), m_position(position) {
    m_context.relation(TableId::Tivet).open();
}

SingleEntry::~SingleEntry() {
    m_context.relation(TableId::Tivet).close();
}

Outcome SingleEntry::nextPage(int, QList<BrowseRow>& rows) {
    rows.clear();
    if (m_done)
        return Outcome::success();
    // Set before the read, so a failed or empty read is not tried again until rewind().
    m_done = true;
    BrowseRow row;
    const Outcome out = m_view.reread(m_position, row);
    if (out.notFound())
        return Outcome::success();
    if (out.ok()) {
        m_number = row.recordNumber;
        rows.append(row);
    }
    return out;
}

QString SingleEntry::description() const {
    // The position stands in until a read has supplied the record number.
    return QStringLiteral("entry %1").arg(m_number ? qint64(m_number) : m_position);
}

} // namespace notivar::store::inout
