/*
 * Turns the (number, name) pairs of an import into record numbers in two passes over the entries.
 * addOnFile() must have loaded the existing records first, because note() sorts each pair at once
 * into a match on file or a new record. assign() then fixes the numbers of the new records, and
 * resolve() and matched() give final numbers only after it has succeeded.
 */
#include "NameTable.h"

#include "platform/core/Collator.h"

#include <limits>

namespace notivar::store::inout {

// Sort keys are cached by exact spelling, so a name repeated over many entries is collated once.
// Keys made with and without a collator do not compare, so the collator has to be set before the
// first name is added.
QByteArray NameTable::key(const QByteArray& name) const {
    if (!m_collator)
        return name;
    auto it = m_keys.constFind(name);
    if (it == m_keys.constEnd())
        it = m_keys.insert(name, m_collator->sortKey(QString::fromUtf8(name)));
    return *it;
}

void NameTable::addOnFile(qint32 number, const QByteArray& name) {
    const QByteArray k = key(name);
    m_byNumber.insert(number, {name, k});
    auto it = m_lowestByName.find(k);
    if (it == m_lowestByName.end() || number < *it)
        m_lowestByName.insert(k, number);
    m_highest = std::max<qint64>(m_highest, number);
}

QByteArray NameTable::pairKey(qint32 number, const QByteArray& key) {
    // The digits of the number hold no zero byte, so the first one marks where the key starts: (1,
    // "2x") and (12, "x") stay apart.
    return QByteArray::number(number) + '\0' + key;
}

bool NameTable::onFile(qint32 number, const QByteArray& key, qint32& found) const {
    const auto it = m_byNumber.constFind(number);
    if (it != m_byNumber.constEnd() && it->key == key) {
        found = number;
        return true;
    }
    const auto byName = m_lowestByName.constFind(key);
    if (byName != m_lowestByName.constEnd()) {
        found = *byName;
        return true;
    }
    return false;
}

void NameTable::note(qint32 number, const QByteArray& name) {
    if (name.isEmpty())
        return;
    const QByteArray k = key(name);
    qint32 found = 0;
    qint64 record;
    if (onFile(number, k, found)) {
        if (m_byNumber.value(found).name == name)
            return;
        record = found;
    } else {
        const QByteArray pair = pairKey(number, k);
        const auto it = m_newIndex.constFind(pair);
        if (it == m_newIndex.constEnd()) {
            m_newIndex.insert(pair, int(m_added.size()));
            m_added.append({number, name});
            return;
        }
        if (m_added[*it].second == name)
            return;
        // New records are told from those on file by sign: index 0 is kept as -1, index 2 as -3.
        // The number itself may still change in assign().
        record = -1 - *it;
    }
    const QByteArray seen = name + '\0' + QByteArray::number(record);
    if (!m_matchedSeen.contains(seen)) {
        m_matchedSeen.insert(seen);
        m_matched.append({name, record});
    }
}

bool NameTable::assign() {
    QSet<qint32> seen;
    m_kept = true;
    for (const auto& [number, name] : std::as_const(m_added)) {
        // With 5 the highest on file, new numbers 7 and 9 are kept; 7 and 7, or 4 and 9, make all
        // of them be given out afresh as 6 and 7.
        if (number <= m_highest || seen.contains(number)) {
            m_kept = false;
            break;
        }
        seen.insert(number);
    }
    if (m_kept)
        return true;
    // The sum is taken in 64 bits, so it cannot wrap before it is compared. On failure m_added is
    // left as it was.
    if (m_highest + m_added.size() > std::numeric_limits<qint32>::max())
        return false;
    qint64 next = m_highest;
    for (auto& added : m_added)
        added.first = qint32(++next);
    return true;
}

qint32 NameTable::resolve(qint32 number, const QByteArray& name, QByteArray* taken) const {
    if (taken)
        *taken = name;
    if (name.isEmpty())
        return number;
    const QByteArray k = key(name);
    qint32 found = number;
    if (onFile(number, k, found)) {
        if (taken)
            *taken = m_byNumber.value(found).name;
        return found;
    }
    // The index is still keyed by the number the file gave, so this finds the pair after assign()
    // has renumbered it.
    const int index = m_newIndex.value(pairKey(number, k), -1);
    if (index < 0)
        return number;
    if (taken)
        *taken = m_added[index].second;
    return m_added[index].first;
}

QList<NameMatch> NameTable::matched() const {
    QList<NameMatch> out;
    for (const auto& [given, record] : m_matched) {
        if (record >= 0)
            out.append({given, m_byNumber.value(qint32(record)).name, qint32(record), true});
        else
            out.append({given, m_added[-1 - record].second, m_added[-1 - record].first, false});
    }
    return out;
}

} // namespace notivar::store::inout
