#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

namespace notivar {
class Collator;
}

namespace notivar::store::inout {

// A name of the file taken for a record whose name is spelt otherwise
// ("PRINTING" for "Printing").
struct NameMatch {
    QByteArray given;    // as the file spells it
    QByteArray taken;    // the record's name
    qint32 number = 0;   // the record's number, once new ones are numbered
    bool onFile = false; // else a record the import adds
};

// The names of the Category or OpSys table as on file, and the ones an
// import adds. Names compare as the collator compares them (letter case does
// not count), as the entry form's picker finds them. An entry's (number,
// name) finds the record with that number and name, else the lowest-numbered
// record with the name; else the pair is new. New pairs keep the numbers the
// file gives them when every one lies above the highest on file and no two
// are equal (so an export imported into an empty folder comes back as it
// was); otherwise they are numbered after the highest in the order they
// first appear, as a form would number them.
class NameTable {
public:
    // Without one, names compare byte by byte.
    void setCollator(const Collator* collator) { m_collator = collator; }
    void addOnFile(qint32 number, const QByteArray& name);
    void setHighest(qint64 highest) { m_highest = highest; }

    // First pass: notes what an entry names.
    void note(qint32 number, const QByteArray& name);
    // Between the passes: fixes the numbers of the new pairs. False when
    // they would go past the number field's limit.
    bool assign();
    // Second pass: the number an entry naming (number, name) gets, and the
    // name of that record (the entry's own when it names none).
    qint32 resolve(qint32 number, const QByteArray& name, QByteArray* taken = nullptr) const;

    // New records in the order they are to be stored: (number, name).
    const QList<QPair<qint32, QByteArray>>& added() const { return m_added; }
    bool keptNumbers() const { return m_kept; }
    // Every spelling of the file taken for a record named otherwise, in the
    // order first met (with the final numbers after assign()).
    QList<NameMatch> matched() const;

private:
    struct OnFile {
        QByteArray name;
        QByteArray key;
    };
    QByteArray key(const QByteArray& name) const;
    static QByteArray pairKey(qint32 number, const QByteArray& key);
    bool onFile(qint32 number, const QByteArray& key, qint32& found) const;

    const Collator* m_collator = nullptr;
    mutable QHash<QByteArray, QByteArray> m_keys; // name -> collation key
    QHash<qint32, OnFile> m_byNumber;
    QHash<QByteArray, qint32> m_lowestByName; // by key
    QHash<QByteArray, int> m_newIndex;        // pairKey -> index in m_added
    QList<QPair<qint32, QByteArray>> m_added;
    // Spellings met that differ from the record's name: (given, record
    // number on file or -1 - index in m_added).
    QList<QPair<QByteArray, qint64>> m_matched;
    QSet<QByteArray> m_matchedSeen;
    qint64 m_highest = 0;
    bool m_kept = false;
};

} // namespace notivar::store::inout
