/*
 * Checks the byte keys by which texts are sorted and searched by their beginning. Sorting is
 * tested by ordering titles on their keys alone. Prefix search is tested by turning a prefix into
 * a range of keys and asking whether the text's key falls inside it, with startsWith held to the
 * same answer. The last test compares identities, the strings that record locale and version, and
 * changes a recorded ICU version shared by collators until it clears it again.
 */
#include "platform/core/Collator.h"

#include <QtTest>

#include <algorithm>

using namespace notivar;

class TestCollator : public QObject {
    Q_OBJECT

private slots:
    void keysSortAsTheTexts();
    void prefixKeysBoundEveryTextWithThatBeginning_data();
    void prefixKeysBoundEveryTextWithThatBeginning();
    void identityNamesLocaleAndVersions();
};

void TestCollator::keysSortAsTheTexts() {
    const Collator c(QStringLiteral("en_US"));
    QStringList titles{"Zebra",  "éclair", "Über alles", "Яблоко", "apple", "Eagle",
                       "eclair", "APPLE",  "Uber",       "Ωmega",  ""};
    // The sort must be stable: "apple" and "APPLE" have equal keys, so a plain sort could swap
    // them and fail the comparison below.
    std::stable_sort(titles.begin(), titles.end(), [&](const QString& a, const QString& b) {
        return c.sortKey(a) < c.sortKey(b);
    });
    // Case ignored (equal keys keep their order), an accent after the bare
    // letter, Latin before Greek before Cyrillic; blank first.
    QCOMPARE(titles, (QStringList{"", "apple", "APPLE", "Eagle", "eclair", "éclair", "Uber",
                                  "Über alles", "Zebra", "Ωmega", "Яблоко"}));
    // compare() must agree with the key order; zero is allowed because neighbours may have equal
    // keys.
    for (int i = 1; i < titles.size(); ++i)
        QVERIFY(c.compare(titles[i - 1], titles[i]) <= 0);
    QCOMPARE(c.sortKey("apple"), c.sortKey("APPLE"));
    QVERIFY(c.sortKey("eclair") != c.sortKey("éclair"));
    // An empty key is less than every other byte array, which is what puts the blank title first.
    QVERIFY(c.sortKey("").isEmpty());
}

void TestCollator::prefixKeysBoundEveryTextWithThatBeginning_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("begins");
    QTest::newRow("u begins Über") << "en_US"
                                   << "u"
                                   << "Über alles" << true;
    // Accents are ignored in the prefix as well as in the text, so the low key for "Ü" must not
    // lie above the key of "uber".
    QTest::newRow("Ü begins uber") << "en_US"
                                   << "Ü"
                                   << "uber" << true;
    QTest::newRow("past the first letter") << "en_US"
                                           << "ube"
                                           << "Über alles" << true;
    QTest::newRow("accent in the prefix") << "en_US"
                                          << "éc"
                                          << "Eclair" << true;
    QTest::newRow("the whole text") << "en_US"
                                    << "apple"
                                    << "APPLE" << true;
    // Fails at the lower bound: the key of "apple" is less than the low key of "apples".
    QTest::newRow("longer than the text") << "en_US"
                                          << "apples"
                                          << "apple" << false;
    QTest::newRow("blank begins all") << "en_US"
                                      << ""
                                      << "x" << true;
    // Fails at the upper bound, where the row after it, "tz", fails at the lower one.
    QTest::newRow("next letter") << "en_US"
                                 << "u"
                                 << "v" << false;
    QTest::newRow("letter before") << "en_US"
                                   << "u"
                                   << "tz" << false;
    QTest::newRow("blank after the word") << "en_US"
                                          << "apple"
                                          << "apple pie" << true;
    QTest::newRow("Cyrillic") << "en_US"
                              << "я"
                              << "Яблоко" << true;
    QTest::newRow("Cyrillic is not z") << "en_US"
                                       << "z"
                                       << "Яблоко" << false;
    // Where "ch" is a letter of its own (after h), "c" does not begin it.
    QTest::newRow("Czech ch") << "cs"
                              << "ch"
                              << "Chata" << true;
    // In Czech "chata" sorts after the words in h, so its key lies past the end of the range for
    // "c".
    QTest::newRow("Czech c before ch") << "cs"
                                       << "c"
                                       << "chata" << false;
    QTest::newRow("Czech c") << "cs"
                             << "c"
                             << "cesta" << true;
}

void TestCollator::prefixKeysBoundEveryTextWithThatBeginning() {
    QFETCH(QString, locale);
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    QFETCH(bool, begins);
    const Collator c(locale);
    const QByteArray low = c.prefixKey(prefix);
    // The range is half open: low belongs to it, end is the first key beyond. An empty end means
    // there is no upper bound, so the check drops that half.
    const QByteArray end = Collator::prefixEnd(low);
    const QByteArray key = c.sortKey(text);
    QCOMPARE(key >= low && (end.isEmpty() || key < end), begins);
    // The key range and startsWith are separate ways to the same answer, so every row is held
    // against both.
    QCOMPARE(c.startsWith(text, prefix), begins);
}

void TestCollator::identityNamesLocaleAndVersions() {
    const Collator ours(QStringLiteral("de"));
    QCOMPARE(Collator::localeOf(ours.identity()), QStringLiteral("de"));
    // An identity that carries no locale gives an empty string.
    QCOMPARE(Collator::localeOf(QStringLiteral("qt-casefold-1")), QString());
    QVERIFY(!ours.laterThan(ours.identity()));
    QVERIFY(ours.laterThan(QStringLiteral("qt-casefold-1")));
    // The recorded version counts for collators built while it is set, so the order matters: ours
    // is built before, earlier under 1.0 and later under 999.1. It is cleared before the
    // comparisons.
    Collator::setRecordedIcuVersion(QStringLiteral("1.0"));
    const Collator earlier(QStringLiteral("de"));
    Collator::setRecordedIcuVersion(QStringLiteral("999.1"));
    const Collator later(QStringLiteral("de"));
    Collator::setRecordedIcuVersion({});
    QVERIFY(earlier.identity() != ours.identity());
    // Checked in both directions: 1.0 ranks below the running version and 999.1 above it, and
    // neither answer may hold the other way round.
    QVERIFY(ours.laterThan(earlier.identity()));
    QVERIFY(!earlier.laterThan(ours.identity()));
    QVERIFY(later.laterThan(ours.identity()));
    QVERIFY(!ours.laterThan(later.identity()));
    // A name ICU has no data for still sorts, by the root order.
    QVERIFY(Collator(QStringLiteral("xx_YY")).compare("apple", "Zebra") < 0);
}

QTEST_APPLESS_MAIN(TestCollator)
#include "tst_collator.moc"
