/*
 * Derives cipher keys from a password and a file's salt and keeps them for later connections.
 * m_ids and m_keys are parallel lists, appended together under m_mutex, so an index found in one
 * is valid in the other. deriveAhead() lists an id in m_pending while its thread works, and
 * rawKey() waits for that id to leave before looking the key up.
 */
#include "KeyCache.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QCryptographicHash>
#include <QFile>

#include <system_error>

namespace notivar::store {

namespace {
// SQLCipher 3's defaults, so the files open in the sqlcipher shell with
// PRAGMA key and nothing else.
constexpr int kKdfIterations = 64000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;
} // namespace

KeyCache& KeyCache::instance() {
    static KeyCache cache;
    return cache;
}

// Goes through clear() because a std::thread still joinable when destroyed ends the process.
KeyCache::~KeyCache() {
    clear();
}

namespace {

// A 32-byte digest followed by the 16-byte salt: the cache can compare passwords without keeping
// their text as the id.
QByteArray idOf(const QByteArray& password, const QByteArray& salt) {
    return QCryptographicHash::hash(password + '\0' + salt, QCryptographicHash::Sha256) + salt;
}

QByteArray derive(const QByteArray& password, const QByteArray& salt) {
    QByteArray key(kKeyBytes, '\0');
    PKCS5_PBKDF2_HMAC_SHA1(password.constData(), password.size(),
                           reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                           kKdfIterations, kKeyBytes, reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

} // namespace

QByteArray KeyCache::rawKey(const QByteArray& password, const QByteArray& salt) {
    QMutexLocker lock(&m_mutex);
    const QByteArray id = idOf(password, salt);
    // Rechecked after each wake, since wakeAll() also fires for other ids.
    while (m_pending.contains(id))
        m_derived.wait(&m_mutex);
    const auto i = m_ids.indexOf(id);
    if (i >= 0)
        return m_keys[i];
    // Derived with the mutex held, so a second caller for the same pair waits and then finds the
    // key.
    const QByteArray key = derive(password, salt);
    ++m_derivations;
    m_ids.append(id);
    m_keys.append(key);
    return key;
}

void KeyCache::deriveAhead(const QByteArray& password, const QString& path) {
    if (password.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray salt = file.read(kSaltBytes);
    // An enciphered file begins with its salt; a plain SQLite file begins with this text and has
    // no key to derive.
    if (salt.size() != kSaltBytes || salt.startsWith("SQLite format 3"))
        return;
    const QMutexLocker lock(&m_mutex);
    const QByteArray id = idOf(password, salt);
    if (m_ids.contains(id) || m_pending.contains(id))
        return;
    // Listed before the thread exists, so a rawKey() call right after this one waits.
    m_pending.append(id);
    try {
        m_threads.emplace_back([this, pw = QByteArray(password), salt, id]() mutable {
            QByteArray key = derive(pw, salt);
            pw.fill('\0');
            const QMutexLocker done(&m_mutex);
            ++m_derivations;
            m_ids.append(id);
            m_keys.append(key);
            key.fill('\0');
            m_pending.removeOne(id);
            m_derived.wakeAll();
        });
    } catch (const std::system_error&) {
        // Left in the list, the id would keep rawKey() waiting forever.
        m_pending.removeOne(id); // derived on first use instead
    }
}

QByteArray KeyCache::newSalt() {
    QByteArray salt(kSaltBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes);
    return salt;
}

// A 32-byte key gives 67 characters with the x'' around it, or 99 with a 16-byte salt.
QByteArray KeyCache::keyBlob(const QByteArray& rawKey, const QByteArray& salt) {
    return "x'" + rawKey.toHex() + salt.toHex() + "'";
}

void KeyCache::clear() {
    // A derivation under way would add its key after the wipe.
    std::vector<std::thread> threads;
    {
        const QMutexLocker lock(&m_mutex);
        // Taken out under the mutex but joined without it, because each thread needs the mutex to
        // hand over its key.
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
    const QMutexLocker lock(&m_mutex);
    for (QByteArray& k : m_keys)
        k.fill('\0');
    for (QByteArray& k : m_ids)
        k.fill('\0');
    m_keys.clear();
    m_ids.clear();
}

} // namespace notivar::store
