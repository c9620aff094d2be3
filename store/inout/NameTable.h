#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>

namespace notivar::store::inout {

// The names of the Category or OpSys table as on file, and the ones an
// import adds. An entry's (number, name) finds the record with that number
// and name, else the lowest-numbered record with the name; else the pair is
// new. New pairs keep the numbers the file gives them when every one lies
// above the highest on file and no two are equal (so an export imported
// into an empty folder comes back as it was); otherwise they are numbered
// after the highest in the order they first appear, as a form would number
// them.
class NameTable {
public:
    void addOnFile(qint32 number, const QByteArray& name);
    void setHighest(qint64 highest) { m_highest = highest; }

    // First pass: notes what an entry names.
    void note(qint32 number, const QByteArray& name);
    // Between the passes: fixes the numbers of the new pairs. False when
    // they would go past the number field's limit.
    bool assign();
    // Second pass: the number an entry naming (number, name) gets.
    qint32 resolve(qint32 number, const QByteArray& name) const;

    // New records in the order they are to be stored: (number, name).
    const QList<QPair<qint32, QByteArray>>& added() const { return m_added; }
    bool keptNumbers() const { return m_kept; }

private:
    static QByteArray pairKey(qint32 number, const QByteArray& name);
    bool onFile(qint32 number, const QByteArray& name, qint32& found) const;

    QHash<qint32, QByteArray> m_byNumber;
    QHash<QByteArray, qint32> m_lowestByName;
    QHash<QByteArray, int> m_newIndex; // pairKey -> index in m_added
    QList<QPair<qint32, QByteArray>> m_added;
    qint64 m_highest = 0;
    bool m_kept = false;
};

} // namespace notivar::store::inout
