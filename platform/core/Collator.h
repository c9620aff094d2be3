#pragma once

#include <QByteArray>
#include <QString>

struct UCollator;

namespace notivar {

// The Unicode Collation Algorithm (ICU) for one locale, at the secondary
// strength: letter case is ignored, accents count after the letters
// ("apple", "Eagle", "eclair", "éclair", "Über alles", "Zebra", "Яблоко").
// Its sort keys compare byte by byte as the texts compare, so they fill the
// folded key columns and binary indexes keep the order.
class Collator {
public:
    // The locale a new file is sorted for: the user's LC_COLLATE
    // (NOTIVAR_COLLATION_LOCALE, when set, stands in for it).
    static QString userLocale();
    // Process-wide collator of the user's locale, for lists kept outside a file.
    static const Collator& user();

    explicit Collator(const QString& locale = userLocale());
    ~Collator();
    Collator(Collator&& other) noexcept;
    Collator& operator=(Collator&& other) noexcept;
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // What makes the keys: locale, strength, the collator's version, the
    // Unicode Collation Algorithm's and ICU's. Keys made under two equal
    // identities are the same.
    const QString& identity() const { return m_identity; }
    // Collators made from now on record `version` as ICU's (empty: ICU's
    // own), so that tests can play a station with another ICU.
    static void setRecordedIcuVersion(const QString& version);
    const QString& locale() const { return m_locale; }
    // The locale a recorded identity names; empty for a folding that is not
    // a collator's.
    static QString localeOf(const QString& identity);
    // True when this collator comes from a later ICU (or a later collator of
    // the same ICU) than the recorded identity: the later one may refold a
    // file, the earlier one must not write keys into it.
    bool laterThan(const QString& identity) const;

    // How a station takes up the collation its data records: every station
    // sorts the data for the locale recorded there, whatever its user's, so
    // that all make the same keys.
    enum class Adoption {
        Same,      // the recorded keys are this collator's
        Refold,    // none recorded (an older folding) or an earlier ICU's: refold them
        LaterKeys, // a later ICU's: ours would sort some texts otherwise, so read, write no keys
    };
    // Makes `current` the collator of the recorded locale (when it names one)
    // and says what the recorded keys are to it.
    static Adoption adopt(const QString& recorded, Collator& current);

    // Sort key without its terminating zero; empty for an empty text.
    QByteArray sortKey(const QString& text) const;
    // The lowest key of any text that begins with `prefix` at the primary
    // level (letters alike whatever their case and accents: "u" begins
    // "Über alles"): the primary weights of the prefix's key. Every text
    // with that beginning has a key from here up to prefixEnd(), and no
    // other text has.
    QByteArray prefixKey(const QString& prefix) const;
    // The first key above every key that begins with `low`; empty when none
    // is (every byte 0xff).
    static QByteArray prefixEnd(const QByteArray& low);
    bool startsWith(const QString& text, const QString& prefix) const;
    // Negative, zero or positive as `a` sorts before, with or after `b`.
    int compare(const QString& a, const QString& b) const;

private:
    UCollator* m_collator = nullptr;
    QString m_locale;
    QString m_identity;
    QByteArray m_icu; // ICU's version as it is recorded, for laterThan()
};

} // namespace notivar
