/*
 * Makes ICU sort keys for one locale and labels them with an identity text, so that keys stored
 * earlier can be judged against those made now. The constructor opens the ICU collator and builds
 * the identity; adopt() compares that with a recorded one and picks the collator to go on with.
 * prefixKey() and prefixEnd() turn a typed beginning into the lower and upper bound of a key
 * range.
 */
#include "Collator.h"

#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <QVersionNumber>

#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <utility>

namespace notivar {

namespace {

// "icu;<locale>;secondary;<collator>;<uca>;<icu>"
constexpr char kKind[] = "icu";
constexpr char kStrength[] = "secondary";
// localeOf() and laterThan() pick fields by position (1 locale, 3 collator version, 5 ICU
// version), so the order and count here must match what the constructor joins.
constexpr int kFields = 6;

QString versionText(const UVersionInfo v) {
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(v, text);
    return QString::fromLatin1(text);
}

const UChar* chars(const QString& text) {
    return reinterpret_cast<const UChar*>(text.utf16());
}

// Collators are made on the search thread too.
QMutex g_recordedIcuMutex;
QString g_recordedIcu;

QString recordedIcu() {
    const QMutexLocker lock(&g_recordedIcuMutex);
    return g_recordedIcu;
}

} // namespace

QString Collator::userLocale() {
    const QString forced = qEnvironmentVariable("NOTIVAR_COLLATION_LOCALE");
    if (!forced.isEmpty())
        return forced;
    const QString name = QLocale::system().collation().name();
    // The C locale names no language, so ICU's root order stands in for it.
    return name == QLatin1String("C") ? QStringLiteral("root") : name;
}

void Collator::setRecordedIcuVersion(const QString& version) {
    const QMutexLocker lock(&g_recordedIcuMutex);
    g_recordedIcu = version;
}

const Collator& Collator::user() {
    // Built on first use and then kept: a later change of the locale or of the recorded ICU
    // version does not reach it.
    static const Collator collator;
    return collator;
}

Collator::Collator(const QString& locale) : m_locale(locale) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(locale.toLatin1().constData(), &status);
    // Only errors count. ICU's warning that it fell back to a default collator is not a failure,
    // and m_locale then keeps the name asked for.
    if (U_FAILURE(status)) {
        // A name ICU cannot use at all: the root order still sorts every script.
        status = U_ZERO_ERROR;
        m_locale = QStringLiteral("root");
        m_collator = ucol_open("", &status);
    }
    // The strength shapes the keys, so a change here needs a matching change of kStrength, or old
    // and new keys would share an identity.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
    UVersionInfo v;
    ucol_getVersion(m_collator, v);
    QString collatorVersion = versionText(v);
    ucol_getUCAVersion(m_collator, v);
    const QString uca = versionText(v);
    u_getVersion(v);
    QString icu = versionText(v);
    const QString pretend = recordedIcu();
    // With 9.9 recorded, the collator version gains "-as-9.9" and the ICU field becomes 9.9, so
    // the identity differs from the one the library would give by itself.
    if (!pretend.isEmpty()) {
        icu = pretend;
        collatorVersion += QLatin1String("-as-") + pretend;
    }
    m_icu = icu.toLatin1();
    m_identity = QStringList{QString::fromLatin1(kKind),
                             m_locale,
                             QString::fromLatin1(kStrength),
                             collatorVersion,
                             uca,
                             icu}
                     .join(u';');
}

Collator::~Collator() {
    if (m_collator)
        ucol_close(m_collator);
}

// The source is left with a null handle, so that only one of the two objects closes the ICU
// collator.
Collator::Collator(Collator&& other) noexcept
    : m_collator(std::exchange(other.m_collator, nullptr)), m_locale(std::move(other.m_locale)),
      m_identity(std::move(other.m_identity)), m_icu(std::move(other.m_icu)) {}

Collator& Collator::operator=(Collator&& other) noexcept {
    if (this != &other) {
        if (m_collator)
            ucol_close(m_collator);
        m_collator = std::exchange(other.m_collator, nullptr);
        m_locale = std::move(other.m_locale);
        m_identity = std::move(other.m_identity);
        m_icu = std::move(other.m_icu);
    }
    return *this;
}

QString Collator::localeOf(const QString& identity) {
    const QStringList f = identity.split(u';');
    return f.size() == kFields && f[0] == QLatin1String(kKind) ? f[1] : QString();
}

Collator::Adoption Collator::adopt(const QString& recorded, Collator& current) {
    if (recorded == current.identity())
        return Adoption::Same;
    // No locale can be read from an older folding or an empty record, so `current` stays as it is
    // and its keys replace the recorded ones.
    const QString locale = localeOf(recorded);
    if (locale.isEmpty())
        return Adoption::Refold;
    Collator theirs(locale);
    const bool same = theirs.identity() == recorded;
    // Worked out before the move below, which empties `theirs`. If the record says ICU 5 and this
    // station has 6, the answer is Refold; the other way round it is LaterKeys. A difference that
    // laterThan() cannot rank also ends as LaterKeys, the choice that writes nothing.
    const bool later = !same && theirs.laterThan(recorded);
    current = std::move(theirs);
    if (same)
        return Adoption::Same;
    return later ? Adoption::Refold : Adoption::LaterKeys;
}

bool Collator::laterThan(const QString& identity) const {
    const QStringList theirs = identity.split(u';');
    if (theirs.size() != kFields)
        return true;
    // Compared number by number, as plain text would put 10.1 before 9.2.
    const int byIcu =
        QVersionNumber::compare(QVersionNumber::fromString(QString::fromLatin1(m_icu)),
                                QVersionNumber::fromString(theirs[5]));
    if (byIcu != 0)
        return byIcu > 0;
    // Same ICU, another collator (patched data): order them by the
    // collator's version so that two such stations agree which is later.
    return m_identity.split(u';')[3] > theirs[3];
}

QByteArray Collator::sortKey(const QString& text) const {
    if (text.isEmpty())
        return {};
    uint8_t local[256];
    // ICU returns the full length needed, terminating zero included, even when the buffer is too
    // small. A key of 300 bytes therefore fails the test below and is made again in a buffer of
    // exactly that size, leaving 299 after the chop. Zero means ICU failed and gives an empty key.
    int32_t n = ucol_getSortKey(m_collator, chars(text), int32_t(text.size()), local, sizeof local);
    if (n <= int32_t(sizeof local))
        return QByteArray(reinterpret_cast<const char*>(local), n > 0 ? n - 1 : 0);
    QByteArray key(n, Qt::Uninitialized);
    n = ucol_getSortKey(m_collator, chars(text), int32_t(text.size()),
                        reinterpret_cast<uint8_t*>(key.data()), n);
    key.chop(1); // the terminating zero
    return key;
}

QByteArray Collator::prefixKey(const QString& prefix) const {
    // A key is the primary weights, a level separator (01), the secondary
    // weights. The primary weights of a text's beginning begin its own
    // primary weights, while its secondary weights lie past the separator,
    // so only the primary part is a prefix of the longer text's key.
    QByteArray key = sortKey(prefix);
    const qsizetype separator = key.indexOf('\x01');
    if (separator >= 0)
        key.truncate(separator);
    return key;
}

QByteArray Collator::prefixEnd(const QByteArray& low) {
    QByteArray end = low;
    // The last byte that can be raised is raised and those after it dropped: 2A 05 gives 2A 06,
    // and 2A FF gives 2B. The result is an exclusive bound; callers must read an empty one as no
    // upper limit.
    while (!end.isEmpty()) {
        auto last = static_cast<unsigned char>(end.back());
        if (last < 0xff) {
            end.back() = char(last + 1);
            return end;
        }
        end.chop(1);
    }
    return end;
}

bool Collator::startsWith(const QString& text, const QString& prefix) const {
    // Both sides are cut to primary weights, as the secondary weights of a longer text would not
    // line up with the prefix's. An empty prefix has an empty key and so matches any text.
    return prefixKey(text).startsWith(prefixKey(prefix));
}

int Collator::compare(const QString& a, const QString& b) const {
    // Compares without building keys, on the same collator and strength as sortKey(), so both give
    // one order.
    return ucol_strcoll(m_collator, chars(a), int32_t(a.size()), chars(b), int32_t(b.size()));
}

} // namespace notivar
