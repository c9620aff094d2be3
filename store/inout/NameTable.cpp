#include "NameTable.h"

#include <QSet>

#include <limits>

namespace notivar::store::inout {

void NameTable::addOnFile(qint32 number, const QByteArray& name) {
    m_byNumber.insert(number, name);
    auto it = m_lowestByName.find(name);
    if (it == m_lowestByName.end() || number < *it)
        m_lowestByName.insert(name, number);
    m_highest = std::max<qint64>(m_highest, number);
}

QByteArray NameTable::pairKey(qint32 number, const QByteArray& name) {
    return QByteArray::number(number) + '\0' + name;
}

bool NameTable::onFile(qint32 number, const QByteArray& name, qint32& found) const {
    const auto it = m_byNumber.constFind(number);
    if (it != m_byNumber.constEnd() && *it == name) {
        found = number;
        return true;
    }
    const auto byName = m_lowestByName.constFind(name);
    if (byName != m_lowestByName.constEnd()) {
        found = *byName;
        return true;
    }
    return false;
}

void NameTable::note(qint32 number, const QByteArray& name) {
    qint32 found = 0;
    if (name.isEmpty() || onFile(number, name, found))
        return;
    const QByteArray key = pairKey(number, name);
    if (m_newIndex.contains(key))
        return;
    m_newIndex.insert(key, int(m_added.size()));
    m_added.append({number, name});
}

bool NameTable::assign() {
    QSet<qint32> seen;
    m_kept = true;
    for (const auto& [number, name] : std::as_const(m_added)) {
        if (number <= m_highest || seen.contains(number)) {
            m_kept = false;
            break;
        }
        seen.insert(number);
    }
    if (m_kept)
        return true;
    if (m_highest + m_added.size() > std::numeric_limits<qint32>::max())
        return false;
    qint64 next = m_highest;
    for (auto& added : m_added)
        added.first = qint32(++next);
    return true;
}

qint32 NameTable::resolve(qint32 number, const QByteArray& name) const {
    qint32 found = number;
    if (name.isEmpty() || onFile(number, name, found))
        return found;
    const int index = m_newIndex.value(pairKey(number, name), -1);
    return index >= 0 ? m_added[index].first : number;
}

} // namespace notivar::store::inout
