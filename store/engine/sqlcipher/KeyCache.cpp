#include "KeyCache.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QCryptographicHash>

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

KeyCache::~KeyCache() {
    clear();
}

QByteArray KeyCache::rawKey(const QByteArray& password, const QByteArray& salt) {
    const QMutexLocker lock(&m_mutex);
    const QByteArray id =
        QCryptographicHash::hash(password + '\0' + salt, QCryptographicHash::Sha256) + salt;
    const auto i = m_ids.indexOf(id);
    if (i >= 0)
        return m_keys[i];
    QByteArray key(kKeyBytes, '\0');
    PKCS5_PBKDF2_HMAC_SHA1(password.constData(), password.size(),
                           reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                           kKdfIterations, kKeyBytes, reinterpret_cast<unsigned char*>(key.data()));
    ++m_derivations;
    m_ids.append(id);
    m_keys.append(key);
    return key;
}

QByteArray KeyCache::newSalt() {
    QByteArray salt(kSaltBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes);
    return salt;
}

QByteArray KeyCache::keyBlob(const QByteArray& rawKey, const QByteArray& salt) {
    return "x'" + rawKey.toHex() + salt.toHex() + "'";
}

void KeyCache::clear() {
    const QMutexLocker lock(&m_mutex);
    for (QByteArray& k : m_keys)
        k.fill('\0');
    for (QByteArray& k : m_ids)
        k.fill('\0');
    m_keys.clear();
    m_ids.clear();
}

} // namespace notivar::store
