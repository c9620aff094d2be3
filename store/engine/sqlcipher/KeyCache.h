#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <thread>
#include <vector>

namespace notivar::store {

// Process-wide cache of keys derived from the owner password, one per file
// salt, so that a new connection to a file already opened in this process
// does not pay the key derivation again. Safe to use from several threads
// (the search reads on a thread of its own).
class KeyCache {
public:
    static KeyCache& instance();

    // The raw 32-byte cipher key for `password` and the file's 16-byte salt.
    // Waits for a derivation of the same pair that deriveAhead() started.
    QByteArray rawKey(const QByteArray& password, const QByteArray& salt);
    // Starts deriving the key of the file at `path` (by its salt) on a
    // thread of its own, which hands over only the derived key: the one
    // derivation (64,000 rounds, about 60 ms) then runs while the program
    // shows its splash instead of after. Nothing for a missing or new file,
    // or a key already derived or under way.
    void deriveAhead(const QByteArray& password, const QString& path);
    // A fresh random salt for a new file.
    static QByteArray newSalt();
    // Key text for sqlite3_key(): x'<key hex>' or, for a new file, with the salt.
    static QByteArray keyBlob(const QByteArray& rawKey, const QByteArray& salt = {});

    int derivations() const { return m_derivations; }
    void clear(); // wipes every cached key

private:
    KeyCache() = default;
    ~KeyCache();
    QList<QByteArray> m_ids; // password digest + salt
    QList<QByteArray> m_keys;
    QList<QByteArray> m_pending; // ids whose key a thread derives
    std::vector<std::thread> m_threads;
    int m_derivations = 0;
    mutable QMutex m_mutex;
    QWaitCondition m_derived;
};

} // namespace notivar::store
