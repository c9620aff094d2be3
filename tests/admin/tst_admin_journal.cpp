// notivar-admin export --journal and import --journal, as a separate
// process, on either engine: the journal carried from one store to another
// with its entries, kinds, times and authors, and a bad file refused whole.
#include "AdminFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

// The buffer is cleared, then filled with the fields that a journal record carries besides its
// title, so the export has a category, a date and a description to take along. primeRecord(true)
// stores it and must come last.
void appendVersion(Context& ctx, quint32 entry, JournalKind kind, const QString& title,
                   const QString& text) {
    RecordBuffer& b = ctx.buffer(TableId::UpDate);
    b.clear();
    setFieldText(b.as<UpDateRecord>().title, title);
    setFieldText(b.as<UpDateRecord>().catName, QStringLiteral("Printing"));
    b.as<UpDateRecord>().category = 2;
    b.as<UpDateRecord>().dateOfRecord = 82243;
    b.setMemoText(text);
    b.stamp().entry = entry;
    b.stamp().kind = kind;
    QVERIFY(ctx.table(TableId::UpDate).primeRecord(true));
}

// The versions are written in list order, so in a fresh store the first gets journal number 1, the
// second 2 and so on. Only the journal is filled; no entry is added to Tivet.
void seed(const QList<std::tuple<quint32, JournalKind, QString, QString>>& versions) {
    Context ctx;
    ctx.table(TableId::Tivet).open(); // the store exists, as after any save
    ctx.table(TableId::Tivet).ensureOpen();
    ctx.table(TableId::UpDate).open();
    for (const auto& [entry, kind, title, text] : versions)
        appendVersion(ctx, entry, kind, title, text);
    ctx.table(TableId::UpDate).close();
    ctx.table(TableId::Tivet).close();
}

// A file that can't be opened gives empty bytes, which exported() below turns into an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QFile closes when it goes out of scope, so the bytes are in the file before the tool is
// started on it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A failed export is only logged here. The array then comes back short or empty, and the size
// check in the calling test reports the failure.
QJsonArray exported(const AdminFixture& f, const QString& path) {
    const AdminRun r = f.admin({"export", "--journal", "--output", path});
    if (r.exitCode != 0)
        qWarning("%s", qPrintable(r.err));
    return QJsonDocument::fromJson(readAll(path)).array();
}

// The journal number is the one field an import assigns anew, so it is taken out before records of
// two stores are compared. The object is passed by value and the caller's stays whole.
QJsonObject withoutNumber(QJsonObject o) {
    o.remove(QStringLiteral("journal"));
    return o;
}

// A record as an older program left it: no entry, kind, time or author.
const QByteArray kOlder = R"({"journal":9,"entry":0,"kind":"","saved":"","author":"",)"
                          R"("date":"","day":0,"category":1,"catname":"Editors","os":3,)"
                          R"("osname":"AIX","title":"vi","description":"i, Esc, :wq"})";

} // namespace

class TestAdminJournal : public QObject {
    Q_OBJECT
private slots:
    void journalCarriedToAnotherStore();
    void badFileRefusedWhole_data();
    void badFileRefusedWhole();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void jsonIsTheSameInEveryLanguage();
};

void TestAdminJournal::journalCarriedToAnotherStore() {
    // Declared outside the block below, so the exported file is still there when the first store
    // is gone.
    QTemporaryDir carry;
    const QString first = carry.filePath("first.json");
    QJsonArray source;
    {
        // The first store lives only in this block. What the second half needs from it is kept in
        // the file and in source.
        AdminFixture from;
        // The texts cover what a JSON writer must escape or carry over: a line break, quotes, a
        // tab, a letter outside ASCII and a very long description.
        seed({{1, JournalKind::Added, "Print with lp", "lp file"},
              {1, JournalKind::Changed, "Print with lpr", "lpr file\n\"quoted\"\ttabbed ü"},
              {2, JournalKind::Deleted, "Tar a folder", QString(32767, u'x')}});
        // The older record comes in through the tool, since seed() always gives an entry and a
        // kind. It becomes the fourth record of the first store.
        writeFile(carry.filePath("older.json"), "[\n" + kOlder + "\n]\n");
        const AdminRun r = from.admin({"import", carry.filePath("older.json"), "--journal"});
        QCOMPARE(r.exitCode, 0);
        source = exported(from, first);
        // Three seeded records and the imported one.
        QCOMPARE(source.size(), 4);
        QVERIFY(!source[1].toObject()["saved"].toString().isEmpty());
        QVERIFY(!source[1].toObject()["author"].toString().isEmpty());
        QCOMPARE(source[3].toObject()["saved"].toString(), QString()); // kept unknown
    }

    AdminFixture to;
    // One record is already in the second store, so the imported numbers can't stay: 1 to 4 must
    // become 2 to 5.
    seed({{5, JournalKind::Added, "Own record", "already here"}});
    // A dry run checks and writes nothing.
    AdminRun r = to.admin({"import", first, "--journal", "--dry-run"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("would add 4 journal records"), qPrintable(r.out));
    // Only the store's own record is there, so the dry run left nothing behind.
    QCOMPARE(exported(to, carry.filePath("dry.json")).size(), 1);

    r = to.admin({"import", first, "--journal"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("added 4 journal records, numbered from 2"), qPrintable(r.out));
    const QJsonArray target = exported(to, carry.filePath("second.json"));
    QCOMPARE(target.size(), 5);
    QCOMPARE(target[0].toObject()["title"].toString(), QStringLiteral("Own record"));
    // The own record sits at index 0, so source[i] is found at target[i + 1] with number i + 2:
    // source[0], number 1 in the first store, is target[1] with number 2. All other fields must be
    // equal.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(target[i + 1].toObject()["journal"].toInt(), i + 2);
        QCOMPARE(withoutNumber(target[i + 1].toObject()), withoutNumber(source[i].toObject()));
    }
    // The carried versions are the entries' history there, as they were saved.
    r = to.admin({"history", "1", "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray versions = QJsonDocument::fromJson(r.out.toUtf8()).array();
    // Journal numbers changed but entry numbers did not, so entry 1's two versions are still found
    // under 1.
    QCOMPARE(versions.size(), 2);
    // The author is the one from the first store and not whoever ran the import.
    QCOMPARE(versions[1].toObject()["author"].toString(),
             source[1].toObject()["author"].toString());
}

void TestAdminJournal::badFileRefusedWhole_data() {
    QTest::addColumn<QByteArray>("bad"); // the second record of the file
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown field")
        << QByteArray(R"({"entry":1,"colour":"red"})") << "line 3: unknown field colour";
    QTest::newRow("kind") << QByteArray(R"({"entry":1,"kind":"moved"})")
                          << "kind moved is not added, changed or deleted";
    QTest::newRow("time") << QByteArray(R"({"entry":1,"saved":"yesterday"})")
                          << "saved yesterday is not a time";
    QTest::newRow("entry a text") << QByteArray(R"({"entry":"one"})")
                                  << "entry is not a whole number";
    QTest::newRow("entry out of range")
        << QByteArray(R"({"entry":-1})") << "entry -1 is out of range";
    // 76 letters, one byte over the limit.
    QTest::newRow("title too long") << QByteArray(R"({"title":")") + QByteArray(76, 'a') + R"("})"
                                    << "title is longer than its 75 bytes";
    QTest::newRow("NUL in a title")
        << QByteArray(R"({"title":"lp\u0000rm -rf"})") << "line 3: title holds a NUL character";
    QTest::newRow("NUL in a description")
        << QByteArray(R"({"description":"a\u0000"})") << "line 3: description holds a NUL";
    // A record carries its date twice, as text and as a day number. The import refuses the two
    // when they differ and doesn't pick one.
    QTest::newRow("date and day disagree")
        << QByteArray(R"({"date":"2026-03-01","day":5})") << "date 2026-03-01 is not day 5";
    QTest::newRow("broken JSON") << QByteArray(R"({"entry":1,)") << "not a journal record";
    QTest::newRow("entries file") << QByteArray("]\n[") << "a record outside the array";
}

void TestAdminJournal::badFileRefusedWhole() {
    QFETCH(QByteArray, bad);
    QFETCH(QString, said);
    AdminFixture f;
    seed({{1, JournalKind::Added, "Print with lp", "lp file"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.json");
    writeFile(path, "[\n" + kOlder + ",\n" + bad + ",\n" + kOlder + "\n]\n");
    const AdminRun r = f.admin({"import", path, "--journal"});
    // A bad file is a failed request, code 1, not wrong usage.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY2(r.out.contains("nothing was added"), qPrintable(r.out));
    // Not even the good records around it.
    QCOMPARE(exported(f, dir.filePath("after.json")).size(), 1);
}

// An empty outHas matches any output, while an empty errHas is strict: standard error must then be
// empty.
void TestAdminJournal::speaksTheUsersLanguage_data() {
    QTest::addColumn<QStringList>("args"); // FILE: a journal file of two records, the second bad
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outHas");
    QTest::addColumn<QString>("errHas");
    // The tabs around the word tie it to the kind column, so the kind is translated in the text
    // listing. The JSON test below expects the opposite there.
    QTest::newRow("history") << QStringList{"history", "1"} << 0 << "\thinzugefügt\tPrint"
                             << "";
    QTest::newRow("history of nothing") << QStringList{"history", "7"} << 1 << ""
                                        << "kein Journalsatz enthält den Eintrag 7";
    // The one version of the one entry is its last, so keeping 1 removes nothing.
    QTest::newRow("prune") << QStringList{"prune", "--keep", "1"} << 0
                           << "0 Journalsätze von 0 Einträgen entfernt"
                           << "";
    QTest::newRow("export as csv")
        << QStringList{"export", "--journal", "--format", "csv"} << 2 << ""
        << "--journal wird nur als json geschrieben";
    // FILE is the output here, so the export replaces the bad file that the test has written.
    QTest::newRow("export to a file")
        << QStringList{"export", "--journal", "--output", "FILE"} << 0 << "1 Journalsätze nach "
        << "";
    QTest::newRow("import a bad file") << QStringList{"import", "FILE", "--journal"} << 1
                                       << "nichts wurde hinzugefügt: 1 Problem in der Datei"
                                       << "bad.json: Zeile 3: title enthält ein NUL-Zeichen";
    QTest::newRow("import skipping")
        << QStringList{"import", "FILE", "--journal", "--skip-refused"} << 2 << ""
        << "--journal nimmt kein --skip-refused";
}

// A German desktop: every journal message in German (the field names,
// kinds and JSON are the file's own words).
void TestAdminJournal::speaksTheUsersLanguage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outHas);
    QFETCH(QString, errHas);
    AdminFixture f;
    seed({{1, JournalKind::Added, "Print with lp", "lp file"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.json");
    writeFile(path, "[\n" + kOlder + ",\n" + R"({"title":"lp\u0000"})" + "\n]\n");
    // The path is known only once the temporary folder exists, so the rows carry a placeholder.
    // args is this run's own copy and may be changed.
    args.replaceInStrings(QStringLiteral("FILE"), path);
    const AdminRun r = f.admin(args, {}, f.environment(QStringLiteral("de_DE.UTF-8")));
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.out.contains(outHas), qPrintable(r.out));
    QVERIFY2(r.err.contains(errHas), qPrintable(r.err));
    if (errHas.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
}

// What programs read stays in the file's own words.
void TestAdminJournal::jsonIsTheSameInEveryLanguage() {
    AdminFixture f;
    // Entry 1 ends with a delete and was never put in Tivet, so all three commands below have
    // something to print.
    seed({{1, JournalKind::Added, "Print with lp", "lp file"},
          {1, JournalKind::Deleted, "Print with lp", "lp file"}});
    for (const QStringList& args :
         {QStringList{"history", "1", "--json"}, QStringList{"history", "--deleted", "--json"},
          QStringList{"export", "--journal"}}) {
        const AdminRun english = f.admin(args);
        const AdminRun german = f.admin(args, {}, f.environment(QStringLiteral("de_DE.UTF-8")));
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(german.exitCode, 0);
        // Without this, two empty outputs would also count as equal in the comparison that
        // follows.
        QVERIFY2(english.out.contains("\"deleted\""), qPrintable(english.out));
        // The whole output must match, so a translated kind or a time written in local style would
        // both fail here.
        QCOMPARE(german.out, english.out);
    }
}

// QTEST_MAIN picks the application class by the Qt modules the test is built with, where the other
// three tests run on a plain QCoreApplication.
QTEST_MAIN(TestAdminJournal)
#include "tst_admin_journal.moc"
