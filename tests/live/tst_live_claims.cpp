// While one station has an entry open in its form, another that opens it
// for change is told first and may go on; a station killed with its form
// open leaves a claim that lapses and blocks nobody.
#include "store/StoreFixture.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Procedures.h"
#include "store/core/ChangeFeed.h"
#include "store/core/EntryClaims.h"
#include "store/core/RelationManager.h"

#include <QMdiArea>
#include <QProcess>
#include <QtTest>

using namespace notivar;
using namespace notivar::browse;
using store::TableId;

namespace {

const QByteArray kPassword = "claims pw";
const QString kTitle = QStringLiteral("Entry Being Changed");

} // namespace

class TestLiveClaims : public QObject {
    Q_OBJECT
private slots:
    void warnedWhileClaimedAndNotAfterTheClaimerDies() {
        store::test::StoreFixture f(kPassword);
        {
            store::Context ctx;
            ctx.relation(TableId::Tivet).open();
            for (const char* title : {"one", "two", "three"})
                QVERIFY(store::test::addEntry(ctx, QString::fromLatin1(title)));
            ctx.relation(TableId::Tivet).close();
        }
        // The form: notes that it ran and whether this program held the entry then.
        int formRuns = 0;
        bool heldWhileOpen = false;
        Procedures::setForm(QStringLiteral("UpdateTivet"), [&](store::Context& ctx) {
            ++formRuns;
            heldWhileOpen = store::EntryClaims::instance().holds(ctx.tivet().recordNumber);
            ctx.passedResponse() = forms::RESP_CANCELLED;
        });
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        BrowseTivetWindow* browse = BrowseTivetWindow::open(&area);
        QVERIFY(browse);
        browse->list()->moveBy(1);
        QCOMPARE(browse->list()->highlighted()->recordNumber, 2u);

        // Nobody else has it: no question, the form opens holding the claim.
        browse->change();
        QCOMPARE(formRuns, 1);
        QVERIFY(heldWhileOpen);
        QVERIFY(!store::EntryClaims::instance().holds(2));
        QCOMPARE(f.presenter.count(kTitle), 0);

        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(CLAIM_STATION), {"2"});
        QVERIFY(other.waitForReadyRead(20000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("claimed"));

        // Told who and since when; No leaves the form closed.
        f.presenter.answer(kTitle, No);
        browse->change();
        QCOMPARE(formRuns, 1);
        QCOMPARE(f.presenter.count(kTitle), 1);
        const QString asked = f.presenter.asked().last().text;
        const QRegularExpression said(
            QStringLiteral("^Entry 2 is being changed at station %1 since \\d\\d:\\d\\d\\.[\n|]")
                .arg(QRegularExpression::escape(store::thisStation())));
        QVERIFY2(said.match(asked).hasMatch(), qPrintable(asked));
        // Yes goes on to the form.
        f.presenter.answer(kTitle, Yes);
        browse->change();
        QCOMPARE(formRuns, 2);
        QCOMPARE(f.presenter.count(kTitle), 2);
        // The other entries are nobody's.
        browse->list()->moveBy(1);
        browse->change();
        QCOMPARE(formRuns, 3);
        QCOMPARE(f.presenter.count(kTitle), 2);
        browse->list()->moveBy(-1);

        // Renewed while its station lives: still there well past the expiry.
        QTest::qWait(2 * store::claimTimings().expiryMs);
        QVERIFY(store::EntryClaims::instance().holder(2));

        // Killed with the form open: the claim lapses by itself.
        other.kill();
        QVERIFY(other.waitForFinished(5000));
        QVERIFY(store::EntryClaims::instance().holder(2));
        QTRY_VERIFY_WITH_TIMEOUT(!store::EntryClaims::instance().holder(2),
                                 3 * store::claimTimings().expiryMs);
        browse->change();
        QCOMPARE(formRuns, 4);
        QCOMPARE(f.presenter.count(kTitle), 2);

        area.closeAllSubWindows();
        QTest::qWait(0);
        Procedures::setForm(QStringLiteral("UpdateTivet"), {});
    }
};

QTEST_MAIN(TestLiveClaims)
#include "tst_live_claims.moc"
